#pragma once
// What every personnel window shares: its messages in the personnel kit's
// message box (title "提示："), and the modal opening of a design window that
// Esc closes.
#include <memory>
#include <string>

namespace platform::forms {
class Form;
}

namespace personnel {

// The kit's message box owned by `form`; the pressed button's code.
int ShowPersonnelMessage(const platform::forms::Form& form, const std::string& text, int buttons = 0, int icon = 0);

// Opens the new form modally over `owner` (none: without owner); `keep` lives
// until the form is gone. The form is deleted when it cannot be opened.
void OpenPersonnelDialog(platform::forms::Form* form, platform::forms::Form* owner, std::shared_ptr<void> keep = {});

}  // namespace personnel
