#pragma once
// Whether a window manager runs on the program's display, and what the program leaves to one:
// each manager's own behaviour the window layer depends on is named here once, and the places
// that depend on it ask by that name. Without a manager (the offscreen platform, a bare X
// server) the window layer does that work itself: it keeps a minimised window hidden, and
// places, raises and gives the keyboard to windows on its own; with one, those are left to it,
// and a minimised window stays within the user's reach (a task-bar entry or an icon). The
// window tests named with each question show the behaviour under openbox and xfwm4 and on a
// bare server.

namespace platform::win {

bool WindowManagerPresent();

// The manager maps, raises and gives the keyboard to the window it is asked for (as a task bar
// asks), and to the window it maps last; without one the program raises a window and its owned
// windows and sets the X focus itself. (keyboard_place; second_start_keyboard_test,
// desktop_windows_test's sign-ins)
inline bool ManagerGivesTheKeyboard() { return WindowManagerPresent(); }

// The manager may move the keyboard on its own as a window goes: to the owner of a box that
// closes, or on to another window before it unmaps the one it minimises (xfwm4). Such a move is
// weighed once the events sent with it are read. (keyboard_place's PassOnTheManagersMove,
// modal_front; second_start_keyboard_test, desktop_windows_test's task-bar minimise)
inline bool ManagerMovesTheKeyboardItself() { return WindowManagerPresent(); }

// The manager keeps a minimised window on its task bar and restores it from there by mapping it
// again (the family of a waiting window comes back by those mappings); without one the layer
// hides a minimised window and only the program brings it back. (window_state, minimised_window,
// modal_front; desktop_windows_test, task_bar_entries_test)
inline bool ManagerKeepsMinimisedWindows() { return WindowManagerPresent(); }

// The manager fits a maximised window to the work area itself, and a size asked of it meanwhile
// would end the state it knows; without one the program sizes it. (maximised_place;
// desktop_windows_test's restored windows)
inline bool ManagerMaximises() { return WindowManagerPresent(); }

// The manager keeps a window's owned windows (its transients) above it and takes them along
// when it is minimised; it reads WM_TRANSIENT_FOR as it takes a window on. (window_owners,
// transient_owner, forms' owned windows; desktop_owned_windows_test)
inline bool ManagerKeepsOwnedWindows() { return WindowManagerPresent(); }

// The manager frames a window (caption, buttons, moves by the caption); without one a form
// draws a title bar of its own. (forms' caption; manager_frame_test, caption_buttons_test)
inline bool ManagerFramesWindows() { return WindowManagerPresent(); }

}  // namespace platform::win
