#include "payroll/commission_fill.h"

#include "platform/text/number_text.h"

namespace payroll {

std::vector<std::string> FillModeItems(bool offerCommission) {
  std::vector<std::string> items{"全额填列", "同步增加", "同步减少"};
  if (offerCommission) items.push_back("计算提成");
  return items;
}

bool IsItemColumn(const platform::grid::GridModel& sheet, int column) {
  return column >= 1 && column <= sheet.columnCount() - 2;
}

bool FillPaySheetColumnBy(platform::grid::GridModel& sheet, int column,
                          const std::function<std::string(const std::string& name)>& value,
                          const std::function<void(int row)>& rowChanged) {
  if (!IsItemColumn(sheet, column)) return false;
  for (int r = 2; r <= sheet.rowCount() - 2; ++r) {
    sheet.setText(r, column, value(sheet.text(r, 0)));
    if (rowChanged) rowChanged(r);
  }
  return true;
}

bool FillPaySheetColumn(platform::grid::GridModel& sheet, int mode, int column, const std::string& amount,
                        const std::function<void(int row)>& rowChanged) {
  if (mode != kFillWhole && mode != kFillAdd && mode != kFillSubtract) return false;
  if (!IsItemColumn(sheet, column)) return false;
  const double step = mode == kFillSubtract ? -platform::ToNumber(amount) : platform::ToNumber(amount);
  for (int r = 2; r <= sheet.rowCount() - 2; ++r) {
    const std::string text =
        mode == kFillWhole ? amount : platform::ToText(platform::AddExactly(sheet.number(r, column), step));
    sheet.setText(r, column, text);
    if (rowChanged) rowChanged(r);
  }
  return true;
}

}  // namespace payroll
