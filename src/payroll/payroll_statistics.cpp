/*
 * Adds up saved pay sheets over a span of months and writes the result into a grid. A caller reads
 * the month records and, for one set, the set's items, turns the two date texts into a period, and
 * passes these to one of the two collectors, whose plain result goes to the matching layout
 * function. The collectors touch neither tables nor grid. Months store their cells as text, so
 * amounts and dates are parsed while collecting; both layouts end in the same 累计 row of column
 * sums.
 */
#include "payroll/payroll_statistics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/stored_amount.h"
#include "core/table_walk.h"
#include "core/text_table.h"
#include "core/typed_period.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace payroll {

namespace {

constexpr platform::grid::Colour kRedText = 255;
constexpr platform::grid::Colour kBlue = 16711680;
constexpr int kBoldFont = platform::grid::kBold;
constexpr int kCentred = 2;
constexpr int kNumberColumn = 2;

// A stored cell read as the pay sheet reads it; a text that is no amount counts 0.
core::Money AmountOf(const std::string& text) { return core::StoredAmountOf(text).value_or(core::Money()); }

// A saved month's year and month as whole numbers; false when they are none (a
// text with anything after its number, "2024abc", is none, never 2024).
bool YearAndMonth(const std::string& yearText, const std::string& monthText, int& year, int& month) {
  double y = 0, m = 0;
  if (!platform::ParseDecimal(platform::Trim(yearText), 1, 9999, y) ||
      !platform::ParseDecimal(platform::Trim(monthText), 1, 12, m))
    return false;
  // Rounding absorbs the small error of a double, and the comparison below then refuses fractions:
  // "3" gives 3, while "3.5" is 0.5 away from its rounded value and is refused. The outputs are
  // written even then, so callers must test the result before using them.
  year = static_cast<int>(std::lround(y));
  month = static_cast<int>(std::lround(m));
  return std::fabs(y - year) <= 1e-7 && std::fabs(m - month) <= 1e-7;
}

// An amount that is not valid is written as 0, so the cell still holds a number for the column
// sum.
std::string MoneyText(core::Money m) { return m.IsValid() ? m.ToText() : std::string("0"); }

// Call this once all data rows are in place: the sums run from firstDataRow to the row above the
// new last one. With one heading row and three sets, last is 4 and the sums cover rows 1 to 3.
// Column 0 holds the label and gets no sum.
void FinishWithTotalsRow(platform::grid::GridControl& grid, int firstDataRow) {
  platform::GridInsertRow(grid);
  const int last = platform::GridRowCount(grid) - 1;
  const int columns = platform::GridColumnCount(grid);
  platform::GridSetCell(grid, last, 0, "累计");
  platform::GridRangeFontStyle(grid, last, 0, last, columns - 1, kBoldFont);
  for (int c = 1; c < columns; ++c) {
    platform::GridColumnType(grid, c, kNumberColumn);
    platform::GridSetColumnSum(grid, c, firstDataRow, last - 1, last);
  }
  platform::GridRecomputeSums(grid);
}

// Must run before the column count changes: the loop reaches only the columns the grid has at that
// moment, and a wider former layout has sums beyond the new width.
void ClearSums(platform::grid::GridControl& grid) {
  for (int c = 0; c < platform::GridColumnCount(grid); ++c) platform::GridClearColumnSum(grid, c);
}

}  // namespace

bool LoadAllPayrollMonths(const PayrollFolders& folders, std::vector<PayrollMonth>& months, std::string* error) {
  std::vector<PayrollMonth> read;
  const bool ok = folders.books.ReadWholeIfPresent(
      folders.PayrollTable(kMonthTableFile),
      [&](platform::TableHandle h) {
        const core::Reading<std::size_t> walk = core::WalkTable(h, [&](const platform::Record& r) {
          read.push_back({r.Text("帐套"), r.Text("年"), r.Text("月"), r.Text("数据"), r.Text("表头"), r.Text("分割号"),
                          r.Text("应发"), r.Text("应扣")});
        });
        return walk;
      },
      error);
  // Records are gathered apart and handed over only when the whole read succeeded, so a failed
  // read leaves the caller's list as it was. A successful one replaces the list and does not add
  // to it.
  if (ok) months = std::move(read);
  return ok;
}

bool ReadPayrollSetItems(const PayrollFolders& folders, const std::string& set, PayrollSetItems& items,
                         std::string* error) {
  // Two cases end in false: a failed table read, whose reason FindPayrollSet gives, and an unknown
  // name, whose reason is written below. The caller's items stay untouched in both.
  std::optional<PayrollSet> found;
  if (!FindPayrollSet({folders.books, folders.payrollFolder}, set, found, error)) return false;
  if (!found) {
    if (error) *error = "帐套“" + set + "”不在帐套表中";
    return false;
  }
  items = {ListItems(found->earnings), ListItems(found->deductions)};
  return true;
}

