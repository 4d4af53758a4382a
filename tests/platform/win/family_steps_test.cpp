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

// The main window, the waiting window (科目设置's chart, 总分类账), 花名册, and 一级科目编辑: a
// window the chart owns, which waits with it.
constexpr WindowId kMain = 1, kWaiting = 2, kRoster = 3, kEditor = 4;

// The defaults describe a window going off the screen from outside, with nothing left for the
// program to take down. `others` are the family's windows to follow it: with {kMain} for the
// waiting window, the managed rows expect a TakeDown of 1. `shown` is passed false where the
// window goes after the drawn minimise has already been reported, and no second TakeDown is
// expected then.
Event Unmapped(WindowId window, std::vector<WindowId> others = {}, bool shown = true) {
  Event event = Event::Of(Kind::Unmapped, window);
  event.others = std::move(others);
  event.shown = shown;
  return event;
}
Event Mapped(WindowId window) { return Event::Of(Kind::Mapped, window); }
// `own` and `blocked` are derived from the window so that they can't disagree in a row: a move to
// 2 or 4 is the waiting side's own, a move to 1 or 3 lands in a window the wait blocks.
Event KeyboardTo(WindowId window) {
  Event event = Event::Of(Kind::KeyboardMoved, window);
  // The editor counts with the waiting window because it belongs to it. Without it here, typing in
  // the editor would be sent as a move to a blocked window, and the rows that end with the
  // keyboard in 4 would test something else.
  event.own = window == kWaiting || window == kEditor;
  event.blocked = !event.own;
  return event;
}
// The events sent with the last keyboard move read, the keyboard in `keyboard` by them.
Event EventsRead(WindowId keyboard, bool waitingMapped = true) {
  // 0 as the keyboard means that no window of the family holds it; one row uses that to have the
  // window mapped last chosen. `waitingMapped` is false only in the row where the waiting window
  // is still opening: the same keyboard move to 1 that otherwise brings all back must then bring
  // nothing.
  Event event = Event::Of(Kind::EventsRead, keyboard);
  event.waitingMapped = waitingMapped;
  return event;
}
// Comes before the unmap of the waiting window, so the others are already on their way down when
// it goes. The order of `others` matters: {kRoster, kMain} is expected back in TakeDown as 3, then
// 1.
Event MinimisedByItsButton(std::vector<WindowId> others) {
  Event event = Event::Of(Kind::WaitingMinimised, kWaiting);
  event.others = std::move(others);
  return event;
}
// The window restored is one of the others, while the flag tells of the waiting window: with it
// true and the family down, restoring 3 is expected to bring all back with 3 asked for.
Event Restored(WindowId window, bool waitingMinimised) {
  Event event = Event::Of(Kind::OtherRestored, window);
  event.waitingMinimised = waitingMinimised;
  return event;
}

// One row is a whole story: its events run from a fresh state, so no row depends on the one before
// it. `actions` holds what all its events give, in order and without gaps for events that give
// nothing.
struct Order {
  const char* name;
  // False stands for running without a window manager, where a minimise must take nothing down and
  // the family stays Up.
  bool managed;
  std::vector<Event> events;
  std::vector<Action> actions;
  Phase end;
};

// Turns actions into text so that two lists can be compared at once and a failure shows both in
// words. TakeDown with window 0 and windows {3, 1} becomes "TakeDown(0; 3 1) ", and RaiseOnTop
// with no windows becomes "RaiseOnTop(0;) ".
std::string Describe(const std::vector<Action>& actions) {
  // Indexed by the value of Do, so the names must stand in the order of its enumerators, and a new
  // enumerator needs its name here at the same place.
  static const char* const names[] = {"TakeDown",    "BringAllBack", "RaiseOnTop",
                                      "AwaitEvents", "KeepState",    "DropWayBack"};
  std::string text;
  for (const Action& action : actions) {
    text += std::string(names[int(action.what)]) + "(" + std::to_string(action.window) + ";";
    // Kept in the order given, not sorted, so a TakeDown of 3 then 1 differs from one of 1 then 3.
    for (WindowId window : action.windows) text += " " + std::to_string(window);
    text += ") ";
  }
  return text;
}

