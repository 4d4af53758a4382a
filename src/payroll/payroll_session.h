#pragma once
// The payroll window's state and commands without the window: the module's
// copy of the sign-in values, the set list with each set's earning count, the
// month and year chosen, and the pay sheet in the grid.
//
//   PayrollSession s(state, grid);
//   s.LoadPayrollSets();  s.SelectSetRow(1);  s.SelectMonth(5);  s.SetYearText("2024");
//   for (const PayrollMessage& m : s.ShowSelectedPayMonth()) show(m);
//   ... the operator types into a cell ...       s.CellTyped(row, column, text);
//   PayrollSaveResult r = s.Save(today);
// The window draws what the session holds (SheetTitle, Totals, SetNames) and
// asks the questions before the commands that change the sheet.
#include <optional>
#include <string>
#include <vector>

#include "payroll/pay_sheet.h"
#include "payroll/payroll_save.h"
#include "payroll/payroll_tables.h"
#include "platform/grid/grid_control.h"

namespace payroll {

// What the main window hands the payroll module; kept until the next entry.
struct PayrollModuleState {
  PayrollPlace place;  // unit books (unit folder, table password) and the payroll folder
  std::string personnelFolder;
  std::string commissionFolder;
  std::string registeredUnitName;
  std::string operatorName;
  int fillModeFlag = 1;
};

// A message for the operator; icon 0 none, 16 error, 64 information.
struct PayrollMessage {
  std::string text;
  int icon = 0;
};

// The print headings of the sheet.
struct PaySheetHeadings {
  std::string title;  // organisation + "工资表"
  std::string left;   // "时间：<year>年<month>月"
  std::string right;  // "帐套：<set>"
};

class PayrollSession {
 public:
  PayrollSession(PayrollModuleState state, platform::grid::GridControl& grid);

  const PayrollModuleState& State() const { return state_; }
  platform::grid::GridControl& Grid() { return grid_; }
  const platform::grid::GridControl& Grid() const { return grid_; }

  // The sets in record order and the earning count of each, as text; the grid
  // goes back to two empty rows. A table that cannot be read gives a message.
  std::optional<PayrollMessage> LoadPayrollSets();
  const std::vector<std::string>& SetNames() const { return setNames_; }
  const std::vector<std::string>& SetEarningCounts() const { return setEarningCounts_; }
  // A deleted set's row (from 1) and its count go; the sheet stays on screen.
  void RemoveSetRow(int row);

  // Selectors: set row and month from 1 (0 none), the year as typed.
  int SelectedSetRow() const { return setRow_; }
  void SelectSetRow(int row);
  int SelectedMonth() const { return month_; }
  void SelectMonth(int month) { month_ = month >= 1 && month <= 12 ? month : 0; }
  const std::string& YearText() const { return yearText_; }
  void SetYearText(std::string year) { yearText_ = std::move(year); }
  std::string SelectedSetName() const;
  // The earning count of the selected set as the set list holds it.
  int SelectedEarningCount() const;

  // Clears the grid and loads the sheet the selectors name.
  std::vector<PayrollMessage> ShowSelectedPayMonth();
  // Loads the stored sheet of the set, year and month over the grid, or the
  // set's blank sheet when none is stored.
  std::vector<PayrollMessage> LoadPaySheet(const std::string& year, const std::string& month, const std::string& set);
  // The earning items the sheet on screen was laid out with.
  int SheetEarningCount() const { return sheetEarningCount_; }

  // "<year>年<month>月份工资表".
  std::string SheetTitle() const;
  // Totals and row totals part the columns as the sheet on screen is laid out,
  // whatever the set's items have become since.
  PaySheetTotals Totals() const { return ComputePaySheetTotals(grid_, sheetEarningCount_); }
  // After a cell of `row` changed: its 合计 again. A cell of the row that is no
  // amount gives the message that names it (its 合计 stays empty).
  std::optional<PayrollMessage> CellChanged(int row);
  // A text typed into a cell, stored as the cell keeps it (a figure through
  // TypedPayCellText) and its row summed again. `refused` when a value cell's text
  // is no amount to store: the message names that cell, and the text goes back to
  // be mended; otherwise the message is CellChanged's.
  struct TypedCell {
    bool refused = false;
    std::optional<PayrollMessage> message;
  };
  TypedCell CellTyped(int row, int column, const std::string& text);

  // The confirmation asked before saving.
  std::string SaveQuestion() const;
  PayrollSaveResult Save(int today);

  // The employee of the current cell; none (with the message to show) when the
  // current cell is on no employee row.
  std::optional<std::string> EmployeeToDelete() const;
  static std::string DeleteQuestion(const std::string& name);
  // Removes the employee row of the current cell; the 累计 row sums the rest.
  void DeleteCurrentEmployee();
  // Empties every value cell of the employee rows and the 累计 row.
  void ClearPayrollCells();
  // Adds an employee row (its values empty) above the 累计 row, which sums it too.
  void InsertEmployee(const std::string& name);

  PaySheetHeadings PrintHeadings() const;

 private:
  PayrollModuleState state_;
  platform::grid::GridControl& grid_;
  std::vector<std::string> setNames_;
  std::vector<std::string> setEarningCounts_;
  int setRow_ = 0;
  int month_ = 0;
  std::string yearText_;
  int sheetEarningCount_ = 0;
};

// Shown when the current cell is on no employee row.
inline constexpr const char* kNoEmployeeChosen = "请选择要删除的职工姓名！";
inline constexpr const char* kNoSetChosen = "请在帐套表中选择一个帐套";

}  // namespace payroll
