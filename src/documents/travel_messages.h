#pragma once
// The message boxes of the module's windows: the box of the window's kit group over the
// window (the documents group's for 财务单据, the travel group's for the travel windows), or
// the form runtime's when no kit runs.
#include <string>

#include "core/program_lifetime.h"

namespace platform::forms {
class Form;
}

namespace documents {

// `buttons` 0: 确认 alone; 1: 确认 and 取消. The kit's result code (0 确认, 1 取消; closing
// the box with Esc or its close button is 取消). The title is "提示：".
int SayInGroupBox(platform::forms::Form& form, core::KitGroup group, const std::string& text, int buttons = 0,
                  int icon = 0);

// The travel group's box; true when answered with 确认.
bool SayInTravelWindow(platform::forms::Form& form, const std::string& text, int buttons = 0, int icon = 0);

}  // namespace documents