StatisticsPeriod PeriodOf(const platform::DateTime& start, const platform::DateTime& end) {
  return {start.year, start.month, end.year, end.month};
}

// The start box is read first, so with two bad texts the operator is told about the start. Equal
// dates pass and give a period of one month.
core::Reading<StatisticsDates> ReadStatisticsDates(const std::string& startText, const std::string& endText) {
  using Read = core::Reading<StatisticsDates>;
  const core::Reading<platform::DateTime> start = core::ReadDateBox("开始时间", startText);
  if (!start) return Read::Refused(start.Refusal());
  const core::Reading<platform::DateTime> end = core::ReadDateBox("结束时间", endText);
  if (!end) return Read::Refused(end.Refusal());
  if (*end < *start) return Read::Refused("开始时间（" + startText + "）晚于结束时间（" + endText + "），请改正");
  return StatisticsDates{*start, *end};
}

bool InStatisticsPeriod(const StatisticsPeriod& period, const std::string& year, const std::string& month) {
  int y = 0, m = 0;
  if (!YearAndMonth(year, month, y, m)) return false;
  // Counting months as year * 12 + month makes the comparison run across year ends: November 2023
  // is 24287 and February 2024 is 24290, so December (24288) and January (24289) lie between them.
  const int at = y * 12 + m;
  return period.fromYear * 12 + period.fromMonth <= at && at <= period.toYear * 12 + period.toMonth;
}

std::vector<SetTotal> TotalOverAllSets(const std::vector<PayrollMonth>& months, const StatisticsPeriod& period) {
  // Keyed by the GBK form, so the sets come in the order the tables sort texts.
  std::map<std::string, SetTotal> bySet;
  for (const PayrollMonth& month : months) {
    if (!InStatisticsPeriod(period, month.year, month.month)) continue;
    // A set gets its entry only after the period test, so one without a month in the period has no
    // row. Later months of the set find the same entry and add to it.
    SetTotal& total = bySet.try_emplace(platform::ToGbk(month.set), SetTotal{month.set, {}, {}}).first->second;
    total.earned += AmountOf(month.earnings);
    total.deducted += AmountOf(month.deductions);
  }
  std::vector<SetTotal> totals;
  for (auto& [key, total] : bySet) totals.push_back(std::move(total));
  return totals;
}

MonthStatistics CollectMonthStatistics(const std::vector<PayrollMonth>& months, const std::string& set,
                                       const PayrollSetItems& items, const StatisticsPeriod& period,
                                       const std::string& person) {
  MonthStatistics statistics{items, {}};
  // With two earnings and one deduction this is 4: cells 0 and 1 go to the earnings, 2 to the
  // deduction and 3 to the total. The total is the saved cell added up like the others, not
  // computed again from the items.
  const size_t valueCount = items.earnings.size() + items.deductions.size() + 1;  // the items, then 合计
  std::map<std::pair<int, int>, std::vector<core::Money>> byMonth;
  std::map<std::pair<int, int>, std::string> monthTexts;
  for (const PayrollMonth& month : months) {
    int y = 0, m = 0;
    if (month.set != set || !InStatisticsPeriod(period, month.year, month.month) ||
        !YearAndMonth(month.year, month.month, y, m))
      continue;
    // The month's row is made before the employee is looked up; that is what leaves a row of zeros
    // when the name is missing. The key is a pair of numbers, so "3" and "3 " of one year meet in
    // the same row.
    std::vector<core::Money>& values = byMonth.try_emplace({y, m}, valueCount).first->second;
    monthTexts.try_emplace({y, m}, platform::ToText(m));
    const core::TextTable cells = core::SplitTo2D(month.data, "&", "!");
    size_t row = cells.size() - 1;  // the 累计 row
    if (!person.empty()) {
      // The names are the part of the header before the first &, or the whole header when it has
      // none. A name's position there is its row in the data; of two equal names the first is
      // taken.
      const std::vector<std::string> names = ListItems(month.header.substr(0, month.header.find('&')));
      const auto at = std::find(names.begin(), names.end(), person);
      if (at == names.end()) continue;  // the month's row stays at zero
      row = static_cast<size_t>(at - names.begin());
      if (row >= cells.size()) continue;
    }
    // Cells go to the items by position; cells beyond the set's items are dropped.
    for (size_t j = 0; j < cells[row].size() && j < valueCount; ++j) values[j] += AmountOf(cells[row][j]);
  }
  // The map is ordered by year and then month, so comparing its first and last keys is enough.
  // December 2023 with January 2024 gives 2023年12月 and 2024年1月; January 2024 alone gives 1.
  const bool severalYears = !byMonth.empty() && byMonth.begin()->first.first != byMonth.rbegin()->first.first;
  for (auto& [key, values] : byMonth) {
    const std::string label =
        severalYears ? platform::ToText(key.first) + "年" + platform::ToText(key.second) + "月" : monthTexts[key];
    statistics.rows.push_back({label, std::move(values)});
  }
  return statistics;
}

