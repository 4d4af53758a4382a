#include "platform/win/family_steps.h"

#include <algorithm>
#include <utility>

namespace platform::win::family {
namespace {

Member* MemberOf(State& state, WindowId window) {
  for (Member& member : state.members)
    if (member.window == window) return &member;
  return nullptr;
}

// Under a window manager, which keeps them on its task bar, the program's other windows go
// down with the waiting one, so that one of them brought back is a way back to it. A way back
// not made yet is dropped: the windows it was to bring back are still down, and stay members.
void TakeDown(Step& step, const std::vector<WindowId>& others) {
  State& state = step.state;
  state.phase = Phase::GoingDown;
  state.returning.clear();
  state.keyboardMovedTo = 0;
  state.members.clear();
  for (WindowId window : others) state.members.push_back({window, false});
  if (std::exchange(state.comingBack, false)) {
    for (WindowId window : state.bringing)
      if (MemberOf(state, window) == nullptr) state.members.push_back({window, true});
    step.actions.push_back({Do::DropWayBack, 0, {}});
  }
  state.bringing.clear();
  step.actions.push_back({Do::TakeDown, 0, others});
}

// The family back on the screen in the order it went down, `asked` above the others, the
// waiting window on top with the keyboard.
void BringAllBack(Step& step, WindowId asked) {
  State& state = step.state;
  if (asked == state.waiting) asked = 0;
  std::vector<WindowId> members;
  state.returning.clear();
  for (const Member& member : state.members) {
    members.push_back(member.window);
    if (member.window != asked && member.off) state.returning.push_back(member.window);
  }
  state.members.clear();
  state.phase = Phase::Up;
  state.comingBack = true;
  state.asked = asked;
  state.keyboardMovedTo = 0;
  state.lastMapped = 0;
  state.bringing.insert(state.bringing.end(), members.begin(), members.end());
  step.actions.push_back({Do::BringAllBack, asked, std::move(members)});
}

void Unmapped(Step& step, const Event& event) {
  State& state = step.state;
  if (event.window == state.waiting) {
    state.waitingOff = true;
    // A keyboard move read with it was the manager's hand-over as it minimised the window.
    state.keyboardMovedTo = 0;
    if (state.phase == Phase::Up && event.shown && state.managed) TakeDown(step, event.others);
  } else if (Member* member = MemberOf(state, event.window)) {
    member->off = true;
  }
  if (state.phase == Phase::GoingDown && state.waitingOff &&
      std::all_of(state.members.begin(), state.members.end(), [](const Member& m) { return m.off; }))
    state.phase = Phase::Down;
}

void Mapped(Step& step, const Event& event) {
  State& state = step.state;
  const auto returned = std::find(state.returning.begin(), state.returning.end(), event.window);
  if (returned != state.returning.end()) {
    state.returning.erase(returned);
    step.actions.push_back({Do::RaiseOnTop, state.asked, {}});
  }
  bool* off = nullptr;
  if (event.window == state.waiting)
    off = &state.waitingOff;
  else if (Member* member = MemberOf(state, event.window))
    off = &member->off;
  if (off == nullptr) return;
  const bool wasOff = std::exchange(*off, false);
  if (state.phase == Phase::ComingBack) {
    state.lastMapped = event.window;
  } else if (wasOff && state.phase != Phase::Up) {
    state.phase = Phase::ComingBack;
    state.lastMapped = event.window;
    step.actions.push_back({Do::AwaitEvents, event.window, {}});
  }
}

// The window the way back puts above the others: the one of the family the keyboard is in by
// the events read (the task bar's), else the one mapped last.
WindowId AskedBack(State& state, WindowId keyboard) {
  if (keyboard != 0 && (keyboard == state.waiting || MemberOf(state, keyboard) != nullptr)) return keyboard;
  return state.lastMapped;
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
  State& now = step.state;
  switch (event.kind) {
    case Kind::Unmapped: Unmapped(step, event); break;
    case Kind::Mapped: Mapped(step, event); break;
    case Kind::WaitingMinimised:
      if (now.phase == Phase::Up && now.managed) TakeDown(step, event.others);
      break;
    case Kind::WaitingStateChanged:
      if (now.phase == Phase::Up && !now.waitingOff) step.actions.push_back({Do::KeepState, now.waiting, {}});
      break;
    // Another window brought back from the task bar while the waiting one is down, also one
    // minimised before the wait: the family comes with it. The windows taken down come back
    // through their mappings.
    case Kind::OtherRestored:
      if (MemberOf(now, event.window) == nullptr && (now.phase != Phase::Up || event.waitingMinimised))
        BringAllBack(step, event.window);
      break;
    case Kind::KeyboardMoved:
      if (!event.blocked) {
        now.keyboardMovedTo = 0;
        if (event.own && now.phase == Phase::Up && !now.comingBack) now.keyboard = event.window;
      } else if (now.phase == Phase::Up) {
        now.keyboardMovedTo = event.window;
        step.actions.push_back({Do::AwaitEvents, event.window, {}});
      }
      break;
    case Kind::EventsRead:
      if (now.phase == Phase::ComingBack) {
        BringAllBack(step, AskedBack(now, event.window));
        break;
      }
      if (now.keyboardMovedTo != 0 && event.window == now.keyboardMovedTo && now.phase == Phase::Up &&
          event.waitingMapped && !now.waitingOff)
        BringAllBack(step, now.keyboardMovedTo);
      now.keyboardMovedTo = 0;
      break;
    case Kind::UserInput: BringAllBack(step, event.window); break;
    case Kind::CloseRequested: BringAllBack(step, 0); break;
    // The user chose that window, also by a caption button that takes no keyboard of its own.
    case Kind::Pressed: now.keyboard = event.window; break;
    case Kind::BroughtBack:
      now.comingBack = false;
      now.bringing.clear();
      break;
  }
  return step;
}

}  // namespace platform::win::family
