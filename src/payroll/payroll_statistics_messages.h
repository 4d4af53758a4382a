#pragma once
// The payroll windows' message box: the payroll kit's box over the window, or
// the form runtime's when no kit runs.
#include <string>

namespace platform::forms {
class Form;
}

namespace payroll {

// `buttons` 0: 确认; 1: 确认 and 取消. The code of the button pressed (0 确认,
// 1 取消, also for a box closed with Esc or its close button).
int SayInPayrollWindow(platform::forms::Form& form, const std::string& text, int buttons = 0,
                       const std::string& title = "提示：", int icon = 0);

}  // namespace payroll
