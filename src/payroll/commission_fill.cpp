/*
 * Writes one pay sheet column for all employee rows, either from a fixed amount or from a function
 * of the employee's name. Both fills check the column before the first write, so a refusal leaves
 * the sheet unchanged. After each written row they call `rowChanged`, which lets the caller keep
 * values derived from that row in step.
 */
#include "payroll/commission_fill.h"

#include "core/stored_amount.h"

namespace payroll {

// The position in this list is the FillMode value, so the order must follow the enum. The
// commission stands last so that leaving it out shifts no other mode.
std::vector<std::string> FillModeItems(bool offerCommission) {
  std::vector<std::string> items{"全额填列", "同步增加", "同步减少"};
  if (offerCommission) items.push_back("计算提成");
  return items;
}

// With 8 columns, 1 to 6 are item columns; 0 holds the names and 7 is 合计.
bool IsItemColumn(const platform::grid::GridModel& sheet, int column) {
  return column >= 1 && column <= sheet.columnCount() - 2;
}

bool FillPaySheetColumnBy(platform::grid::GridModel& sheet, int column,
                          const std::function<std::string(const std::string& name)>& value,
                          const std::function<void(int row)>& rowChanged) {
  if (!IsItemColumn(sheet, column)) return false;
  // A sheet of 10 rows is filled from row 2 to row 8. With fewer than 4 rows nothing is written
  // and the result is still true.
  for (int r = 2; r <= sheet.rowCount() - 2; ++r) {
    sheet.setText(r, column, value(sheet.text(r, 0)));
    if (rowChanged) rowChanged(r);
  }
  return true;
}

bool FillPaySheetColumn(platform::grid::GridModel& sheet, int mode, int column,
                        const std::optional<core::Money>& amount, const std::function<void(int row)>& rowChanged) {
  if (mode != kFillWhole && mode != kFillAdd && mode != kFillSubtract) return false;
  if (!IsItemColumn(sheet, column)) return false;
  // Without an amount, modes 1 and 2 work with a step of 0.
  const core::Money step = amount.value_or(core::Money());
  for (int r = 2; r <= sheet.rowCount() - 2; ++r) {
    std::string text;
    if (mode == kFillWhole) {
      if (amount) text = amount->ToText();
    } else {
      core::Money held;
      // Skips both the write and `rowChanged`, so the unreadable text stays in the cell.
      if (core::ReadStoredAmount(sheet.text(r, column), held) != core::StoredAmountFault::kNone) continue;
      text = (mode == kFillSubtract ? held - step : held + step).ToText();
    }
    sheet.setText(r, column, text);
    if (rowChanged) rowChanged(r);
  }
  return true;
}

}  // namespace payroll
