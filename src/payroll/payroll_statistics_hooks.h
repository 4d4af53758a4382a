#pragma once
// The payroll window's commands that open the windows of statistics, staff
// filters, commission fill and payslips: 自动填数, 添加行, 打印工资条, 工资统计
// and the set design's 编辑. The payroll entry installs them before it opens
// the payroll window.
namespace payroll {

void InstallPayrollStatisticsHooks();

}  // namespace payroll
