#pragma once
// The order in which the window manager stacks the program's windows, for choosing the one the
// user sees on top.
#include <vector>

class QWidget;

namespace platform::win {

// The windows sorted as the window manager stacks them, lowest first (EWMH
// _NET_CLIENT_LIST_STACKING); left as given without a window manager or where it says nothing.
void SortByStacking(std::vector<QWidget*>& windows);

}  // namespace platform::win
