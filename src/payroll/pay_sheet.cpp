#include "payroll/pay_sheet.h"

#include <algorithm>
#include <string_view>

#include "core/stored_amount.h"
#include "core/text_table.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/grid_operations.h"
#include "platform/text/number_text.h"

namespace payroll {

using core::CentsText;
using platform::grid::GridControl;

namespace {

constexpr platform::grid::Colour kRed = 0x0000FF;
constexpr int kBold = platform::grid::kBold;
constexpr int kCentre = platform::grid::kAlignCentre;

std::string JoinItems(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? kItemSeparator : "") + items[i];
  return text;
}

// Splits at `separator` keeping every part ("a!" gives "a" and "").
std::vector<std::string> Parts(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + separator.size();
  }
}

int Rows(const GridControl& grid) { return platform::GridRowCount(grid); }
int Columns(const GridControl& grid) { return platform::GridColumnCount(grid); }

}  // namespace

PaySheetLayout LayoutOfSet(const PayrollSet& set) {
  return {ListItems(set.staff), ListItems(set.earnings), ListItems(set.deductions), false};
}

PaySheetLayout LayoutOfMonth(const PayrollMonth& month) {
  PaySheetLayout layout;
  layout.restored = true;
  const std::size_t amp = month.header.find(kRowSeparator);
  layout.names = ListItems(month.header.substr(0, amp));
  if (amp == std::string::npos) return layout;
  // The items were written as 加方 "!" 减方: the first 分割号 parts are the
  // earnings (an empty 加方 leaves one empty part), the rest the deductions.
  const std::vector<std::string> parts = Parts(month.header.substr(amp + 1), kItemSeparator);
  // 分割号 is read as the number it starts with, held to the items there are.
  const double stored = platform::ToNumber(month.split);
  const int split = stored >= static_cast<double>(parts.size()) ? static_cast<int>(parts.size())
                    : stored > 0                                ? static_cast<int>(stored)
                                                                : 0;
  std::size_t next = static_cast<std::size_t>(split);
  layout.earnings.assign(parts.begin(), parts.begin() + split);
  if (split == 0 && !parts.empty() && parts.front().empty()) next = 1;
  std::vector<std::string> rest(parts.begin() + static_cast<std::ptrdiff_t>(std::min(next, parts.size())), parts.end());
  if (!(rest.size() == 1 && rest.front().empty())) layout.deductions = std::move(rest);
  return layout;
}

std::string HeaderText(const PaySheetLayout& layout) {
  return JoinItems(layout.names) + kRowSeparator + JoinItems(layout.earnings) + kItemSeparator +
         JoinItems(layout.deductions);
}

void LayPaySheet(GridControl& grid, const PaySheetLayout& layout, const std::string* data) {
  const int e = layout.EarningCount();
  const int items = e + static_cast<int>(layout.deductions.size());
  const int R = static_cast<int>(layout.names.size()) + 3, C = items + 2;
  platform::GridClear(grid);
  platform::GridSetFixedColumns(grid, 0);
  platform::GridSetRowCount(grid, R);
  platform::GridSetColumnCount(grid, C);
  platform::GridSetFixedRows(grid, kHeaderRows);  // the two title rows, also in print

  platform::GridMergeRange(grid, 0, 0, 1, 0);
  platform::GridMergeRange(grid, 0, C - 1, 1, C - 1);
  if (e > 0) {
    platform::GridMergeRange(grid, 0, 1, 0, e);
    platform::GridSetCell(grid, 0, 1, kEarningsTitle);
  }
  if (items > e) {
    platform::GridMergeRange(grid, 0, e + 1, 0, C - 2);
    platform::GridSetCell(grid, 0, e + 1, kDeductionsTitle);
  }
  platform::GridRangeAlignment(grid, 0, 0, 1, C - 1, kCentre);
  platform::GridRangeFontStyle(grid, 0, 0, 1, C - 1, kBold);

  for (int k = 0; k < e; ++k) platform::GridSetCell(grid, 1, 1 + k, layout.earnings[k]);
  for (int k = e; k < items; ++k) platform::GridSetCell(grid, 1, 1 + k, layout.deductions[k - e]);
  for (std::size_t k = 0; k < layout.names.size(); ++k)
    platform::GridSetCell(grid, 2 + static_cast<int>(k), 0, layout.names[k]);

  if (data) {
    // One line per employee and the 累计 line, each the item values and the 合计.
    const std::vector<std::string> lines = Parts(*data, kRowSeparator);
    for (int i = 0; i < R - 2 && i < static_cast<int>(lines.size()); ++i) {
      const std::vector<std::string> cells = Parts(lines[i], kItemSeparator);
      for (int k = 0; k < C - 1 && k < static_cast<int>(cells.size()); ++k)
        platform::GridSetCell(grid, 2 + i, 1 + k, cells[k]);
    }
  }
  for (int c = 1; c < C; ++c) {
    platform::GridColumnType(grid, c, platform::grid::kNumber);
    platform::GridColumnDecimals(grid, c, 2);
  }
  platform::GridSetCell(grid, 0, 0, kCornerTitle);
  platform::GridSetCell(grid, 0, C - 1, kNetTitle);
  platform::GridSetCell(grid, R - 1, 0, kTotalRowTitle);
  for (const auto& [r, c] : {std::pair{R - 1, 0}, std::pair{0, C - 1}}) {
    platform::GridRangeTextColour(grid, r, c, r, c, kRed);
    platform::GridRangeAlignment(grid, r, c, r, c, kCentre);
  }
  if (layout.restored) platform::GridRangeTextColour(grid, 0, 0, 0, 0, kRed);
}

