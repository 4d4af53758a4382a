#pragma once
// Amounts typed into the voucher and allocation grids: read exactly, and a
// text that is no amount said and handed back to the user to correct instead
// of becoming 0.
#include <optional>
#include <string>

#include "core/money.h"

namespace platform::grid {
class GridControl;
}

namespace vouchers {

// The amount a cell's text holds: blank is 0; letters, more than one number or
// an amount out of range ("abc", "1e400", "99999999999999999") give none.
std::optional<core::Money> TypedAmount(const std::string& text);

// What the user is told about such a text.
std::string UnreadableAmountMessage(const std::string& text);

// What the user is told about a voucher cell whose text core::StoredAmountOf refuses,
// naming its line (from 1) and column: "第2行借方金额“0.001”不是有效的金额（最多两位
// 小数），请改正".
std::string RefusedCellMessage(int line, const std::string& column, const std::string& text);

// Opens the cell's editor again holding `text`, once the event under way is
// done (the edit that brought the text may still be closing).
void ReopenForCorrection(platform::grid::GridControl* grid, int row, int column, const std::string& text);

}  // namespace vouchers
