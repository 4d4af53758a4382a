#pragma once
// The totals of saved pay sheets over a period: per payroll set (总体累计), and
// month by month per item for one set (单帐套累计) or one employee of it
// (单人累计), laid out in the statistics grid with a 累计 row of column sums.
#include <string>
#include <vector>

#include "core/money.h"
#include "core/typed_reading.h"
#include "payroll/payroll_statistics_place.h"
#include "payroll/payroll_tables.h"
#include "platform/text/date_time.h"

namespace platform::grid {
class GridControl;
}

namespace payroll {

// Every saved pay sheet of "gzjl.edb", of every set, in record order; a
// missing table has none, one that cannot be read gives false with the reason.
bool LoadAllPayrollMonths(const PayrollFolders& folders, std::vector<PayrollMonth>& months,
                          std::string* error = nullptr);

// A set's items as its design holds them (加方 and 减方), as the pay sheet lays them out.
struct PayrollSetItems {
  std::vector<std::string> earnings;
  std::vector<std::string> deductions;
};
// The first set of that name; false with the reason when there is none or the
// table cannot be read.
bool ReadPayrollSetItems(const PayrollFolders& folders, const std::string& set, PayrollSetItems& items,
                         std::string* error = nullptr);

// The months from the start's month to the end's, days aside, across years as
// the calendar runs (November to February takes four months).
struct StatisticsPeriod {
  int fromYear = 0, fromMonth = 0, toYear = 0, toMonth = 0;
};
StatisticsPeriod PeriodOf(const platform::DateTime& start, const platform::DateTime& end);
// The dates of the 开始时间 and 结束时间 boxes, read once for the totals and their heading.
struct StatisticsDates {
  platform::DateTime start, end;
};
// The boxes' texts read, or why they give no period: a text that is no date,
// or a start after the end (a period of no months).
core::Reading<StatisticsDates> ReadStatisticsDates(const std::string& startText, const std::string& endText);
// Whether a saved month's 年 and 月 (texts of whole numbers, month 1 to 12) lie in the period.
bool InStatisticsPeriod(const StatisticsPeriod& period, const std::string& year, const std::string& month);

// 总体累计: one row per set with a month in the period, sets in ascending order.
struct SetTotal {
  std::string set;
  core::Money earned;
  core::Money deducted;
};
std::vector<SetTotal> TotalOverAllSets(const std::vector<PayrollMonth>& months, const StatisticsPeriod& period);

// 单帐套累计 and 单人累计: one row per calendar month of the set in the period, in
// calendar order, months saved twice summed into one row. A row holds the item
// values in the order of the set's items (earnings first), then the row total.
struct MonthStatisticsRow {
  std::string label;  // the month ("3"); with months of several years "2023年3月"
  std::vector<core::Money> values;
};
struct MonthStatistics {
  PayrollSetItems items;
  std::vector<MonthStatisticsRow> rows;
};
// `person` empty: the months' 累计 rows; else the employee's row of each month
// (zeros in a month without the employee).
MonthStatistics CollectMonthStatistics(const std::vector<PayrollMonth>& months, const std::string& set,
                                       const PayrollSetItems& items, const StatisticsPeriod& period,
                                       const std::string& person = {});

// What the last statistic leaves for printing.
struct StatisticsHeading {
  std::string title;
  std::string subtitle;
  std::string leftHeader;
  std::string periodText;
};
std::string PeriodText(const platform::DateTime& start, const platform::DateTime& end);

// The grid "工资查询" laid out afresh.
void LayOutSetTotals(platform::grid::GridControl& grid, const std::vector<SetTotal>& totals);
void LayOutMonthStatistics(platform::grid::GridControl& grid, const MonthStatistics& statistics);

}  // namespace payroll
