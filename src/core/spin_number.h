#pragma once
// The mouse-wheel step of the number boxes (year, month, day) of the ledger windows.
#include <string>
#include <string_view>

namespace core {

// The box text after one wheel step: a text that is not a number above zero
// first becomes "1"; then the step is added; with a maximum other than 0 a
// result at or above it becomes the maximum. There is no lower bound after the
// step ("1" stepped by -1 gives "0").
std::string SpinNumberText(std::string_view text, double step, int maximum = 0);

}  // namespace core