void SumPaySheetColumns(GridControl& grid) {
  const int R = Rows(grid), C = Columns(grid);
  if (R - 1 <= kHeaderRows || C < 2) return;  // no employee rows: the 累计 cells stay as they are
  // Every column down, 合计 too: the 累计 of 合计 is what the column shows, also while a
  // refused cell leaves its row without a 合计 (its other cells stay in their columns' sums).
  for (int c = 1; c <= C - 1; ++c) {
    core::Money sum;
    for (int r = kHeaderRows; r <= R - 2; ++r) {
      core::Money amount;
      if (core::ReadStoredAmount(platform::GridGetCell(grid, r, c), amount) == core::StoredAmountFault::kNone)
        sum += amount;
    }
    platform::GridSetCell(grid, R - 1, c, CentsText(sum));
  }
}

std::string TypedPayCellText(const std::string& typed) {
  core::Money amount;
  if (core::ReadStoredAmount(typed, amount) != core::StoredAmountFault::kNone) return typed;
  return typed.find_first_not_of(' ') == std::string::npos ? std::string() : amount.ToText();
}

void ProtectPaySheet(GridControl& grid) {
  const int R = Rows(grid), C = Columns(grid);
  platform::GridRangeReadOnly(grid, R - 1, 0, R - 1, C - 1, true);
  platform::GridRangeReadOnly(grid, kHeaderRows, C - 1, R - 1, C - 1, true);
  SumPaySheetColumns(grid);
  platform::GridRangeFontStyle(grid, R - 1, 0, R - 1, C - 1, kBold);
}

bool IsEmployeeRow(const GridControl& grid, int row) { return row >= kHeaderRows && row <= Rows(grid) - 2; }

std::vector<std::string> EmployeeNames(const GridControl& grid) {
  std::vector<std::string> names;
  for (int r = kHeaderRows; r <= Rows(grid) - 2; ++r) names.push_back(platform::GridGetCell(grid, r, 0));
  return names;
}

PaySheetLayout LayoutOnGrid(const GridControl& grid, int earningCount) {
  PaySheetLayout layout;
  layout.names = EmployeeNames(grid);
  const int e = std::clamp(earningCount, 0, std::max(0, Columns(grid) - 2));
  for (int c = 1; c <= Columns(grid) - 2; ++c)
    (c <= e ? layout.earnings : layout.deductions).push_back(platform::GridGetCell(grid, 1, c));
  return layout;
}

std::string PayAmountMessage(const GridControl& grid, const PayAmountProblem& p) {
  if (!p) return {};
  if (p.row == Rows(grid) - 1) return "累计" + core::BeyondLargestStoredAmount();
  const std::string name = platform::GridGetCell(grid, p.row, 0);
  const std::string who = name.empty() ? "第" + std::to_string(p.row - kHeaderRows + 1) + "行" : name;
  if (p.column == Columns(grid) - 1) return who + "的合计" + core::BeyondLargestStoredAmount();
  const std::string cell = who + "的“" + platform::GridGetCell(grid, 1, p.column) + "”";
  switch (p.fault) {
    case core::StoredAmountFault::kTooManyDecimals: return cell + core::kAtMostTwoDecimals + "：" + p.text;
    case core::StoredAmountFault::kBeyondLargest: return cell + core::BeyondLargestStoredAmount();
    default: return cell + "不是金额：" + p.text;
  }
}

