#pragma once
// A walk of a window by Tab and Shift+Tab as a hand does it (real keys through XTEST), for
// any window test: which control has the keyboard at each stop, whether its focus shows,
// and whether every control a user works is reached once before the walk comes round.
//
//   std::string fault = e2e::CheckTabWalk(x, form.Window(), "数据备份与恢复");
//   EXPECT_EQ(fault, "");
//
// The window must be shown and have the keyboard. A grid that takes typed figures counts
// as one stop however many cells Tab visits inside it (a walk gives up after 400 keys).
#include <QRect>
#include <string>
#include <vector>

class QWidget;

namespace e2e {

class XSession;

// Where the keyboard is in a window: one of its widgets (a grid holding its cell editor
// counts as the grid) or a control the kit draws on it.
// A widget laid over a drawn control (the editor a drawn box is typed in) stands for it.
struct TabStop {
  const QWidget* widget = nullptr;  // the widget, or the one standing for a drawn control
  int drawnId = 0;                  // the kit control's id, 0 for a widget
  std::string name;                 // for messages: the control's name, kind and place
  QRect place;                      // in the window's coordinates
  bool focusShown = false;          // the window has the keyboard and the stop shows its focus
  bool operator==(const TabStop& other) const {
    return drawnId != 0 || other.drawnId != 0 ? drawnId == other.drawnId : widget == other.widget;
  }
};

// The controls of `window` a user works with the keyboard: its shown, enabled widgets
// that take the keyboard by Tab (of a group of radio buttons the chosen one), and the
// kit's buttons, image buttons, lists, text boxes, check boxes and tab strips drawn on it,
// shown and enabled.
std::vector<TabStop> ControlsTabShouldReach(const QWidget* window);

// The stop that has the keyboard in `window` now; an empty name when none.
TabStop KeyboardStop(const XSession& x, const QWidget* window);

// Presses Tab (Shift+Tab when `backwards`) until the keyboard has moved on `stops` times
// from one control to another (cells of one grid are one stop), or 400 presses went by;
// the stops in the order met.
std::vector<TabStop> WalkTab(XSession& x, const QWidget* window, int stops, bool backwards);

// A whole walk from the control that has the keyboard: Tab visits every control of
// ControlsTabShouldReach once, each showing its focus, and comes back to the first;
// Shift+Tab walks the same stops backwards. "" when so, else what went wrong, naming
// `windowName` and the controls.
std::string CheckTabWalk(XSession& x, QWidget* window, const std::string& windowName);

}  // namespace e2e
