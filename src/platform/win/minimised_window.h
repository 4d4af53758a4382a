#pragma once
// Bringing a minimised window back. Without a window manager a minimised window
// is off the screen (the window layer hides it, and nobody keeps an icon of it)
// until the program itself brings it back.
#include <Qt>

class QWidget;

namespace platform::win {

// Takes the window out of its minimised state, back to the state it had before
// (maximised or not); it shows when it is shown next. Nothing for a window
// that is not minimised.
void LeaveMinimised(QWidget* window);

// Puts the window back into `former` (the state it had before it went down, maximised or not):
// out of minimised, and maximised again where the way down or back lost it.
void LeaveMinimised(QWidget* window, Qt::WindowStates former);

// Qt asks the window manager to map a window minimised (ICCCM WM_HINTS initial state Iconic)
// once it minimised the window itself, and goes on asking so after the window manager brought
// it back: hidden and shown again (the main window after a sign-in) it would come back
// minimised. For a window that is not minimised the hints say Normal again; nothing else.
void StartNormalWhenShown(QWidget* window);

}  // namespace platform::win
