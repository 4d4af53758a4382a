#pragma once
// The busy popup: a small window a long operation shows while it works. The
// operation marks itself running by a non-zero interval of a timer control on
// its own form; the popup looks every 500 ms and closes itself once that
// interval is back to 0.
#include <string>

namespace platform::forms {
class Form;
}

namespace core {

inline constexpr const char* kBusyWindowName = "忙碌提示";

// Shows the popup owned by `owner` and returns at once. A second call while
// the popup shows only changes what it watches.
void ShowBusyWindow(platform::forms::Form* watched, const std::string& watchedTimer, platform::forms::Form* owner);

}  // namespace core
