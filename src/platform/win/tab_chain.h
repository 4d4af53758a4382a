#pragma once
// Tab and Shift+Tab over a whole window: its widgets and the controls drawn on it
// (the kit's buttons, lists and text boxes on a form) in one chain, in reading order
// (top to bottom, a line left to right), each stop visited once, wrapping round.
#include <QRect>
#include <functional>
#include <vector>

#include "platform/win/win.h"

class QWidget;

namespace platform::win {

// A control a window draws itself that takes the keyboard.
struct DrawnTabStop {
  int id = 0;
  QRect place;  // in the window's coordinates
};

// What a window that draws controls tells the chain about them.
struct DrawnTabStops {
  // The drawn controls that take the keyboard now (enabled, shown).
  std::function<std::vector<DrawnTabStop>()> stops;
  // The drawn control that has the keyboard, 0 none; asked only while the window's own
  // widget has the focus.
  std::function<int()> focused;
  // Gives the drawn control the keyboard and draws its focus mark.
  std::function<void(int id)> focus;
};

// The drawn controls of `window`; an empty `stops` takes them away.
void SetDrawnTabStops(HWND window, DrawnTabStops stops);

// Marks a top-level widget whose Tab walks this chain (a form's window).
void WalkTabAsOneChain(QWidget* window);
// Whether Tab in this window walks the chain (its drawn controls do not walk Tab alone).
bool WalksTabAsOneChain(HWND window);

// Moves the keyboard from where it is in `window` to the next stop (the previous one when
// `forward` is false); false when the window has no stop to go to.
bool MoveTabFocus(QWidget* window, bool forward);

}  // namespace platform::win