std::string PeriodText(const platform::DateTime& start, const platform::DateTime& end) {
  return platform::DateToText(platform::DateOnly(start)) + "-" + platform::DateToText(platform::DateOnly(end));
}

void LayOutSetTotals(platform::grid::GridControl& grid, const std::vector<SetTotal>& totals) {
  platform::GridSetFixedRows(grid, 1);
  ClearSums(grid);
  // Cutting the grid back to its heading row drops the rows of the former statistic; the new ones
  // are then added one at a time below it.
  platform::GridSetRowCount(grid, 1);
  platform::GridSetColumnCount(grid, 4);
  const char* titles[] = {"帐套名称", "应发工资", "应扣工资", "合计"};
  for (int c = 0; c < 4; ++c) platform::GridSetCell(grid, 0, c, titles[c]);
  platform::GridRangeAlignment(grid, 0, 0, 0, 3, kCentred);
  platform::GridRangeTextColour(grid, 0, 0, 0, 3, kBlue);
  platform::GridRangeFontStyle(grid, 0, 0, 0, 3, kBoldFont);
  for (const SetTotal& total : totals) {
    platform::GridInsertRow(grid);
    const int r = platform::GridRowCount(grid) - 1;
    platform::GridSetCell(grid, r, 0, total.set);
    platform::GridSetCell(grid, r, 1, MoneyText(total.earned));
    platform::GridSetCell(grid, r, 2, MoneyText(total.deducted));
    platform::GridSetCell(grid, r, 3, MoneyText(total.earned - total.deducted));
  }
  FinishWithTotalsRow(grid, 1);
}

void LayOutMonthStatistics(platform::grid::GridControl& grid, const MonthStatistics& statistics) {
  const int n = static_cast<int>(statistics.items.earnings.size());
  std::vector<std::string> items = statistics.items.earnings;
  items.insert(items.end(), statistics.items.deductions.begin(), statistics.items.deductions.end());
  const int itemCount = static_cast<int>(items.size());
  // One column for the month, one per item and one for the total. Three earnings and two
  // deductions make 7: earnings in columns 1 to 3, deductions in 4 and 5, the total in 6.
  const int columns = itemCount + 2;
  platform::GridSetFixedRows(grid, 2);
  ClearSums(grid);
  platform::GridSetRowCount(grid, 2);
  platform::GridSetColumnCount(grid, columns);
  platform::GridMergeRange(grid, 0, 0, 1, 0);
  platform::GridMergeRange(grid, 0, columns - 1, 1, columns - 1);
  // A group without items has no columns and its range would run backwards (1 to 0), so its merge
  // and its title are both left out.
  if (n >= 1) platform::GridMergeRange(grid, 0, 1, 0, n);
  if (itemCount > n) platform::GridMergeRange(grid, 0, n + 1, 0, itemCount);
  platform::GridSetCell(grid, 0, 0, "月份");
  if (n >= 1) platform::GridSetCell(grid, 0, 1, "应发项目");
  if (itemCount > n) platform::GridSetCell(grid, 0, n + 1, "应扣项目");
  platform::GridSetCell(grid, 0, columns - 1, "合计");
  for (int k = 1; k <= itemCount; ++k) platform::GridSetCell(grid, 1, k, items[k - 1]);
  platform::GridRangeAlignment(grid, 0, 0, 1, columns - 1, kCentred);
  platform::GridRangeFontStyle(grid, 0, 0, 1, columns - 1, kBoldFont);
  platform::GridRangeTextColour(grid, 1, 0, 1, 0, kRedText);
  platform::GridRangeTextColour(grid, 0, columns - 1, 0, columns - 1, kRedText);
  for (const MonthStatisticsRow& row : statistics.rows) {
    platform::GridInsertRow(grid);
    const int r = platform::GridRowCount(grid) - 1;
    platform::GridSetCell(grid, r, 0, row.label);
    // Value k belongs in column k + 1, which puts the row total, the last value, into the last
    // column. The bound drops values beyond that column.
    for (size_t k = 0; k < row.values.size() && static_cast<int>(k) + 1 < columns; ++k)
      platform::GridSetCell(grid, r, static_cast<int>(k) + 1, MoneyText(row.values[k]));
  }
  FinishWithTotalsRow(grid, 2);
}

}  // namespace payroll
