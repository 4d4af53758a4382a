// The family of a waiting window, step by step, by orders of events the window managers send
// (xfwm4 and openbox among them), without a window server: each order gives the actions the
// program takes and where the family ends.
#include "platform/win/family_steps.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::win::family::Action;
using platform::win::family::Do;
using platform::win::family::Event;
using platform::win::family::Kind;
using platform::win::family::Next;
using platform::win::family::Phase;
using platform::win::family::State;
using platform::win::family::Step;
using platform::win::family::WindowId;

constexpr WindowId kMain = 1, kWaiting = 2, kRoster = 3;

Event Unmapped(WindowId window, std::vector<WindowId> others = {}, bool shown = true) {
  Event event{Kind::Unmapped, window};
  event.others = std::move(others);
  event.shown = shown;
  return event;
}
Event Mapped(WindowId window) { return {Kind::Mapped, window}; }
Event KeyboardTo(WindowId window) {
  Event event{Kind::KeyboardMoved, window};
  event.blocked = window != kWaiting;
  return event;
}
Event EventsRead() { return {Kind::EventsRead}; }
Event MinimisedByItsButton(std::vector<WindowId> others) {
  Event event{Kind::WaitingMinimised, kWaiting};
  event.others = std::move(others);
  return event;
}
Event Restored(WindowId window, bool waitingMinimised) {
  Event event{Kind::OtherRestored, window};
  event.waitingMinimised = waitingMinimised;
  return event;
}

struct Order {
  const char* name;
  bool managed;
  std::vector<Event> events;
  std::vector<Action> actions;
  Phase end;
};

std::string Describe(const std::vector<Action>& actions) {
  static const char* const names[] = {"TakeDown", "BringAllBack", "RaiseOnTop", "AwaitEvents", "KeepState"};
  std::string text;
  for (const Action& action : actions) {
    text += std::string(names[int(action.what)]) + "(" + std::to_string(action.window) + ";";
    for (WindowId window : action.windows) text += " " + std::to_string(window);
    text += ") ";
  }
  return text;
}

// The orders: the family is the main window and the waiting window (2), with 花名册 (3) where a
// row needs a third.
const std::vector<Order>& Orders() {
  // Down after xfwm4's task-bar minimise.
  const std::vector<Event> xfwm4Minimise{KeyboardTo(kMain), Unmapped(kWaiting, {kMain}), EventsRead(), Unmapped(kMain)};
  const auto then = [](std::vector<Event> first, const std::vector<Event>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  static const std::vector<Order> orders{
      {"xfwm4's task-bar minimise: the keyboard handed on before the window goes",
       true,
       xfwm4Minimise,
       {{Do::AwaitEvents, kMain, {}}, {Do::TakeDown, 0, {kMain}}},
       Phase::Down},
      {"openbox's task-bar minimise: the window goes, then the keyboard moves",
       true,
       {Unmapped(kWaiting, {kMain}), KeyboardTo(kMain), Unmapped(kMain)},
       {{Do::TakeDown, 0, {kMain}}},
       Phase::Down},
      {"the drawn minimise takes the others down before the window goes",
       true,
       {MinimisedByItsButton({kRoster, kMain}), Unmapped(kWaiting, {}, false), Unmapped(kRoster), Unmapped(kMain)},
       {{Do::TakeDown, 0, {kRoster, kMain}}},
       Phase::Down},
      {"a map before its unmap on the way down brings nothing back",
       true,
       {Unmapped(kWaiting, {kMain}), Mapped(kMain), Unmapped(kMain)},
       {{Do::TakeDown, 0, {kMain}}},
       Phase::Down},
      {"the main window's task-bar entry while it waits brings the waiting one to the front",
       true,
       {KeyboardTo(kMain), EventsRead()},
       {{Do::AwaitEvents, kMain, {}}, {Do::BringAllBack, kMain, {}}},
       Phase::Up},
      {"Alt+Tab to the main window and back before the events are read brings nothing",
       true,
       {KeyboardTo(kMain), KeyboardTo(kWaiting), EventsRead()},
       {{Do::AwaitEvents, kMain, {}}},
       Phase::Up},
      {"a focus before its map: the main window's entry after the minimise brings all back once",
       true,
       then(xfwm4Minimise, {KeyboardTo(kMain), Mapped(kMain), Mapped(kWaiting), KeyboardTo(kWaiting), EventsRead()}),
       {{Do::AwaitEvents, kMain, {}}, {Do::TakeDown, 0, {kMain}}, {Do::BringAllBack, kMain, {kMain}}},
       Phase::Up},
      {"the waiting window's own entry after the minimise: the others follow, the waiting one stays on top",
       true,
       then(xfwm4Minimise, {Mapped(kWaiting), Mapped(kMain)}),
       {{Do::AwaitEvents, kMain, {}},
        {Do::TakeDown, 0, {kMain}},
        {Do::BringAllBack, 0, {kMain}},
        {Do::RaiseOnTop, 0, {}}},
       Phase::Up},
      {"花名册's entry: it comes back above the main window, raised again as the main window maps",
       true,
       {MinimisedByItsButton({kRoster, kMain}), Unmapped(kWaiting, {}, false), Unmapped(kRoster), Unmapped(kMain),
        Mapped(kRoster), Mapped(kMain), Mapped(kWaiting)},
       {{Do::TakeDown, 0, {kRoster, kMain}},
        {Do::BringAllBack, kRoster, {kRoster, kMain}},
        {Do::RaiseOnTop, kRoster, {}}},
       Phase::Up},
      {"a window minimised before the wait restored from the task bar while the family is down",
       true,
       then(xfwm4Minimise, {Restored(kRoster, true)}),
       {{Do::AwaitEvents, kMain, {}}, {Do::TakeDown, 0, {kMain}}, {Do::BringAllBack, kRoster, {kMain}}},
       Phase::Up},
      {"a press on the blocked main window, and the manager's close of it",
       true,
       {{Kind::UserInput, kMain}, {Kind::CloseRequested, kMain}},
       {{Do::BringAllBack, kMain, {}}, {Do::BringAllBack, 0, {}}},
       Phase::Up},
      {"without a window manager a minimise takes nothing down",
       false,
       {MinimisedByItsButton({kMain}), Unmapped(kWaiting, {kMain}), KeyboardTo(kMain), EventsRead()},
       {{Do::AwaitEvents, kMain, {}}},
       Phase::Up},
      {"the waiting window maximised or restored on the screen keeps that state, not while it is off",
       true,
       {{Kind::WaitingStateChanged, kWaiting}, Unmapped(kWaiting, {}), {Kind::WaitingStateChanged, kWaiting}},
       {{Do::KeepState, kWaiting, {}}, {Do::TakeDown, 0, {}}},
       Phase::Down},
  };
  return orders;
}

TEST(FamilySteps, EachOrderOfEventsEndsWhereTheUserLeftTheFamily) {
  for (const Order& order : Orders()) {
    SCOPED_TRACE(order.name);
    State state;
    state.managed = order.managed;
    state.waiting = kWaiting;
    std::vector<Action> actions;
    for (const Event& event : order.events) {
      Step step = Next(state, event);
      state = std::move(step.state);
      actions.insert(actions.end(), step.actions.begin(), step.actions.end());
    }
    EXPECT_EQ(Describe(actions), Describe(order.actions));
    EXPECT_EQ(int(state.phase), int(order.end));
  }
}

}  // namespace
