#pragma once
// The one reader of the X server's events: what the server has told the program so far, as read
// off the connection in order, the news of the program's windows for those who watch them, and
// a wait for the rest of what the server sent before now. A window manager takes several steps at once
// (it hands the keyboard on, then unmaps the window it minimises; it raises a window as it maps
// it): a step of the program that depends on the manager's other steps of the moment waits
// until the events sent with the one at hand are read, by a mark asked of the server, which
// comes back after them. No timer and no question to the server about its present state.
// Off X (the offscreen platform) the wait ends after the event at hand, and the answers come
// from Qt.
#include <qwindowdefs.h>

#include <cstdint>
#include <functional>

namespace platform::win {

// Starts reading the X server's events for the answers below (once; with the first window of
// the layer, before any window of the program is mapped).
void WatchEventsRead();

// One X event about a window, as a watch hears it.
struct XNews {
  enum class Kind {
    Mapped,      // a window of the program went on the screen (its own MapNotify)
    Unmapped,    // it left the screen
    Reparented,  // it went into a window manager's frame, or back to the root window
    Configured,  // a window whose structure the program watches (a frame) moved or was resized
    Destroyed,   // any window the program heard of was destroyed
    CloseAsked,  // the window manager asks a window of the program to close (WM_DELETE_WINDOW)
  };
  Kind kind = Kind::Mapped;
  WId window = 0;
};

// `watch` hears each piece of news from now on, once the answers below have taken the event in;
// a watch answering true takes the event from Qt (a close request the program answers itself).
// Off X nothing is heard. The number returned ends the watch.
int WatchX(std::function<bool(const XNews&)> watch);
void StopWatchingX(int watch);

// Runs `then` once every X event the server sent before this call is read and handled: a mark
// asked of the server comes back after them.
void AfterEventsRead(std::function<void()> then);

// Runs `then` once the window manager has answered a request sent now that changes nothing
// (_NET_REQUEST_FRAME_EXTENTS for a window of the program's own, never mapped): a manager
// handles what it is sent in order, so the steps it was taking at the moment (the hand-over of
// the keyboard as it minimises a window, then that window's unmap) are read by then. Without a
// manager that says it answers that request, as AfterEventsRead.
void AfterManagerAnswers(std::function<void()> then);

// The native window the last move of the keyboard read off X put it in; 0 when it went to no
// window of the program, or none was read.
WId KeyboardReadOffX();

// Whether the events read off X so far have the native window mapped (a window heard of
// before they were read: whether the server has it mapped now).
bool MappedReadOffX(WId window);

// How many presses and keys of the user's were read off X (or, off X, reached the program).
std::uint64_t UserInputReadOffX();

// Whether the last focus change read off X for the native window moved the keyboard: the
// focus a grab takes as it starts and gives back as it ends (a menu or a popup opening or
// closing) moves nothing the user or a manager asked for.
bool IsKeyboardMove(WId window);

}  // namespace platform::win
