#pragma once
// Where the family of a waiting modal window stands, as a pure function of what the window
// system and the user did: (state, event) -> (new state, actions). The program's windows wait
// with the waiting one, go down with it and come back with it:
//
//   Up        -> GoingDown  the waiting window leaves the screen minimised (its drawn button,
//                           the manager's, a task bar's): the others are minimised after it. A
//                           way back asked for and not made yet is dropped: the minimise came
//                           after it, and the windows it was to bring back stay down with the
//                           family (xfwm4 hands the keyboard to the main window before it unmaps
//                           the one it minimises, and the events read with that move may come
//                           in before the unmap)
//   GoingDown -> Down       every window of the family has left the screen
//   GoingDown,
//   Down      -> ComingBack a window of the family comes back on the screen (a task-bar entry):
//                           the manager maps the others it keeps with it in an order of its own
//   ComingBack -> Up        once the events sent with that mapping are read: all come back, the
//                           one the manager gave the keyboard to (else the last mapped) above
//                           the others and the waiting one on top with the keyboard
//   GoingDown,
//   Down,
//   ComingBack -> Up        the user presses or types on a window of the family, or a window
//                           outside it comes back from the task bar: all come back at once
//   Up        -> Up         the keyboard moved to a window the waiting one blocks (a task-bar
//                           entry, Alt+Tab): once the events sent with that move are read and
//                           the manager has done the steps it was taking with it, the keyboard
//                           still there and the waiting window on the screen, not gone among
//                           them, the waiting one comes to the front. A manager may hand the
//                           keyboard on before it takes the window it minimises off the screen
//                           (xfwm4): that move is no request to come back.
//
// Where the keyboard goes as the family comes back: to the window of the waiting one's own
// (itself, or one it owns: a chart's editor) the user chose last, by a press on it (its drawn
// caption buttons too) or by the keyboard's move to it while the family was up; moves made while
// a way back is under way are the manager's as it maps the windows, not the user's.
//
// Without a window manager the family never leaves Up: a minimised window is off the screen
// until the program brings it back, and nothing else goes down with it. Windows are named by
// an opaque number; what the driver knows of them (shown, blocked, the windows on the screen)
// comes with the event.
#include <cstdint>
#include <vector>

namespace platform::win::family {

using WindowId = std::uintptr_t;  // 0: none

enum class Phase { Up, GoingDown, Down, ComingBack };

// A window taken down with the waiting one.
struct Member {
  WindowId window = 0;
  bool off = false;  // seen leave the screen since the way down began
};

struct State {
  bool managed = true;  // a window manager runs
  WindowId waiting = 0;
  Phase phase = Phase::Up;
  bool waitingOff = false;      // seen leave the screen since the way down began
  std::vector<Member> members;  // taken down with it, lowest in the stack first
  // On the way back: the window the user asked for, and the windows brought back that the
  // manager has not mapped yet (a manager raises each as it maps it, so the asked one and the
  // waiting one go above it again).
  WindowId asked = 0;
  std::vector<WindowId> returning;
  // A blocked window the keyboard moved to, until the events read with that move are in.
  WindowId keyboardMovedTo = 0;
  // ComingBack: the window of the family the manager mapped last.
  WindowId lastMapped = 0;
  // The window of its own that has the keyboard again when the family comes back (0: the
  // waiting one), and whether a way back is asked for and not made yet.
  WindowId keyboard = 0;
  bool comingBack = false;
  std::vector<WindowId> bringing;  // the windows that way back brings, while it is not made
};

enum class Kind {
  Unmapped,             // the X server took a window of the program off the screen
  Mapped,               // the X server put one on the screen
  WaitingMinimised,     // the program itself minimised the waiting window (its drawn button)
  WaitingStateChanged,  // the waiting window maximised or restored on the screen
  OtherRestored,        // another window of the program out of minimised by the window system
  KeyboardMoved,        // the keyboard moved to a window of the program
  EventsRead,           // the events the server sent up to the last AwaitEvents are read
  UserInput,            // a press or key of the user's on a window the waiting one blocks
  CloseRequested,       // the manager asks a window the waiting one blocks to close
  Pressed,              // the user pressed on a window of the waiting one's own
  BroughtBack,          // the way back asked for by BringAllBack is made
};

struct Event {
  static Event Of(Kind kind, WindowId window = 0);

  Kind kind = Kind::Mapped;
  WindowId window = 0;
  bool shown = true;     // Unmapped: the program still shows the window (the manager took it off)
  bool blocked = false;  // KeyboardMoved: a window the waiting one blocks
  bool own = false;      // KeyboardMoved: a window of the waiting one's own (no popup, no box)
  // EventsRead: the window the keyboard is in by the events read (0: none of the program's),
  // and whether the waiting window is on the screen by them.
  bool waitingMapped = true;
  // OtherRestored: the waiting window is minimised for the program.
  bool waitingMinimised = false;
  // Unmapped of the waiting window and WaitingMinimised: the program's other windows on the
  // screen, lowest in the stack first (those that go down with it).
  std::vector<WindowId> others;
};

enum class Do {
  TakeDown,      // minimise `windows` (lowest first) after the waiting window
  BringAllBack,  // `windows` (the members, in the order they went down) back, `window` (the
                 // one asked for, or none) above them and the waiting one on top, the keyboard in
                 // the state's `keyboard` as the way back is made (BroughtBack)
  RaiseOnTop,    // a window brought back was mapped: raise `window` (the asked one) and the waiting one
  AwaitEvents,   // wait for the events sent so far and the manager's steps of the moment (EventsRead)
  KeepState,     // the waiting window's state now is the one it comes back in
  DropWayBack,   // the way back asked for by BringAllBack and not made yet is not made; the
                 // windows it was to bring back go down with the family again
};

struct Action {
  Do what = Do::TakeDown;
  WindowId window = 0;
  std::vector<WindowId> windows;
  bool operator==(const Action&) const = default;
};

struct Step {
  State state;
  std::vector<Action> actions;
};

Step Next(State state, const Event& event);

}  // namespace platform::win::family
