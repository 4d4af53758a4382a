#pragma once
// Typing into the voucher window's grid as a user does.
#include <string>

namespace platform::forms {
class Form;
}

namespace e2e {

// Enter on the row's 总账科目 cell, the shortcut typed into the follow box,
// Enter twice: the first account the shortcut finds is picked.
void PickAccountByShortcut(platform::forms::Form& form, int row, const std::string& shortcut);

}  // namespace e2e
