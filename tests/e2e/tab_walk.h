#pragma once
// A walk of a window by Tab as a hand does it (real keys through XTEST), read as a user reads
// it: which control has the keyboard after each press. The controls a hand should reach are
// the window's shown, enabled widgets that take Tab (a widget with inner parts counts once, a
// group of radio buttons once) and the buttons, image buttons, lists, edit boxes and ticks
// the UI kit draws on it. A grid one types into and a memo box keep Tab for their cells and
// lines: Ctrl+Tab leaves them; a date box's sections are stepped through before it is left.
//
//   EXPECT_EQ(e2e::CheckTabWalk(x, form.Window(), "数据备份与恢复"), "");
//
// The window must be shown and have the keyboard.
#include <string>

#include "program/x_session.h"

class QWidget;

namespace e2e {

// Tab from the control that has the keyboard visits every control once and comes back to
// it. "" when so, else what went wrong, naming `windowName` and the controls: those never
// reached, one Tab could not leave, where the keyboard went, and the stops met.
std::string CheckTabWalk(XSession& x, QWidget* window, const std::string& windowName);

}  // namespace e2e
