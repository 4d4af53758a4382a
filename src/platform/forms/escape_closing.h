#pragma once
// Esc leaving a window that has no frame of the desktop's (the kit's drawn
// windows), as its caption's close button would.
#include <string>
#include <vector>

namespace platform::forms {

class Form;

// Esc typed into the window itself or into one of `controls` closes `form`, after
// the key has been dealt with (the close runs from the event loop, so a drawn
// surface never goes away under its own key handling). A control that takes Esc
// for itself (a grid cell's editor) keeps it. The close asks the form's QueryClose,
// as its close button does.
void CloseOnEscape(Form& form, const std::vector<std::string>& controls = {});

}  // namespace platform::forms
