#pragma once
// The travel windows' message box: the travel kit's box over the window, or
// the form runtime's when no kit runs.
#include <string>

namespace platform::forms {
class Form;
}

namespace documents {

// `buttons` 0: 确认 alone; 1: 确认 and 取消. True when answered with 确认
// (closing the box with Esc or its close button is 取消).
bool SayInTravelWindow(platform::forms::Form& form, const std::string& text, int buttons = 0, int icon = 0);

}  // namespace documents
