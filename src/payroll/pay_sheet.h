#pragma once
// The pay sheet in the payroll window's grid:
//   row 0      "姓名" (rows 0-1) | "应发项目" over the earning items | "应扣项目" over the deductions | "合计" (rows
//   0-1) row 1      the item names rows 2..R-2 one employee each: name, item values, 合计 (earnings minus deductions)
//   row R-1    "累计": the grid's column sums of the employee rows
// so R = employees + 3 and C = items + 2.
//
//   PaySheetLayout layout = LayoutOfSet(set);            // or LayoutOfMonth(stored)
//   LayPaySheet(grid, layout, &stored.data);             // nullptr: a blank sheet
//   ProtectPaySheet(grid);                               // 累计 and 合计 read-only, sums on
//   RecomputePayrollRow(grid, row, earningCount);        // after an edit of that row
//   PaySheetTotals t = ComputePaySheetTotals(grid, earningCount);
//   std::string data = PayrollGridToRecordList(grid, "&", "!", 1);
// Row totals and the header's earning total are single-precision sums, as the
// stored month keeps them.
#include <string>
#include <vector>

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
// 累计 row and 合计 column read-only, the 累计 row bold, the column sums on.
void ProtectPaySheet(platform::grid::GridControl& grid);
void ClearColumnSums(platform::grid::GridControl& grid);
void SetColumnSums(platform::grid::GridControl& grid);

// Whether a row holds an employee (rows 2 to R-2).
bool IsEmployeeRow(const platform::grid::GridControl& grid, int row);
// The employees' names, rows 2 to R-2.
std::vector<std::string> EmployeeNames(const platform::grid::GridControl& grid);
// The item names of row 1, columns 1 to C-2, parted at the earning count.
PaySheetLayout LayoutOnGrid(const platform::grid::GridControl& grid, int earningCount);

// Single-precision running sum of a row's cells, as the stored sheet keeps its
// totals: each step added in double precision and rounded back to float.
float SumCells(const platform::grid::GridControl& grid, int row, int firstColumn, int lastColumn);
// Writes the row's 合计: columns up to `earningCount` added, the rest taken off.
void RecomputePayrollRow(platform::grid::GridControl& grid, int row, int earningCount);

// The header's figures: employees, total earnings (single precision), total
// deductions (earnings minus net, to the cent) and the net as the grid shows it.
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
