#pragma once
// Messages of the card windows: the personnel kit's box owned by the window
// (a plain box when no kit runs).
#include <string>

namespace platform::forms {
class Form;
}

namespace personnel::editing {

// The code of the pressed button (uikit::MessageBoxCode: 确认 0, 取消 1, ...).
int SayInCardWindow(platform::forms::Form& form, const std::string& text, int buttonSet = 0, int icon = 0);

}  // namespace personnel::editing
