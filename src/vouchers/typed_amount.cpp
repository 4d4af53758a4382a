/*
 * Reads the amount typed into a grid cell and words the refusals, keeping blank text, which is
 * zero, apart from unreadable text, which gives no value.
 */
#include "typed_amount.h"

#include "core/stored_amount.h"
#include "platform/grid/grid_control.h"

namespace vouchers {

std::optional<core::Money> TypedAmount(const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return core::Money{};
  return core::Money::Parse(text);
}

std::string UnreadableAmountMessage(const std::string& text) { return "“" + text + "”不是有效的金额，请改正"; }

std::string RefusedCellMessage(int line, const std::string& column, const std::string& text) {
  const std::string cell = "第" + std::to_string(line) + "行" + column + "“" + text + "”";
  core::Money amount;
  // The text was refused already; it is read again to choose the wording, so an amount that is
  // merely too large is not blamed on its decimals.
  if (core::ReadStoredAmount(text, amount) == core::StoredAmountFault::kBeyondLargest)
    return cell + core::BeyondLargestStoredAmount() + "，请改正";
  return cell + "不是有效的金额（" + core::kAtMostTwoDecimals + "），请改正";
}

void ReopenForCorrection(platform::grid::GridControl* grid, int row, int column, const std::string& text) {
  if (grid) grid->reopenForCorrection(row, column, text);
}

}  // namespace vouchers
