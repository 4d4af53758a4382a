#pragma once
// Leaving a window as a user does without a window manager: Esc, or the close
// button on the window's caption. Every test that looks for "the close button"
// of a window finds it here, whoever draws the caption.
class QAbstractButton;
class QWidget;

namespace testsupport {

// The close button of the window's caption; null when it shows none.
QAbstractButton* CloseButtonOf(QWidget* window);
// Clicks that button; false when the window shows none.
bool ClickCloseButton(QWidget* window);
// Esc typed into the window: to its focused widget, or to the window itself.
void PressEscape(QWidget* window);

}  // namespace testsupport
