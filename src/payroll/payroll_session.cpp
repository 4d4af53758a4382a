/*
 * Holds the state behind the pay sheet: the list of sets, the chosen row, the period and the
 * earning count the grid was laid out with. Loading a month lays out the grid and sets that count,
 * which later edits and the save use to part earnings from deductions. Row 0 means no set is
 * chosen, and set rows count from 1. Edits go through the grid first and the totals are then
 * summed from its cells.
 */
#include "payroll/payroll_session.h"

#include "core/money.h"
#include "core/stored_amount.h"
#include "platform/grid/grid_operations.h"
#include "platform/text/number_text.h"

namespace payroll {

namespace {

constexpr int kErrorIcon = 16;

}  // namespace

PayrollSession::PayrollSession(PayrollModuleState state, platform::grid::GridControl& grid)
    : state_(std::move(state)), grid_(grid) {}

std::optional<PayrollMessage> PayrollSession::LoadPayrollSets() {
  // The two lists run in parallel: set row n is index n - 1 in both, so they are filled and erased
  // together.
  setNames_.clear();
  setEarningCounts_.clear();
  std::vector<PayrollSet> sets;
  std::string error;
  const bool read = payroll::LoadPayrollSets(state_.place, sets, &error);
  for (const PayrollSet& set : sets) {
    setNames_.push_back(set.name);
    setEarningCounts_.push_back(std::to_string(ListCount(set.earnings)));
  }
  // The choice is kept by row number, not by name, and falls to 0 when the list has become too
  // short.
  if (setRow_ > static_cast<int>(setNames_.size())) setRow_ = 0;
  // Two rows leave no employee row and no 累计 row, so InsertEmployee does nothing until a sheet is
  // laid out.
  platform::GridSetRowCount(grid_, 2);
  if (!read) return PayrollMessage{error, kErrorIcon};
  return std::nullopt;
}

void PayrollSession::RemoveSetRow(int row) {
  if (row < 1 || row > static_cast<int>(setNames_.size())) return;
  setNames_.erase(setNames_.begin() + (row - 1));
  setEarningCounts_.erase(setEarningCounts_.begin() + (row - 1));
  // The choice stays on the same set: with row 3 chosen, removing row 2 makes it 2, and removing
  // row 3 itself makes it 0.
  if (setRow_ == row)
    setRow_ = 0;
  else if (setRow_ > row)
    --setRow_;
}

void PayrollSession::SelectSetRow(int row) {
  setRow_ = row >= 1 && row <= static_cast<int>(setNames_.size()) ? row : 0;
}

std::string PayrollSession::SelectedSetName() const {
  return setRow_ > 0 ? setNames_[static_cast<std::size_t>(setRow_ - 1)] : std::string();
}

// This is the count of the chosen set's present items. A stored month may part its items
// elsewhere, so the sheet on screen is computed with sheetEarningCount_ instead.
int PayrollSession::SelectedEarningCount() const {
  if (setRow_ < 1) return 0;
  int count = 0;
  platform::ParseInteger(setEarningCounts_[static_cast<std::size_t>(setRow_ - 1)], 0, 1 << 20, count);
  return count;
}

std::vector<PayrollMessage> PayrollSession::ShowSelectedPayMonth() {
  // Cleared before loading, because LoadPaySheet can return with a message before it lays anything
  // out.
  platform::GridClear(grid_);
  return LoadPaySheet(yearText_, std::to_string(month_), SelectedSetName());
}

// The period comes from the arguments and yearText_ and month_ stay as they are, so a sheet loaded
// from another month is still saved under the session's own period.
std::vector<PayrollMessage> PayrollSession::LoadPaySheet(const std::string& year, const std::string& month,
                                                         const std::string& set) {
  if (setRow_ < 1) return {{kNoSetChosen, 0}};
  std::string error;
  std::optional<PayrollMonth> stored;
  if (!FindPayrollMonth(state_.place, {year, month, set}, stored, &error)) return {{error, kErrorIcon}};
  PaySheetLayout layout;
  if (stored) {
    layout = LayoutOfMonth(*stored);
  } else {
    // A set that is not in the table lays out an empty sheet.
    std::optional<PayrollSet> design;
    if (!FindPayrollSet(state_.place, set, design, &error)) return {{error, kErrorIcon}};
    layout = LayoutOfSet(design.value_or(PayrollSet{}));
  }
  LayPaySheet(grid_, layout, stored ? &stored->data : nullptr);
  // Taken from the layout used, not from the set, and set before the recompute that depends on it.
  sheetEarningCount_ = layout.EarningCount();
  // A stored month's 合计 are summed again to the cent on its own items: months
  // saved before kept sums that could be a cent or more off.
  if (stored) RecomputePaySheet(grid_, sheetEarningCount_);
  ProtectPaySheet(grid_);
  return {};
}

std::string PayrollSession::SheetTitle() const { return yearText_ + "年" + std::to_string(month_) + "月份工资表"; }

// The problem reported is the first one in the row from the left, which need not be the cell just
// edited.
std::optional<PayrollMessage> PayrollSession::CellChanged(int row) {
  const PayAmountProblem problem = RecomputePayrollRow(grid_, row, sheetEarningCount_);
  if (!problem) return std::nullopt;
  return PayrollMessage{PayAmountMessage(grid_, problem), kErrorIcon};
}

PayrollSession::TypedCell PayrollSession::CellTyped(int row, int column, const std::string& text) {
  const bool valueCell = IsEmployeeRow(grid_, row) && column >= 1 && column <= platform::GridColumnCount(grid_) - 2;
  // The cell is written before CellChanged, which reads the row back from the grid.
  platform::GridSetCell(grid_, row, column, valueCell ? TypedPayCellText(text) : text);
  TypedCell typed{false, CellChanged(row)};
  core::Money amount;
  // The typed cell's own fault replaces the row's first one: if column 1 is already refused and
  // "0.001" is typed in column 3, the message names column 3.
  if (const core::StoredAmountFault fault = core::ReadStoredAmount(text, amount);
      valueCell && fault != core::StoredAmountFault::kNone)
    typed = {true, PayrollMessage{PayAmountMessage(grid_, {row, column, text, fault}), kErrorIcon}};
  return typed;
}

std::string PayrollSession::SaveQuestion() const {
  return "将要保存" + yearText_ + "年" + std::to_string(month_) +
         "的工资，如果该月工资存在，将被覆盖,凭证会同步修改，继续操作请按确认。";
}

PayrollSaveResult PayrollSession::Save(int today) {
  return SavePayrollMonth(state_.place, PayrollSaveRequest{yearText_, month_, setRow_, &grid_, sheetEarningCount_,
                                                           state_.operatorName, today});
}

// Gives nothing on the title rows and the 累计 row, which cannot be deleted.
std::optional<std::string> PayrollSession::EmployeeToDelete() const {
  const int row = platform::GridCurrentRow(grid_);
  if (!IsEmployeeRow(grid_, row)) return std::nullopt;
  return platform::GridGetCell(grid_, row, 0);
}

std::string PayrollSession::DeleteQuestion(const std::string& name) {
  return "将要删除" + name + "本月帐户，继续操作吗？";
}

void PayrollSession::DeleteCurrentEmployee() {
  // The current row is read again here, so it must not move between the question and the deletion.
  const int row = platform::GridCurrentRow(grid_);
  if (!IsEmployeeRow(grid_, row)) return;
  platform::GridDeleteRow(grid_, row);
  SumPaySheetColumns(grid_);
}

void PayrollSession::ClearPayrollCells() {
  const int R = platform::GridRowCount(grid_), C = platform::GridColumnCount(grid_);
  // The 累计 row is emptied too: its sums wait for the next edit.
  grid_.model().setFollowEdits(false);
  // Starting at row 2 and column 1 keeps the item names and the employee names.
  for (int r = kHeaderRows; r < R; ++r)
    for (int c = 1; c < C; ++c) platform::GridSetCell(grid_, r, c, "");
  grid_.model().setFollowEdits(true);
}

void PayrollSession::InsertEmployee(const std::string& name) {
  const int R = platform::GridRowCount(grid_), C = platform::GridColumnCount(grid_);
  if (R < kHeaderRows + 1) return;  // no sheet laid out
  // The new row takes the place of the 累计 row, which moves down: with R = 5 the employee lands in
  // row 4 and 累计 in row 5.
  platform::GridInsertRow(grid_, name, R - 1);
  // ProtectPaySheet ran before this row existed, so its 合计 cell is locked here.
  platform::GridRangeReadOnly(grid_, R - 1, C - 1, R - 1, C - 1, true);
  SumPaySheetColumns(grid_);
}

PaySheetHeadings PayrollSession::PrintHeadings() const {
  return {state_.registeredUnitName + "工资表", "时间：" + yearText_ + "年" + std::to_string(month_) + "月",
          "帐套：" + SelectedSetName()};
}

}  // namespace payroll
