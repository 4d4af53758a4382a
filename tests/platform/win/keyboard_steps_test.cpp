// Where the keyboard goes, step by step, by orders of events a user, the program and the window
// managers make, without a window server: each order gives the actions the program takes and
// whether keys typed ahead are still the asker's at its end.
#include "platform/win/keyboard_steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace keyboard_steps_test {

using platform::win::keyboard::Action;
using platform::win::keyboard::Do;
using platform::win::keyboard::Event;
using platform::win::keyboard::Kind;
using platform::win::keyboard::Next;
using platform::win::keyboard::State;
using platform::win::keyboard::Step;
using platform::win::keyboard::WindowId;

// The main window, a form opened from it (the sign-in, 日常报销), a form the main window does not
// own, 科目设置's chart with 一级科目编辑 (its owner, mapped after it), and a message box.
constexpr WindowId kMain = 1, kForm = 2, kOther = 3, kChart = 4, kEditor = 5, kBox = 6;

// Defaults describe the plain case: the main window asks, the asker can be shown at once, it has
// no keyboard yet and no input was read. An order names just the fields that differ, and C++ wants
// designated initializers in declaration order, so from comes before ready and ready before
// ownersOffScreen.
struct Asking {
  WindowId from = kMain;
  bool ready = true;  // it and its owners are on the screen
  // An Exposed event for one of these owners can be the moment the asker becomes ready: the chart
  // lists kEditor here, and Exposed(kEditor, true) is what brings Activate for kChart.
  std::vector<WindowId> ownersOffScreen = {};
  // True does not spare the Activate: the request is still made. What changes is keys held earlier
  // for this window. They go on with the request itself instead of waiting for a KeyboardMoved
  // event, which may already have come.
  bool hasKeyboard = false;
  // Compared with the count in Reading: both 0 means no key or press of the user's came between
  // the request and the move, while 0 here and 1 there lets the move stay.
  std::uint64_t input = 0;
};

// The window is the one asking for the keyboard, and from is where the user was until then.
// Readiness and being on the screen come from one flag, so no request here has its asker on the
// screen while an owner is still missing.
Event Asked(WindowId window, Asking asking = {}) {
  Event event = Event::Of(Kind::Asked, window);
  event.from = asking.from;
  event.askerReady = event.askerOnScreen = asking.ready;
  event.ownersOffScreen = std::move(asking.ownersOffScreen);
  event.hasKeyboard = asking.hasKeyboard;
  event.inputRead = asking.input;
  return event;
}

// What the window typed in is to the asker; Leaving: the key reached a box on its way out, and
// the window is the one the keyboard returns to.
enum class Typed { Unrelated, InAsker, Owner, Blocked, Popup, Leaving };

// At most one of the five flags is set, and Unrelated sets none of them. askerOnScreen is about
// the asker, not the window typed in, and it decides how long the key waits: Key(kMain) gives Hold
// alone, while Key(kMain, Typed::Unrelated, true) gives Hold and then SendHeld in the same step.
Event Key(WindowId window, Typed typed = Typed::Unrelated, bool askerOnScreen = false) {
  Event event = Event::Of(Kind::KeyTyped, window);
  event.inAsker = typed == Typed::InAsker;
  event.ownerOfAsker = typed == Typed::Owner;
  event.blocked = typed == Typed::Blocked;
  event.popup = typed == Typed::Popup;
  event.leaving = typed == Typed::Leaving;
  event.askerOnScreen = askerOnScreen;
  return event;
}

// askerReady describes the newest asker, whichever window was exposed. Once kOther has asked after
// kForm, Exposed(kForm, false) therefore does nothing, and Exposed(kOther, true) activates kOther.
Event Exposed(WindowId window, bool askerReady) {
  Event event = Event::Of(Kind::Exposed, window);
  event.askerReady = event.askerOnScreen = askerReady;
  return event;
}

// Both kinds of press end the request with GiveUp. Inside the asker, SendHeld comes first, so the
// held keys reach it; elsewhere GiveUp comes alone and the keys go back to where they were typed.
Event Press(WindowId window, bool inAsker) {
  Event event = Event::Of(Kind::Pressed, window);
  event.inAsker = inAsker;
  return event;
}

// Window 0 stands for a window of another program. Such a move is neither an answer to a request
// nor a refusal of one, so the manager's next move is still weighed.
Event MovedTo(WindowId window) { return Event::Of(Kind::KeyboardMoved, window); }