// The orders: the family is the main window and the waiting window (2), with 花名册 (3) where a
// row needs a third.
const std::vector<Order>& Orders() {
  // Down after xfwm4's task-bar minimise.
  const std::vector<Event> xfwm4Minimise{KeyboardTo(kMain), Unmapped(kWaiting, {kMain}), EventsRead(kMain),
                                         Unmapped(kMain)};
  // Takes `first` by value and extends that copy, so a shared beginning such as xfwm4Minimise
  // stays as it is for the next row.
  const auto then = [](std::vector<Event> first, const std::vector<Event>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  // In the first row the keyboard move gives AwaitEvents for 1, the unmap of 2 gives TakeDown of
  // 1, and the last two events give nothing: events read once the family is on its way down must
  // not bring it back. In the rows of the waiting window's own entry, 0 as the window of
  // BringAllBack and RaiseOnTop goes with the waiting window staying on top. The list is built on
  // the first call and lives until the program ends, so the reference returned stays valid.
  static const std::vector<Order> orders{
      {"xfwm4's task-bar minimise: the keyboard handed on before the window goes",
       true,
       xfwm4Minimise,
       {{Do::AwaitEvents, kMain, {}}, {Do::TakeDown, 0, {kMain}}},
       Phase::Down},
      {"xfwm4's task-bar minimise with the events read before the window goes: the way back that move asked is dropped",
       true,
       {KeyboardTo(kMain), EventsRead(kMain), Unmapped(kWaiting, {kMain}), Unmapped(kMain)},
       {{Do::AwaitEvents, kMain, {}},
        {Do::BringAllBack, kMain, {}},
        {Do::DropWayBack, 0, {}},
        {Do::TakeDown, 0, {kMain}}},
       Phase::Down},
      {"a way back already made when the window goes is no way back to drop",
       true,
       {KeyboardTo(kMain), EventsRead(kMain), Event::Of(Kind::BroughtBack), Unmapped(kWaiting, {kMain}),
        Unmapped(kMain)},
       {{Do::AwaitEvents, kMain, {}}, {Do::BringAllBack, kMain, {}}, {Do::TakeDown, 0, {kMain}}},
       Phase::Down},
      {"its entry clicked twice: the main window it was bringing back stays down with it, and comes with it later",
       true,
       then(xfwm4Minimise, {Mapped(kWaiting), EventsRead(kWaiting), Unmapped(kWaiting, {}), Mapped(kWaiting),
                            EventsRead(kWaiting), Mapped(kMain)}),
       {{Do::AwaitEvents, kMain, {}},
        {Do::TakeDown, 0, {kMain}},
        {Do::AwaitEvents, kWaiting, {}},
        {Do::BringAllBack, 0, {kMain}},
        {Do::DropWayBack, 0, {}},
        {Do::TakeDown, 0, {}},
        {Do::AwaitEvents, kWaiting, {}},
        {Do::BringAllBack, 0, {kMain}},
        {Do::RaiseOnTop, 0, {}}},
       Phase::Up},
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
       {KeyboardTo(kMain), EventsRead(kMain)},
       {{Do::AwaitEvents, kMain, {}}, {Do::BringAllBack, kMain, {}}},
       Phase::Up},
      {"Alt+Tab to the main window and back before the events are read brings nothing",
       true,
       {KeyboardTo(kMain), KeyboardTo(kWaiting), EventsRead(kWaiting)},
       {{Do::AwaitEvents, kMain, {}}},
       Phase::Up},
      {"a focus before its map: the main window's entry after the minimise brings all back once, it above",
       true,
       then(xfwm4Minimise, {KeyboardTo(kMain), Mapped(kMain), Mapped(kWaiting), EventsRead(kMain)}),
       {{Do::AwaitEvents, kMain, {}},
        {Do::TakeDown, 0, {kMain}},
        {Do::AwaitEvents, kMain, {}},
        {Do::BringAllBack, kMain, {kMain}}},
       Phase::Up},
      {"the manager maps the family in an order of its own: the one it gave the keyboard to is the one asked for",
       true,
       {MinimisedByItsButton({kRoster, kMain}), Unmapped(kWaiting, {}, false), Unmapped(kRoster), Unmapped(kMain),
        KeyboardTo(kMain), Mapped(kRoster), Mapped(kWaiting), Mapped(kMain), Restored(kRoster, true),
        EventsRead(kMain)},
       {{Do::TakeDown, 0, {kRoster, kMain}},
        {Do::AwaitEvents, kRoster, {}},
        {Do::BringAllBack, kMain, {kRoster, kMain}}},
       Phase::Up},
      {"the keyboard in no window of the family once the events are read: the one mapped last is asked for",
       true,
       then(xfwm4Minimise, {Mapped(kWaiting), Mapped(kMain), EventsRead(0)}),
       {{Do::AwaitEvents, kMain, {}},
        {Do::TakeDown, 0, {kMain}},
        {Do::AwaitEvents, kWaiting, {}},
        {Do::BringAllBack, kMain, {kMain}}},
       Phase::Up},
      {"the waiting window's own entry after the minimise: the others follow, the waiting one stays on top",
       true,
       then(xfwm4Minimise, {Mapped(kWaiting), EventsRead(kWaiting), Mapped(kMain)}),
       {{Do::AwaitEvents, kMain, {}},
        {Do::TakeDown, 0, {kMain}},
        {Do::AwaitEvents, kWaiting, {}},
        {Do::BringAllBack, 0, {kMain}},
        {Do::RaiseOnTop, 0, {}}},
       Phase::Up},
      {"花名册's entry: it comes back above the main window, raised again as the main window maps",
       true,
       {MinimisedByItsButton({kRoster, kMain}), Unmapped(kWaiting, {}, false), Unmapped(kRoster), Unmapped(kMain),
        Mapped(kRoster), EventsRead(kRoster), Mapped(kMain), Mapped(kWaiting)},
       {{Do::TakeDown, 0, {kRoster, kMain}},
        {Do::AwaitEvents, kRoster, {}},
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
       {Event::Of(Kind::UserInput, kMain), Event::Of(Kind::CloseRequested, kMain)},
       {{Do::BringAllBack, kMain, {}}, {Do::BringAllBack, 0, {}}},
       Phase::Up},
      {"without a window manager a minimise takes nothing down",
       false,
       {MinimisedByItsButton({kMain}), Unmapped(kWaiting, {kMain}), KeyboardTo(kMain), EventsRead(kMain)},
       {{Do::AwaitEvents, kMain, {}}},
       Phase::Up},
      {"the waiting window maximised or restored on the screen keeps that state, not while it is off",
       true,
       {Event::Of(Kind::WaitingStateChanged, kWaiting), Unmapped(kWaiting, {}),
        Event::Of(Kind::WaitingStateChanged, kWaiting)},
       {{Do::KeepState, kWaiting, {}}, {Do::TakeDown, 0, {}}},
       Phase::Down},
      {"the keyboard back in the main window as the waiting one opens, before it is on the screen, brings nothing",
       true,
       {KeyboardTo(kMain), EventsRead(kMain, false), Mapped(kWaiting), KeyboardTo(kWaiting)},
       {{Do::AwaitEvents, kMain, {}}},
       Phase::Up},
      {"a second keyboard move to a blocked window while the first awaits its events brings all back once",
       true,
       {KeyboardTo(kMain), KeyboardTo(kRoster), EventsRead(kRoster)},
       {{Do::AwaitEvents, kMain, {}}, {Do::AwaitEvents, kRoster, {}}, {Do::BringAllBack, kRoster, {}}},
       Phase::Up},
      {"the keyboard gone back to the waiting window by the time the events are read brings nothing",
       true,
       {KeyboardTo(kMain), EventsRead(kWaiting)},
       {{Do::AwaitEvents, kMain, {}}},
       Phase::Up},
  };
  return orders;
}

// Where the keyboard goes as the family comes back (the way back made: BroughtBack), by orders
// of 科目设置 with its editor: "12" typed in the editor, the chart minimised and brought back.
struct KeyboardOrder {
  const char* name;
  bool managed;
  // Must hold a BroughtBack, since the test stops at a row without one.
  std::vector<Event> events;
  WindowId keyboard;  // the window of its own given the keyboard back
};

const std::vector<KeyboardOrder>& KeyboardOrders() {
  // Nothing here carries out the actions, so each row has to report the finished way back itself
  // with `back`. `pressed` is the user's own choice of the chart, kept apart from keyboard moves,
  // which may come from the manager.
  const Event pressed = Event::Of(Kind::Pressed, kWaiting), back = Event::Of(Kind::BroughtBack);
  // Typed in the editor, then the chart's drawn minimise pressed (the manager's click-to-focus
  // moves the keyboard to the chart too) and the family down.
  const std::vector<Event> drawnMinimise{KeyboardTo(kEditor),
                                         pressed,
                                         KeyboardTo(kWaiting),
                                         MinimisedByItsButton({kMain, kEditor}),
                                         Unmapped(kWaiting, {}, false),
                                         KeyboardTo(kEditor),
                                         Unmapped(kEditor),
                                         Unmapped(kMain)};
  // Typed in the editor, then the chart minimised from its task-bar entry (xfwm4's order).
  const std::vector<Event> taskBarMinimise{KeyboardTo(kEditor), KeyboardTo(kMain), Unmapped(kWaiting, {kMain, kEditor}),
                                           EventsRead(kMain),   Unmapped(kEditor), Unmapped(kMain)};
  // Back by the main window's entry: the manager maps the family and gives the editor the
  // keyboard on its way, before the events are read.
  const std::vector<Event> mainEntry{
      KeyboardTo(kMain), Mapped(kMain), Mapped(kWaiting), Mapped(kEditor), KeyboardTo(kEditor),
      EventsRead(kMain), back};
  // Back by Alt+Tab, which picks the editor.
  const std::vector<Event> altTab{Mapped(kEditor), KeyboardTo(kEditor), Mapped(kWaiting),
                                  Mapped(kMain),   EventsRead(kEditor), back};
  // Joins a way down to a way back; the copy in `first` lets each of the two minimises be used
  // with both mainEntry and altTab.
  const auto then = [](std::vector<Event> first, const std::vector<Event>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  // Both ways back hand the editor the keyboard before `back`, yet the outcome depends on the way
  // down: after drawnMinimise, with its press on the chart, 2 is expected; after taskBarMinimise,
  // with no press, 4. The third row leaves out the move to 2, so the press alone must decide. In
  // the last, the press on the main window starts a way back, and the move to 2 before `back` must
  // not replace 4.
  static const std::vector<KeyboardOrder> orders{
      {"a press on its drawn minimise chose the chart: the main window's entry gives it the keyboard back", true,
       then(drawnMinimise, mainEntry), kWaiting},
      {"a press on its drawn minimise chose the chart: Alt+Tab to the editor gives it the keyboard back", true,
       then(drawnMinimise, altTab), kWaiting},
      {"a press on its drawn minimise chose the chart, though the manager's click-to-focus never came", true,
       then({KeyboardTo(kEditor), pressed, MinimisedByItsButton({kMain, kEditor}), Unmapped(kWaiting, {}, false),
             Unmapped(kEditor), Unmapped(kMain)},
            mainEntry),
       kWaiting},
      {"without a window manager: the drawn minimise, then a press on the main window (会计设置)", false,
       then({KeyboardTo(kEditor), pressed, MinimisedByItsButton({kMain, kEditor}), Unmapped(kWaiting, {}, false),
             Unmapped(kEditor, {}, false), Event::Of(Kind::UserInput, kMain)},
            {back}),
       kWaiting},
      {"a task-bar minimise: the main window's entry gives the editor the keyboard back", true,
       then(taskBarMinimise, mainEntry), kEditor},
      {"a task-bar minimise: Alt+Tab gives the editor the keyboard back", true, then(taskBarMinimise, altTab), kEditor},
      {"the keyboard's moves while a way back is under way are the manager's",
       true,
       {KeyboardTo(kEditor), Event::Of(Kind::UserInput, kMain), KeyboardTo(kWaiting), back},
       kEditor},
  };
  return orders;
}

// Runs each row through Next and looks only at the state it ends in; the actions are left to the
// other test.
TEST(FamilySteps, TheFamilyComesBackTypingWhereTheUserWas) {
  for (const KeyboardOrder& order : KeyboardOrders()) {
    SCOPED_TRACE(order.name);
    // A new state for each row, with the waiting window set before the first event, as the events
    // are judged against it.
    State state;
    state.managed = order.managed;
    state.waiting = kWaiting;
    bool broughtBack = false;
    for (const Event& event : order.events) {
      state = Next(state, event).state;
      // Taken from the row's events, not from the state, so it checks that the row itself is
      // complete.
      broughtBack = broughtBack || event.kind == Kind::BroughtBack;
    }
    // Without a finished way back the checks below would say nothing about where the keyboard
    // returns. A failure here leaves the test at once, so later rows don't run.
    ASSERT_TRUE(broughtBack);
    // Compared as numbers, which a failure can print without a printer for Phase.
    EXPECT_EQ(int(state.phase), int(Phase::Up));
    // The way back must be closed by BroughtBack, not left under way.
    EXPECT_FALSE(state.comingBack);
    EXPECT_EQ(state.keyboard, order.keyboard);
  }
}

// Carries the state from event to event as the program would, and gathers the actions to compare
// them with the row's once all events are in.
TEST(FamilySteps, EachOrderOfEventsEndsWhereTheUserLeftTheFamily) {
  for (const Order& order : Orders()) {
    SCOPED_TRACE(order.name);
    State state;
    state.managed = order.managed;
    state.waiting = kWaiting;
    std::vector<Action> actions;
    for (const Event& event : order.events) {
      // The whole step is kept because both halves are needed: the state feeds the next event and
      // the actions go to the list.
      Step step = Next(state, event);
      // Only the state is moved out; the step's actions are still intact for the next line.
      state = std::move(step.state);
      actions.insert(actions.end(), step.actions.begin(), step.actions.end());
    }
    // The texts match only if kind, window, window list and order all agree, and an action too
    // many fails as surely as one missing.
    EXPECT_EQ(Describe(actions), Describe(order.actions));
    // Checked as well as the actions because many rows end in events that give none, such as the
    // last unmap of the main window, and those could still change the phase.
    EXPECT_EQ(int(state.phase), int(order.end));
  }
}

}  // namespace
