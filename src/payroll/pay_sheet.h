#pragma once
// The pay sheet in the payroll window's grid:
//   row 0      "姓名" (rows 0-1) | "应发项目" over the earning items | "应扣项目" over the deductions | "合计" (rows
//   0-1) row 1      the item names rows 2..R-2 one employee each: name, item values, 合计 (earnings minus deductions)
//   row R-1    "累计": each column's exact sum over the employee rows
// so R = employees + 3 and C = items + 2.
//
//   PaySheetLayout layout = LayoutOfSet(set);            // or LayoutOfMonth(stored)
//   LayPaySheet(grid, layout, &stored.data);             // nullptr: a blank sheet
//   ProtectPaySheet(grid);                               // 累计 and 合计 read-only, 累计 summed
//   RecomputePayrollRow(grid, row, earningCount);        // after an edit of that row: its 合计, the 累计
//   PaySheetTotals t = ComputePaySheetTotals(grid, earningCount);
//   std::string data = PayrollGridToRecordList(grid, "&", "!", 1);
// Every total is an exact sum of money; a cell that is no amount is named, never
// counted as 0, and shows its text as typed until it is mended.
#include <string>
#include <vector>

#include "core/money.h"
#include "core/stored_amount.h"
#include "payroll/payroll_tables.h"
#include "platform/grid/grid_control.h"

namespace payroll {

// Rows and columns of the sheet's frame.
inline constexpr int kHeaderRows = 2;
inline constexpr const char* kCornerTitle = "姓名";
inline constexpr const char* kEarningsTitle = "应发项目";
inline constexpr const char* kDeductionsTitle = "应扣项目";
inline constexpr const char* kNetTitle = "合计";
inline constexpr const char* kTotalRowTitle = "累计";

// The names and items a sheet is laid out with.
struct PaySheetLayout {
  std::vector<std::string> names;
  std::vector<std::string> earnings;
  std::vector<std::string> deductions;
  bool restored = false;  // from a stored month (its corner title shows red)
  int EarningCount() const { return static_cast<int>(earnings.size()); }
};

// The blank sheet of a set: its staff and items.
PaySheetLayout LayoutOfSet(const PayrollSet& set);
// The layout a stored month names: 表头 split at "&" into names and items, the
// items split into earnings and deductions at 分割号 (held to the items there are).
PaySheetLayout LayoutOfMonth(const PayrollMonth& month);
// 表头 of a layout: names "&" earning items "!" deduction items.
std::string HeaderText(const PaySheetLayout& layout);

// Lays the sheet out, replacing what the grid held. `data` fills the value
// cells of the employee rows and the 累计 row: missing rows and cells stay
// empty, surplus ones are dropped.
void LayPaySheet(platform::grid::GridControl& grid, const PaySheetLayout& layout, const std::string* data);
// 累计 row and 合计 column read-only, the 累计 row bold and summed (SumPaySheetColumns).
void ProtectPaySheet(platform::grid::GridControl& grid);
// The 累计 row, to the cent: under each column, 合计 too, the exact sum of its
// employee cells, a cell that is no amount (or a refused row's empty 合计) left
// out, so that the 累计 of 合计 is what the 合计 column shows. A sheet without
// employee rows keeps its 累计 cells.
void SumPaySheetColumns(platform::grid::GridControl& grid);

// A figure typed into a value cell as the cell keeps it: an amount that is read
// (core::ReadStoredAmount) in its stored form ("1,234" as "1234", blanks as
// blank), anything else as typed, so that it shows, is named and stops the save
// until it is mended.
std::string TypedPayCellText(const std::string& typed);

// Whether a row holds an employee (rows 2 to R-2).
bool IsEmployeeRow(const platform::grid::GridControl& grid, int row);
// The employees' names, rows 2 to R-2.
std::vector<std::string> EmployeeNames(const platform::grid::GridControl& grid);
// The item names of row 1, columns 1 to C-2, parted at the earning count.
PaySheetLayout LayoutOnGrid(const platform::grid::GridControl& grid, int earningCount);

// A value cell is read by core::ReadStoredAmount: blank is 0 (nothing paid
// under that item), otherwise yuan to the fen and no larger than a table keeps
// exactly.

// The first cell of the sheet whose amount cannot be used. On the 合计 column it
// is the row's net, on the 累计 row the sheet's sums, that go beyond what a
// table keeps exactly.
struct PayAmountProblem {
  int row = -1;
  int column = -1;
  std::string text;
  core::StoredAmountFault fault = core::StoredAmountFault::kNone;
  explicit operator bool() const { return fault != core::StoredAmountFault::kNone; }
};
// Names the cell by its employee (or row) and item, and says what is wrong.
std::string PayAmountMessage(const platform::grid::GridControl& grid, const PayAmountProblem& problem);

// The employee rows summed exactly, the columns parted at `earningCount` (held
// to the item columns there are). The sums are valid only without a problem.
struct PaySheetSums {
  core::Money earnings;
  core::Money deductions;
  core::Money net;
  PayAmountProblem problem;
};
PaySheetSums SumPaySheet(const platform::grid::GridControl& grid, int earningCount);

// Writes the row's 合计 to the cent: columns up to `earningCount` added, the rest
// taken off. A row with a problem gets an empty 合计 and gives the problem. Its
// cells that are no amount show as typed; the 累计 row is summed again.
PayAmountProblem RecomputePayrollRow(platform::grid::GridControl& grid, int row, int earningCount);
// Every employee row's 合计 again (a sheet loaded from a stored month), then the 累计.
void RecomputePaySheet(platform::grid::GridControl& grid, int earningCount);

// The header's figures: employees, total earnings and total deductions (as money,
// core::CentsText: "6300.80"; empty while a cell is no amount) and the net as the
// 累计 row shows it.
struct PaySheetTotals {
  int employees = 0;
  std::string earnings;
  std::string deductions;
  std::string net;
};
PaySheetTotals ComputePaySheetTotals(const platform::grid::GridControl& grid, int earningCount);

// The value cells (columns 1 to C-1) of rows 2 (header mode 1, else 1) to R-1,
// as a record list: cells joined by `cellSeparator`, rows by `rowSeparator`, a
// blank after a trailing separator so that splitting gives back every cell.
std::string PayrollGridToRecordList(const platform::grid::GridControl& grid, const std::string& rowSeparator,
                                    const std::string& cellSeparator, int headerMode);

}  // namespace payroll