// The defaults meet each condition for passing the manager's move on to the asker. An order
// changes one field to show that this condition alone is enough to let the move stay.
struct Reading {
  bool stillThere = true;
  bool below = true;  // the window moved to stands below the asker, which is mapped
  std::uint64_t input = 0;
  bool waiting = false;
};

// The X events sent with the move to `window` read.
Event Read(WindowId window, Reading reading = {}) {
  // This answers an AwaitEvents action for the same window. After two moves, just the answer for
  // the latest counts: with kMain and then kOther moved to, Read(kMain) gives nothing and
  // Read(kOther) activates the form.
  Event event = Event::Of(Kind::EventsRead, window);
  event.askerOnScreen = true;
  event.stillThere = reading.stillThere;
  event.belowAsker = reading.below;
  event.inputRead = reading.input;
  event.waiting = reading.waiting;
  return event;
}

// Works on its own copy, so it can wrap whatever event an order needs. The other helpers leave
// askerShown at the default Event gives it.
Event AskerHidden(Event event) {
  event.askerShown = false;
  return event;
}

// The actions are those of all the events joined together, with no mark of where one event ends
// and the next begins. An event that must do nothing shows up as no extra action.
struct Order {
  const char* name;
  // Copied to State::managerMoves before the first event. When false, a move away from the asker
  // still ends the request, but no AwaitEvents follows and nothing is passed back.
  bool managed;
  std::vector<Event> events;
  std::vector<Action> actions;
  bool typingAhead;  // at the end, keys typed ahead are still the asker's
};

// Turns actions into text so that a failed comparison can be read: SendHeld followed by Activate
// for the form becomes "SendHeld(0) Activate(2) ". The names are looked up by the numeric value of
// Do, so they must stand in the order of its enumerators, and a new enumerator needs its name
// here.
std::string Describe(const std::vector<Action>& actions) {
  static const char* const names[] = {"Activate", "SendHeld", "Hold", "GiveUp", "AwaitEvents"};
  std::string text;
  for (const Action& action : actions)
    text += std::string(names[int(action.what)]) + "(" + std::to_string(action.window) + ") ";
  return text;
}

// Actions that concern no particular window carry 0. The number is part of the compared text, so
// Next has to leave it 0 as well.
const Action kActivateForm{Do::Activate, kForm}, kSendHeld{Do::SendHeld, 0}, kHold{Do::Hold, 0}, kGiveUp{Do::GiveUp, 0};

