#pragma once
// Where the keyboard goes while windows open, close and come back, as a pure function of what
// the program asked and what the window system and the user did: (state, event) -> (new state,
// actions). No clock: a request ends by what the window system and the user do, never by time.
//
//   Asked          the program asks for a window's keyboard (it opens, it comes back, a box
//                  gives the keyboard back): the newest asker wins. It is activated at once
//                  when it and its owners are on the screen, else as they get there; keys typed
//                  from now on are its own.
//   KeyTyped       a key reaches a window other than the asker before the window system gave
//                  the asker the keyboard: typed where the keyboard was (the window the asker
//                  was opened from, an owner of the asker, a window a waiting one blocks), it is
//                  held for the asker and sent on once the asker is on the screen.
//                  A key reaching a window on its way out (a box answered) was typed over the
//                  window the keyboard returns to: held, never left to the window going, and sent
//                  on once that window asked for the keyboard back and has it (its own handling
//                  of the keyboard's arrival first).
//   Exposed        a window of the program reached the screen: the asker, ready now, is
//                  activated, and the keys held for it go on.
//   Pressed        the user pressed on a window: the keyboard is where the user put it; keys
//                  held go where they were going, and an asker still on its way gives up.
//   KeyboardMoved  the window system moved the keyboard (Qt heard of it). To the asker: the
//                  keys held go on. Away from an asker that had it: the user's turn (a click on
//                  a manager's frame, another program), which ends the keys typed ahead; but a manager
//                  gives the keyboard to a window it maps, and an owner of the asker that was
//                  not on the screen when the asker asked does so once. A manager that moves
//                  the keyboard on its own as a window goes (xfwm4 gives it to the owner of a
//                  box that closes, even just after the program asked for another window) is
//                  weighed once the X events sent with the move are read:
//   EventsRead     the move stands (the keyboard still there by the X events), it went to a
//                  window of the program below the asker, the asker is mapped and on the screen,
//                  no window waits, and no press or key of the user's was read since the
//                  request: the move was the manager's, and the asker takes the keyboard again
//                  (a pass). The request lasts until the window system answers it: a pass is
//                  made for each such move, as often as the manager makes one, except the move
//                  that answers a pass by putting the keyboard elsewhere: the manager refused,
//                  and its moves stand until the program asks again; another program taking
//                  the keyboard meanwhile leaves the pass unanswered, and the manager's next
//                  move is its own again. The user's press or key ends the request too. A manager that answers one of
//                  two requests and drops the other, or answers the older one late, is passed on to the newer asker.
//
// Windows are named by an opaque number; what the driver knows of them (shown, on the screen,
// which window owns which) comes with the event.
#include <cstdint>
#include <vector>

namespace platform::win::keyboard {

using WindowId = std::uintptr_t;  // 0: none

// The asker taking the keyboard again after a manager's own move.
enum class Pass {
  None,      // none made, or answered by the keyboard reaching the asker
  Awaiting,  // made: the manager's next move of the keyboard is its answer
  Refused,   // answered by a move elsewhere: the manager's moves stand for this request
};

struct State {
  bool managerMoves = false;    // a window manager runs, which may move the keyboard on its own
  WindowId asker = 0;           // the window that asked for the keyboard last
  bool answered = true;         // the window system moved the keyboard since the asker asked
  bool awaitingScreen = false;  // the asker is activated once it and its owners are on the screen
  // Keys typed ahead: from the request until the user's press or turn elsewhere.
  bool typingAhead = false;
  WindowId from = 0;         // the window the keyboard was in when the asker asked
  bool hadKeyboard = false;  // the asker had the keyboard since it asked
  // Keys held from a window on its way out belong to this window: sent on once it asked and has
  // the keyboard.
  WindowId keysFor = 0;
  std::vector<WindowId> ownersOnTheirWay;  // owners of the asker not on the screen when it asked
  // The manager's own moves of the keyboard.
  std::uint64_t inputWhenAsked = 0;  // the user's presses and keys read off X by the request
  Pass pass = Pass::None;            // the asker's last pass and its answer
  WindowId managerMovedTo = 0;       // a move awaiting the events read with it
};

enum class Kind { Asked, KeyTyped, Exposed, Pressed, KeyboardMoved, EventsRead, AskerGone };

struct Event {
  static Event Of(Kind kind, WindowId window = 0);

  Kind kind = Kind::Asked;
  WindowId window = 0;  // the asker, the window typed in, exposed, pressed, moved to
  // The asker (for Asked, the window asking) as the driver sees it now.
  bool askerShown = true;      // shown and not minimised
  bool askerOnScreen = false;  // exposed
  bool askerReady = false;     // it and its owners are on the screen
  // Asked: the active window if another, whether the asker already has Qt's keyboard, its owners
  // not on the screen yet, the user's presses and keys read off X so far.
  WindowId from = 0;
  bool hasKeyboard = false;
  std::vector<WindowId> ownersOffScreen;
  std::uint64_t inputRead = 0;  // also EventsRead
  // KeyTyped and Pressed: the window belongs to the asker (the asker or one of its own windows).
  bool inAsker = false;
  // KeyTyped: a popup or tooltip; an owner of the asker; a window a waiting one blocks.
  bool popup = false;  // also EventsRead: the window moved to
  bool ownerOfAsker = false;
  bool blocked = false;
  // KeyTyped: the key reached a window on its way out; `window` is the one it returns the keyboard to.
  bool leaving = false;
  // KeyboardMoved: a move the user or a manager made (not a grab's start or end).
  bool keyboardMove = true;
  // EventsRead: the keyboard still in `window`, by Qt and by the X events read; `window` stands
  // below the asker, which is mapped by them; a modal window waits.
  bool stillThere = false;
  bool belowAsker = false;
  bool waiting = false;
};

enum class Do {
  Activate,     // raise `window` and give it the keyboard (also a manager's move answered)
  SendHeld,     // the keys held go on to the asker's focus widget, in order
  Hold,         // the key at hand is held for the asker
  GiveUp,       // the keys held go where they were typed
  AwaitEvents,  // ask the server for a mark after the events sent so far (EventsRead, `window`)
};

struct Action {
  Do what = Do::Activate;
  WindowId window = 0;
  bool operator==(const Action&) const = default;
};

struct Step {
  State state;
  std::vector<Action> actions;
};

Step Next(State state, const Event& event);

// The window the keyboard is in or on its way to: the active one, unless the asker asked since
// the window system last moved the keyboard (it has not answered yet), or no window is active.
WindowId KeyboardWindow(const State& state, WindowId active, bool activeShown, bool askerShown, bool askerMinimised);

}  // namespace platform::win::keyboard
