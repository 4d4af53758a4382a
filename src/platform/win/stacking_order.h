#pragma once
// The order in which the window manager stacks the program's windows, for choosing the one the
// user sees on top.
#include <vector>

class QWidget;

namespace platform::win {

// The windows sorted as the X server stacks them on the screen, lowest first (each by the
// frame a window manager put it in); left as given off X.
void SortByStacking(std::vector<QWidget*>& windows);

}  // namespace platform::win
