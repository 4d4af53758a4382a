#pragma once
// The window "工资统计": the saved pay sheets of a period totalled per set
// (总体累计), or month by month per item for one set (单帐套累计) or one of its
// employees (单人累计), and the statistic on screen printed (打印).
#include <string>
#include <vector>

#include "payroll/payroll_statistics.h"
#include "payroll/payroll_statistics_place.h"

namespace platform::forms {
class Form;
}

namespace payroll {

inline constexpr const char* kStatisticsName = "工资统计";
inline constexpr const char* kStatisticsToolbar = "工具条1";
inline constexpr const char* kStatisticsStart = "日期框1";
inline constexpr const char* kStatisticsEnd = "日期框2";
inline constexpr const char* kStatisticsSets = "帐套框";
inline constexpr const char* kStatisticsStaff = "职工表";
inline constexpr const char* kStatisticsNumbers = "编号表";
inline constexpr const char* kStatisticsGrid = "工资查询";

// The toolbar's items by the index its clicks report: the separator before 打印
// is not counted.
enum StatisticsCommand : int { kTotalOverAllSets = 0, kSetStatistics = 1, kPersonStatistics = 2, kPrintStatistics = 3 };

struct PayrollStatisticsContext {
  PayrollFolders folders;
  std::vector<std::string> setNames;       // the payroll window's sets, in its order
  platform::forms::Form* owner = nullptr;  // the payroll window
};

// Opens the window modeless (an open one comes forward) and gives its form.
platform::forms::Form* OpenPayrollStatisticsWindow(PayrollStatisticsContext context);

// The headings the last statistic built since the program started left for
// printing (empty texts before the first).
const StatisticsHeading& LastStatisticsHeading();

}  // namespace payroll
