#pragma once
// The message box's icon strip: five 40 x 40 cells side by side (cross,
// exclamation mark, question mark, information, tick), as PNG bytes.
#include <cstdint>
#include <vector>

namespace uikit {

const std::vector<std::uint8_t>& MessageBoxIconSpritePng();
// x of the cell of an icon type (16, 48, 32, 64, 128; any other non-zero as 16).
int MessageBoxIconCellX(int iconType);

}  // namespace uikit
