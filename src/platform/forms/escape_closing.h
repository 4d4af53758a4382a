#pragma once
// Esc leaves every form's window as its close button does: an Esc that no control takes
// for itself (a grid cell's editor, an open list, a handler that sets `handled`) reaches
// the window, which closes after asking its QueryClose (typed work asks first). The rule
// holds for framed windows and for the kit's drawn ones alike; a window opts out here.

namespace platform::forms {

class Form;

// Esc no longer closes `form`: for the main window, the sign-in, a busy notice, and windows
// that never drop the work typed so far (the voucher window, 财务单据); their close button
// still closes them.
void KeepEscape(Form& form);

}  // namespace platform::forms
