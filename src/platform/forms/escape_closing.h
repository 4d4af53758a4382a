#pragma once
// Esc leaving a window that has no frame of the desktop's (the kit's drawn
// windows), as its caption's close button would.
#include <functional>
#include <string>
#include <vector>

namespace platform::forms {

class Form;

// Esc typed into the window itself or into one of `controls` closes `form`, after
// the key has been dealt with (the close runs from the event loop, so a drawn
// surface never goes away under its own key handling). A control that takes Esc
// for itself (a grid cell's editor) keeps it. While `holdsTypedWork` answers true
// Esc leaves the window open: it would throw the typing away.
void CloseOnEscape(Form& form, const std::vector<std::string>& controls = {},
                   std::function<bool()> holdsTypedWork = {});

}  // namespace platform::forms
