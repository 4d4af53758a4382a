#pragma once
// The window "工资条打印": the pay sheet's payslips in a report viewer that
// fills the window, 8 pixels inside its edges, with its print buttons (打印 and
// 预览) and Ctrl+P. Modeless, without owner; opened maximised to the work area.
#include <string>

namespace platform::forms {
class Form;
}
namespace platform::grid {
class GridModel;
}

namespace payroll {

inline constexpr const char* kPayslipWindowName = "工资条打印";
inline constexpr const char* kPayslipViewer = "查询显示器1";
inline constexpr int kPayslipViewerInset = 8;

// `title`: the payroll window's period caption. The slips are built from the
// sheet as it is now; an open window shows them afresh. `owner`: the payroll
// window, which holds the program's input while it is open (none: no owner).
platform::forms::Form* OpenPayslipWindow(const std::string& title, const platform::grid::GridModel& sheet,
                                         platform::forms::Form* owner = nullptr);

}  // namespace payroll
