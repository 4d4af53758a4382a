#pragma once
// A walk through a window by the Tab key, read as a user reads it: which control shows the
// keyboard after each press. The controls a hand should reach are the window's enabled
// widgets that take Tab (a widget with inner parts counts once, a group of radio buttons
// once) and the buttons, lists, edit boxes and ticks the UI kit draws on it.
#include <functional>
#include <string>
#include <vector>

#include "program/x_session.h"

namespace platform::forms {
class Form;
}

namespace e2e {

// A control the keyboard can stand on: a widget or a kit-drawn control, and its name for a
// person. A stop without a control is the window itself or nothing at all.
struct TabStop {
  const void* control = nullptr;
  std::string name;
  bool operator==(const TabStop& other) const { return control == other.control && name == other.name; }
};

// The controls of the window a hand reaches by the keyboard, in no particular order.
std::vector<TabStop> KeyboardControls(const platform::forms::Form& form);

// The control that has the keyboard now in the window, one of `controls` where it is one.
TabStop FocusStop(const platform::forms::Form& form, const std::vector<TabStop>& controls);

struct TabWalk {
  std::vector<std::string> stops;   // the stops in the order the keys reached them
  std::vector<std::string> missed;  // the controls never reached
  std::string repeated;             // a control reached again before the walk came back to the first
  std::string stuck;                // a grid or box Tab (Ctrl+Tab for one that takes figures) did not leave
  std::string lost;                 // where the keyboard went when it left the controls
  bool cameBack = false;            // the keys came back to the first control
};

// Tab pressed from where the keyboard is until it comes back to the first control it stood
// on, or for a few presses more than there are controls. A grid that takes figures in turn
// and a memo box keep Tab for themselves: Ctrl+Tab leaves them. `settle` lets the program
// take in each press.
TabWalk WalkByTab(XSession& x, const platform::forms::Form& form, const std::function<void()>& settle);

// The walk's faults for a person, one sentence each; empty when the walk is sound.
std::vector<std::string> TabWalkFaults(const TabWalk& walk);

}  // namespace e2e
