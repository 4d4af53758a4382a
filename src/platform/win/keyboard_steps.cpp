#include "platform/win/keyboard_steps.h"

#include <algorithm>
#include <utility>

namespace platform::win::keyboard {
namespace {

// Keys typed ahead are the asker's while it shows, until the request ends.
bool TypingAhead(const State& state, const Event& event) {
  return state.typingAhead && state.asker != 0 && event.askerShown;
}

// The keys held go on, unless some came from a window on its way out and the asker has not the
// keyboard yet: those wait for it, so the asker's own handling of the keyboard's arrival comes first.
void SendHeld(Step& step, bool keyboardThere = false) {
  State& state = step.state;
  if (state.keysFor != 0 && !(keyboardThere && state.keysFor == state.asker)) return;
  state.keysFor = 0;
  step.actions.push_back({Do::SendHeld, 0});
}

void GiveUp(Step& step) {
  step.state.keysFor = 0;
  step.state.typingAhead = false;
  step.state.from = 0;
  step.state.ownersOnTheirWay.clear();
  step.actions.push_back({Do::GiveUp, 0});
}

// The asker activated, asking its own or passing on a manager's move: until the window system
// answers, the keyboard is on its way to it.
void Request(Step& step, WindowId window) {
  step.state.answered = false;
  step.actions.push_back({Do::Activate, window});
}

void Asked(Step& step, const Event& event) {
  State& state = step.state;
  const bool again = TypingAhead(state, event) && state.asker == event.window;
  state.asker = event.window;
  state.inputWhenAsked = event.inputRead;
  state.pass = Pass::None;
  state.answered = false;                                // also when it is activated only once it reaches the screen
  if (state.keysFor != 0) state.keysFor = event.window;  // like every key typed ahead: the newest asker's
  if (!again) {
    state.typingAhead = true;
    state.from = event.from;
    state.hadKeyboard = event.hasKeyboard;
    state.ownersOnTheirWay = event.ownersOffScreen;
    if (event.askerShown && event.askerOnScreen) SendHeld(step, event.hasKeyboard);
  }
  state.awaitingScreen = !event.askerReady;
  if (event.askerReady) Request(step, event.window);
}

void KeyTyped(Step& step, const Event& event) {
  const State& state = step.state;
  if (event.leaving) {
    // Held for the window the keyboard returns to, as it asks for the keyboard and has it.
    if (event.window == state.asker && !TypingAhead(state, event)) return;  // the user turned elsewhere
    step.state.keysFor = event.window;
    step.actions.push_back({Do::Hold, 0});
    if (event.window == state.asker && state.hadKeyboard) SendHeld(step, true);
    return;
  }
  if (!TypingAhead(state, event)) return;
  if (event.window == state.asker || event.inAsker) {
    SendHeld(step, true);  // the window system caught up: held keys first
    return;
  }
  if (event.popup) return;
  if (event.window != state.from && !event.ownerOfAsker && !event.blocked) return;
  step.actions.push_back({Do::Hold, 0});
  if (event.askerOnScreen) SendHeld(step);
}

void Exposed(Step& step, const Event& event) {
  State& state = step.state;
  if (state.awaitingScreen && event.askerReady) {
    state.awaitingScreen = false;
    step.actions.push_back({Do::Activate, state.asker});
  }
  if (TypingAhead(state, event) && event.window == state.asker && event.askerOnScreen) SendHeld(step);
}

void Pressed(Step& step, const Event& event) {
  State& state = step.state;
  if (state.awaitingScreen && event.window != 0 && !event.inAsker) state.awaitingScreen = false;  // turned away
  if (!TypingAhead(state, event)) return;
  if (event.inAsker) SendHeld(step, true);
  GiveUp(step);
}

void KeyboardMoved(Step& step, const Event& event) {
  State& state = step.state;
  state.answered = true;
  if (TypingAhead(state, event)) {
    if (event.window != 0 && event.window == state.asker) {
      state.hadKeyboard = true;
      SendHeld(step, true);
    } else if (state.hadKeyboard) {
      const auto mapped = std::find(state.ownersOnTheirWay.begin(), state.ownersOnTheirWay.end(), event.window);
      if (event.window != 0 && mapped != state.ownersOnTheirWay.end())
        state.ownersOnTheirWay.erase(mapped);
      else
        GiveUp(step);
    }
  }
  if (!state.managerMoves || state.asker == 0) return;
  if (event.window == 0) {
    // Another program took the keyboard: whatever the manager does next is a move of its own.
    if (state.pass == Pass::Awaiting) state.pass = Pass::None;
    return;
  }
  if (!event.keyboardMove) return;
  const bool answersPass = state.pass == Pass::Awaiting;
  if (event.window == state.asker) {
    if (answersPass) state.pass = Pass::None;
    return;
  }
  if (answersPass) state.pass = Pass::Refused;  // the manager put it elsewhere: not fought
  if (state.pass == Pass::Refused) return;
  state.managerMovedTo = event.window;
  step.actions.push_back({Do::AwaitEvents, event.window});
}

// The manager's own move, read whole: answered by the asker taking the keyboard again.
bool ManagersOwnMove(const State& state, const Event& event) {
  return state.managerMovedTo == event.window && state.asker != 0 && state.pass == Pass::None && event.stillThere &&
         event.belowAsker && !event.popup && !event.waiting && event.askerShown && event.askerOnScreen &&
         event.inputRead == state.inputWhenAsked;
}

void EventsRead(Step& step, const Event& event) {
  State& state = step.state;
  if (event.window == 0 || state.managerMovedTo != event.window) return;  // a later move is awaited
  if (ManagersOwnMove(state, event)) {
    state.pass = Pass::Awaiting;
    Request(step, state.asker);
  }
  state.managerMovedTo = 0;
}

}  // namespace

Event Event::Of(Kind kind, WindowId window) {
  Event event;
  event.kind = kind;
  event.window = window;
  return event;
}

Step Next(State state, const Event& event) {
  Step step{std::move(state), {}};
  switch (event.kind) {
    case Kind::Asked: Asked(step, event); break;
    case Kind::KeyTyped: KeyTyped(step, event); break;
    case Kind::Exposed: Exposed(step, event); break;
    case Kind::Pressed: Pressed(step, event); break;
    case Kind::KeyboardMoved: KeyboardMoved(step, event); break;
    case Kind::EventsRead: EventsRead(step, event); break;
    case Kind::AskerGone: {
      // Keys held from a window on its way out stay for the window they return to.
      const bool managerMoves = step.state.managerMoves;
      const WindowId keysFor = step.state.keysFor != step.state.asker ? step.state.keysFor : 0;
      step.state = State{};
      step.state.managerMoves = managerMoves;
      step.state.keysFor = keysFor;
      break;
    }
  }
  return step;
}

WindowId KeyboardWindow(const State& state, WindowId active, bool activeShown, bool askerShown, bool askerMinimised) {
  if (state.asker == 0 || state.asker == active || !askerShown) return active;
  if (active == 0 || !activeShown) return state.asker;
  return !state.answered && !askerMinimised ? state.asker : active;
}

}  // namespace platform::win::keyboard
