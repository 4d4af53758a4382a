#pragma once
// Leaving a window by what the program itself answers: Esc, or the close or minimise
// button the program draws on the window's caption (with or without a window manager).
// The clicks here are Qt events sent to the drawn place, for offscreen tests; a window
// test that clicks for real finds the place here (MinimiseButtonPlace,
// DrawnCaptionButton) and clicks it through the X server. Every test that looks
// for "the close button" of a window finds it here, whoever draws the caption:
// the form layer's own title bar, or the kit's drawn caption over a kit host window.
#include <QPoint>
#include <optional>
#include <string>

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
// The middle of that minimise button in the window's own coordinates, for a real click
// on the screen; nothing when the window shows none.
std::optional<QPoint> MinimiseButtonPlace(QWidget* window);
// The button of that style (uikit::CaptionClose, CaptionMinimize, ...) the kit draws on the
// window's caption, for a click at its drawn place; null when the kit draws none there.
const uikit::DuiCaptionButton* DrawnCaptionButton(QWidget* window, int style);
// The middle of the push button with that caption the kit draws on the window (a message
// box's 否) in the window's own coordinates, for a real click; nothing when none shows.
std::optional<QPoint> DrawnButtonPlace(QWidget* window, const std::string& caption);
// Esc typed into the window (to its focused widget, or to the window itself),
// then the events it posted run.
void PressEscape(QWidget* window);

}  // namespace testsupport
