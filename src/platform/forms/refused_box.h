#pragma once
// A refusal that names a box: the message says why, then the keyboard stands in that box with
// its text selected, so that the next key typed replaces what was refused (not the button
// that asked, where a second Return would only ask again).
#include <functional>
#include <string>

class QWidget;

namespace platform::forms {

class Form;

// `tell` shows the message (a box that gives the keyboard back where it was as it closes);
// `box` is its window's focus while the message shows, and the keyboard goes to it after. A
// box that is gone, hidden or disabled by then is left be.
void RefuseIn(QWidget* box, const std::function<void()>& tell);
void RefuseIn(Form& form, const std::string& box, const std::function<void()>& tell);

}  // namespace platform::forms