// The table is built on the first call and kept, so the reference handed out stays valid for the
// rest of the run.
const std::vector<Order>& Orders() {
  // xfwm4 as a box closes: the program asks for its form, the manager gives it the keyboard and
  // then hands it to the main window, below the form, on its own.
  const std::vector<Event> managersMove{Asked(kForm), MovedTo(kForm), MovedTo(kMain)};
  // Event by event: Asked gives SendHeld and Activate, the move to the form gives SendHeld, and
  // the move to the main window gives GiveUp and AwaitEvents for kMain. The request is over by
  // then, which is why orders starting this way end with typingAhead false unless the form asks
  // again.
  const std::vector<Action> managersMoveActions{kSendHeld, kActivateForm, kSendHeld, kGiveUp, {Do::AwaitEvents, kMain}};
  // Takes the common beginning by value and appends to that copy, so managersMove stays as it is
  // for the next order built from it.
  const auto then = [](std::vector<Event> first, const std::vector<Event>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  const auto and_then = [](std::vector<Action> first, const std::vector<Action>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  // Keys typed ahead in another window go on once the asker is on the screen: Exposed(kForm, true)
  // gives Activate and SendHeld together. Keys caught by a closing box wait longer, until the
  // window returned to has the keyboard, so Asked then gives Activate alone and MovedTo brings
  // SendHeld. After a pass, the manager's next move is its answer: to the form, later moves are
  // weighed again; to another of the program's windows, they are left alone until the program asks
  // again.
  static const std::vector<Order> orders{
      {"keys typed as the sign-in opens wait in the main window and go on, in order, as it reaches the screen",
       true,
       {Asked(kForm, {.ready = false}), Key(kMain), Key(kMain), Key(kMain), Exposed(kForm, true), MovedTo(kForm)},
       {kHold, kHold, kHold, kActivateForm, kSendHeld, kSendHeld},
       true},
      {"a key typed once the asker is on the screen, before the keyboard moved, goes on at once",
       false,
       {Asked(kForm), Key(kMain, Typed::Unrelated, true)},
       {kSendHeld, kActivateForm, kHold, kSendHeld},
       true},
      {"keys in a window the asker has nothing to do with, or in a popup, stay there; a blocked one's are held",
       false,
       {Asked(kForm, {.ready = false}), Key(kOther), Key(kMain, Typed::Popup), Key(kOther, Typed::Blocked)},
       {kHold},
       true},
      {"a key in the asker itself sends what was held first",
       false,
       {Asked(kForm, {.ready = false}), Key(kMain), Key(kForm, Typed::InAsker)},
       {kHold, kSendHeld},
       true},
      {"a press elsewhere ends the request: held keys go where they were typed, the form opens without the keyboard",
       false,
       {Asked(kForm, {.ready = false}), Key(kMain), Press(kMain, false), Exposed(kForm, true), Key(kMain)},
       {kHold, kGiveUp},
       false},
      {"a press in the asker sends the held keys there and it still takes the keyboard as it shows",
       false,
       {Asked(kForm, {.ready = false}), Key(kMain), Press(kForm, true), Exposed(kForm, true)},
       {kHold, kSendHeld, kGiveUp, kActivateForm},
       false},
      {"the newest asker wins: the first one reaching the screen later takes nothing",
       false,
       {Asked(kForm, {.ready = false}), Asked(kOther, {.ready = false}), Exposed(kForm, false), Exposed(kOther, true)},
       {{Do::Activate, kOther}, kSendHeld},
       true},
      {"the asker asking again keeps the keys typed for it and where they came from",
       false,
       {Asked(kForm, {.ready = false}), Key(kMain), Asked(kForm, {.from = kOther, .ready = false}), Key(kMain)},
       {kHold, kHold},
       true},
      {"科目设置: its editor, mapped after it, takes the keyboard once and its keys are the chart's; "
       "a second move away ends the request",
       true,
       {Asked(kChart, {.ready = false, .ownersOffScreen = {kEditor}}), Exposed(kEditor, true), MovedTo(kChart),
        MovedTo(kEditor), Key(kEditor, Typed::Owner, true), MovedTo(kMain)},
       {{Do::Activate, kChart},
        kSendHeld,
        {Do::AwaitEvents, kEditor},
        kHold,
        kSendHeld,
        kGiveUp,
        {Do::AwaitEvents, kMain}},
       false},
      {"the asker hidden or minimised holds no keys",
       false,
       {Asked(kForm, {.ready = false}), AskerHidden(Key(kMain)), AskerHidden(MovedTo(kMain))},
       {},
       true},
      {"the manager's own move to a window below the asker goes on to the asker", true,
       then(managersMove, {Read(kMain), MovedTo(kForm)}), and_then(managersMoveActions, {kActivateForm}), false},
      {"each own move after the manager answered a pass is passed on again, as often as it comes", true,
       then(managersMove, {Read(kMain), MovedTo(kForm), MovedTo(kMain), Read(kMain), MovedTo(kForm), MovedTo(kMain),
                           Read(kMain), MovedTo(kForm)}),
       and_then(managersMoveActions,
                {kActivateForm, {Do::AwaitEvents, kMain}, kActivateForm, {Do::AwaitEvents, kMain}, kActivateForm}),
       false},
      {"a manager that keeps moving the keyboard away: its answer to the pass is not fought, nor its moves after", true,
       then(managersMove, {Read(kMain), MovedTo(kOther), MovedTo(kMain), Read(kMain)}),
       and_then(managersMoveActions, {kActivateForm}), false},
      {"the program asking again after the manager refused a pass: the manager's own moves are weighed again", true,
       then(managersMove, {Read(kMain), MovedTo(kOther), Asked(kForm), MovedTo(kMain), Read(kMain)}),
       and_then(managersMoveActions,
                {kActivateForm, kSendHeld, kActivateForm, {Do::AwaitEvents, kMain}, kActivateForm}),
       true},
      {"a pass answered, then a key or press of the user's read: the manager's next move stays", true,
       then(managersMove, {Read(kMain), MovedTo(kForm), MovedTo(kMain), Read(kMain, {.input = 1})}),
       and_then(managersMoveActions, {kActivateForm, {Do::AwaitEvents, kMain}}), false},
      // xfwm4 given two requests at once (a second start brings the main window and then the form
      // in front) answers the first and drops the second, or answers the second and the first late.
      {"the manager answers the first of two requests and drops the second: the newer asker takes it",
       true,
       {Asked(kMain, {.from = kForm}), Asked(kForm), MovedTo(kMain), Read(kMain), MovedTo(kForm)},
       {kSendHeld, {Do::Activate, kMain}, kSendHeld, kActivateForm, {Do::AwaitEvents, kMain}, kActivateForm, kSendHeld},
       true},
      {"the manager answers the second of two requests and the first late: the newer asker takes it back",
       true,
       {Asked(kMain, {.from = kForm}), Asked(kForm), MovedTo(kForm), MovedTo(kMain), Read(kMain), MovedTo(kForm)},
       {kSendHeld,
        {Do::Activate, kMain},
        kSendHeld,
        kActivateForm,
        kSendHeld,
        kGiveUp,
        {Do::AwaitEvents, kMain},
        kActivateForm},
       false},
      {"another program's box takes the keyboard however long, and closes: the manager's move after it is passed on",
       true,
       {Asked(kForm), MovedTo(kForm), MovedTo(0), MovedTo(kMain), Read(kMain), MovedTo(kForm)},
       {kSendHeld, kActivateForm, kSendHeld, kGiveUp, {Do::AwaitEvents, kMain}, kActivateForm},
       false},
      {"another program takes the keyboard while a pass awaits its answer: the manager's move after it is weighed",
       true, then(managersMove, {Read(kMain), MovedTo(0), MovedTo(kMain), Read(kMain)}),
       and_then(managersMoveActions, {kActivateForm, {Do::AwaitEvents, kMain}, kActivateForm}), false},
      {"the asker had the keyboard already when it asked (another program's box closed)",
       true,
       {Asked(kForm, {.hasKeyboard = true}), MovedTo(kMain), Read(kMain)},
       {kSendHeld, kActivateForm, kGiveUp, {Do::AwaitEvents, kMain}, kActivateForm},
       false},
      {"a press or key of the user's read since the request: the move stays", true,
       then(managersMove, {Read(kMain, {.input = 1})}), managersMoveActions, false},
      {"the window moved to stands above the asker (its task-bar entry raised it): the move stays", true,
       then(managersMove, {Read(kMain, {.below = false})}), managersMoveActions, false},
      {"the keyboard gone on by the time the events are read: nothing", true,
       then(managersMove, {Read(kMain, {.stillThere = false})}), managersMoveActions, false},
      {"while a modal window waits its family's rule decides", true,
       then(managersMove, {Read(kMain, {.waiting = true})}), managersMoveActions, false},
      {"the asker minimised meanwhile: the move stays", true, then(managersMove, {AskerHidden(Read(kMain))}),
       managersMoveActions, false},
      {"a mark read for an earlier move weighs nothing; the latest move's does", true,
       then(managersMove, {MovedTo(kOther), Read(kMain), Read(kOther)}),
       and_then(managersMoveActions, {{Do::AwaitEvents, kOther}, {Do::Activate, kForm}}), false},
      // A box answered by a click, keys typed at once: they reach the box on its way out, and were
      // typed over the form the keyboard returns to.
      {"keys reaching an answered box are held for the window the keyboard returns to and go on as it has it",
       false,
       {Asked(kBox, {.from = kForm}), MovedTo(kBox), Press(kBox, true), Key(kForm, Typed::Leaving),
        Key(kForm, Typed::Leaving), Asked(kForm, {.from = kBox}), MovedTo(kForm)},
       {kSendHeld, {Do::Activate, kBox}, kSendHeld, kSendHeld, kGiveUp, kHold, kHold, kActivateForm, kSendHeld},
       true},
      {"a key reaching the box once the window asked is held too: all go on, in order, as the keyboard reaches it",
       false,
       {Asked(kBox, {.from = kForm}), Key(kForm, Typed::Leaving), Asked(kForm, {.from = kBox}),
        Key(kForm, Typed::Leaving, true), MovedTo(kForm)},
       {kSendHeld, {Do::Activate, kBox}, kHold, kActivateForm, kHold, kSendHeld},
       true},
      {"the manager gave the window the keyboard as the box went, before it asked: the keys go on as it asks",
       true,
       {Asked(kBox, {.from = kForm}), Key(kForm, Typed::Leaving), MovedTo(kForm),
        Asked(kForm, {.from = kBox, .hasKeyboard = true})},
       {kSendHeld, {Do::Activate, kBox}, kHold, {Do::AwaitEvents, kForm}, kSendHeld, kActivateForm},
       true},
      {"the user pressed elsewhere once the window asked: a key reaching the box is not the window's",
       false,
       {Asked(kBox, {.from = kForm}), Asked(kForm, {.from = kBox}), Press(kMain, false),
        Key(kForm, Typed::Leaving, true)},
       {kSendHeld, {Do::Activate, kBox}, kSendHeld, kActivateForm, kGiveUp},
       false},
      // xfwm4: the box unmaps and the manager hands the keyboard to the main window; the box is
      // destroyed before its form asks for the keyboard back.
      {"keys held for the window returned to outlast the box and wait for that window's keyboard",
       true,
       {Asked(kBox, {.from = kForm}), MovedTo(kBox), Key(kForm, Typed::Leaving), AskerHidden(MovedTo(kMain)),
        Event::Of(Kind::AskerGone), Asked(kForm, {.from = kMain}), Exposed(kForm, true), MovedTo(kForm)},
       {kSendHeld, {Do::Activate, kBox}, kSendHeld, kHold, {Do::AwaitEvents, kMain}, kActivateForm, kSendHeld},
       true},
      {"a window asking before the one returned to takes the keys held, once it has the keyboard",
       false,
       {Asked(kBox, {.from = kForm}), Key(kForm, Typed::Leaving), Asked(kOther, {.from = kBox}), Exposed(kOther, true),
        MovedTo(kOther)},
       {kSendHeld, {Do::Activate, kBox}, kHold, {Do::Activate, kOther}, kSendHeld},
       true},
      {"without a window manager nothing moves the keyboard but the user: no move is weighed",
       false,
       managersMove,
       {kSendHeld, kActivateForm, kSendHeld, kGiveUp},
       false},
  };
  return orders;
}

TEST(KeyboardSteps, EachOrderOfEventsPutsTheKeyboardWhereTheUserLooksForIt) {
  for (const Order& order : Orders()) {
    SCOPED_TRACE(order.name);
    // A fresh state for each order, so nothing held or asked in one order reaches the next.
    State state;
    // Must be set before the first event, because Next gets it just through the state.
    state.managerMoves = order.managed;
    std::vector<Action> actions;
    for (const Event& event : order.events) {
      Step step = Next(state, event);
      // Next changes nothing in place: its result is the state for the following event. Moving the
      // state out of the step leaves step.actions whole for the next line.
      state = std::move(step.state);
      actions.insert(actions.end(), step.actions.begin(), step.actions.end());
    }
    EXPECT_EQ(Describe(actions), Describe(order.actions));
    // Checked separately because the actions do not tell it: two orders can end with the same
    // action and differ in whether the next key would still be the asker's.
    EXPECT_EQ(state.typingAhead, order.typingAhead);
  }
}

// Where a box gives the keyboard back to: the active window, or the one that asked since the
// window system last moved the keyboard.
TEST(KeyboardSteps, TheKeyboardWindowIsTheAskerUntilTheWindowSystemAnswers) {
  // Each case starts from a new state with kMain as the active window and at most one request,
  // from kForm, so the expected window is one of these two.
  struct Case {
    const char* name;
    bool asked;
    bool answered;
    bool activeShown;
    bool askerMinimised;
    WindowId expected;
  };
  // An unanswered request makes kForm the keyboard window, unless kForm is minimised. Once it is
  // answered the active window counts again, but when that window is not on the screen the result
  // falls back to kForm.
  const Case cases[] = {
      {"nobody asked", false, false, true, false, kMain},
      {"asked, not answered yet", true, false, true, false, kForm},
      {"answered: the active window", true, true, true, false, kMain},
      {"the asker minimised", true, false, true, true, kMain},
      {"no active window on the screen", true, true, false, false, kForm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State state;
    if (c.asked) state = Next(state, Asked(kForm)).state;
    // Set directly instead of through a KeyboardMoved event, so the request otherwise stays
    // exactly as Asked left it and just the effect of an answer is tested.
    if (c.answered) state.answered = true;
    // The fourth argument is true in each case, so this table says nothing about the result when
    // it is false.
    EXPECT_EQ(platform::win::keyboard::KeyboardWindow(state, kMain, c.activeShown, true, c.askerMinimised), c.expected);
  }
}

}  // namespace keyboard_steps_test
