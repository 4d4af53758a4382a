#include "typed_amount.h"

#include <QPointer>
#include <QTimer>
#include <cmath>

#include "platform/grid/grid_control.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace vouchers {

std::optional<core::Money> TypedAmount(const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return core::Money{};
  return core::Money::Parse(text);
}

std::string UnreadableAmountMessage(const std::string& text) { return "“" + text + "”不是有效的金额，请改正"; }

std::optional<core::Money> TypedFenAmount(const std::string& text) {
  const std::optional<core::Money> amount = core::ParseFenAmount(text);
  if (!amount || !core::FitsStoredAmount(*amount)) return std::nullopt;
  return amount;
}

std::string RefusedCellMessage(int line, const std::string& column, const std::string& text) {
  const std::string cell = "第" + std::to_string(line) + "行" + column + "“" + text + "”";
  double value = 0;
  if (platform::ParseDecimal(platform::Trim(text), -1e300, 1e300, value) &&
      std::fabs(value) > core::kLargestStoredAmount.ToDouble())
    return cell + "超出金额范围（最大" + core::GroupedCentsText(core::kLargestStoredAmount) + "），请改正";
  return cell + "不是有效的金额（最多两位小数），请改正";
}

void ReopenForCorrection(platform::grid::GridControl* grid, int row, int column, const std::string& text) {
  QPointer<platform::grid::GridControl> target(grid);
  QTimer::singleShot(0, grid, [target, row, column, text] {
    if (!target || target->isEditing() || !target->model().isValid(row, column)) return;
    target->model().setCurrent(row, column);
    target->setFocus(Qt::OtherFocusReason);
    target->beginEdit(QString::fromStdString(text));
  });
}

}  // namespace vouchers