namespace {

// The row's earnings and deductions; false with the problem when a cell is no
// amount or a sum leaves the range.
bool SumRow(const GridControl& grid, int row, int earningCount, core::Money& earnings, core::Money& deductions,
            PayAmountProblem& problem) {
  const int C = Columns(grid);
  earnings = deductions = core::Money{};
  for (int c = 1; c <= C - 2; ++c) {
    const std::string text = platform::GridGetCell(grid, row, c);
    core::Money amount;
    if (const core::StoredAmountFault fault = core::ReadStoredAmount(text, amount);
        fault != core::StoredAmountFault::kNone) {
      problem = {row, c, text, fault};
      return false;
    }
    (c <= earningCount ? earnings : deductions) += amount;
  }
  // The row's 合计 is stored and posted as well: it must be kept exactly too.
  if (core::FitsStoredAmount(earnings) && core::FitsStoredAmount(deductions) &&
      core::FitsStoredAmount(earnings - deductions))
    return true;
  problem = {row, C - 1, "", core::StoredAmountFault::kBeyondLargest};
  return false;
}

}  // namespace

PaySheetSums SumPaySheet(const GridControl& grid, int earningCount) {
  PaySheetSums sums;
  for (int r = kHeaderRows; r <= Rows(grid) - 2; ++r) {
    core::Money earnings, deductions;
    if (!SumRow(grid, r, earningCount, earnings, deductions, sums.problem)) return sums;
    sums.earnings += earnings;
    sums.deductions += deductions;
  }
  sums.net = sums.earnings - sums.deductions;
  // The net reaches the voucher table: beyond what it keeps exactly it is refused, never stored rounded.
  if (!core::FitsStoredAmount(sums.earnings) || !core::FitsStoredAmount(sums.deductions) ||
      !core::FitsStoredAmount(sums.net))
    sums.problem = {Rows(grid) - 1, Columns(grid) - 1, "", core::StoredAmountFault::kBeyondLargest};
  return sums;
}

namespace {

// A value cell that is no amount shows its text as typed, not as the column
// would format it ("0.001" is no "0.00"), until it is mended.
void ShowRefusedCellsAsTyped(GridControl& grid, int row) {
  for (int c = 1; c <= Columns(grid) - 2; ++c) {
    core::Money amount;
    const bool refused =
        core::ReadStoredAmount(platform::GridGetCell(grid, row, c), amount) != core::StoredAmountFault::kNone;
    const int shownAs = refused ? platform::grid::kText : 0;
    if (grid.model().format(row, c).cellType != shownAs)
      grid.model().updateFormats({row, c, row, c}, [&](platform::grid::CellFormat& f) { f.cellType = shownAs; });
  }
}

PayAmountProblem RecomputeRowTotal(GridControl& grid, int row, int earningCount) {
  const int C = Columns(grid);
  PayAmountProblem problem;
  if (!IsEmployeeRow(grid, row) || C < 2) return problem;
  ShowRefusedCellsAsTyped(grid, row);
  core::Money earnings, deductions;
  const bool summed = SumRow(grid, row, earningCount, earnings, deductions, problem);
  // Written to the cent as the column shows it, so that the stored sheet, the
  // 累计 sum and the posted voucher carry the cents the operator sees.
  platform::GridSetCell(grid, row, C - 1, summed ? CentsText(earnings - deductions) : std::string());
  return problem;
}

}  // namespace

PayAmountProblem RecomputePayrollRow(GridControl& grid, int row, int earningCount) {
  const PayAmountProblem problem = RecomputeRowTotal(grid, row, earningCount);
  if (IsEmployeeRow(grid, row)) SumPaySheetColumns(grid);
  return problem;
}

void RecomputePaySheet(GridControl& grid, int earningCount) {
  for (int r = kHeaderRows; r <= Rows(grid) - 2; ++r) RecomputeRowTotal(grid, r, earningCount);
  SumPaySheetColumns(grid);
}

PaySheetTotals ComputePaySheetTotals(const GridControl& grid, int earningCount) {
  const int R = Rows(grid), C = Columns(grid);
  PaySheetTotals t;
  t.employees = std::max(0, R - 3);
  const PaySheetSums sums = SumPaySheet(grid, earningCount);
  if (!sums.problem) {
    t.earnings = CentsText(sums.earnings);
    t.deductions = CentsText(sums.deductions);
  }
  t.net = platform::GridGetCell(grid, R - 1, C - 1);
  return t;
}

std::string PayrollGridToRecordList(const GridControl& grid, const std::string& rowSeparator,
                                    const std::string& cellSeparator, int headerMode) {
  core::TextTable rows;
  for (int r = headerMode == 1 ? 2 : 1; r < Rows(grid); ++r) {
    std::vector<std::string> cells;
    for (int c = 1; c < Columns(grid); ++c) cells.push_back(platform::GridGetCell(grid, r, c));
    rows.push_back(std::move(cells));
  }
  return rows.empty() ? std::string() : core::JoinFrom2D(rows, rowSeparator, cellSeparator);
}

}  // namespace payroll
