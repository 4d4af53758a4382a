#pragma once
// Leaving a window as a user does without a window manager: Esc, the close
// button on the window's caption, or its minimise button. Every test that looks
// for "the close button" of a window finds it here, whoever draws the caption:
// the form layer's own title bar, or the kit's drawn caption over a kit host window.
class QWidget;
namespace uikit {
class DuiCaptionButton;
}

namespace testsupport {

// Whether the window's caption shows a close button.
bool HasCloseButton(QWidget* window);
// Clicks that button, then lets the close run; false when the window shows none.
bool ClickCloseButton(QWidget* window);
// Clicks the minimise button the kit draws on the window's caption, then lets the
// minimising run; false when the window shows none.
bool ClickMinimiseButton(QWidget* window);
// The caption button of that style (uikit::CaptionClose, CaptionMaximize, CaptionMinimize)
// the kit draws on the window's caption, for a click at its drawn place; null when none.
const uikit::DuiCaptionButton* KitCaptionButtonOf(QWidget* window, int style);
// Esc typed into the window (to its focused widget, or to the window itself),
// then the events it posted run.
void PressEscape(QWidget* window);

}  // namespace testsupport
