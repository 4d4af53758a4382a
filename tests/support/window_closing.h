#pragma once
// Leaving a window as a user does without a window manager: Esc, or the close
// button on the window's caption. Every test that looks for "the close button"
// of a window finds it here, whoever draws the caption: the form layer's own
// title bar, or the kit's drawn caption over a kit host window.
class QWidget;

namespace testsupport {

// Whether the window's caption shows a close button.
bool HasCloseButton(QWidget* window);
// Clicks that button, then lets the close run; false when the window shows none.
bool ClickCloseButton(QWidget* window);
// Esc typed into the window (to its focused widget, or to the window itself),
// then the events it posted run.
void PressEscape(QWidget* window);

}  // namespace testsupport
