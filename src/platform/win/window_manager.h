#pragma once
// Whether a window manager runs on the program's display, and what the program leaves to one:
// each manager's own behaviour the window layer depends on is named here once, and the places
// that depend on it ask by that name. Without a manager (the offscreen platform, a bare X
// server) the window layer does that work itself: it keeps a minimised window hidden, and
// places, raises and gives the keyboard to windows on its own; with one, those are left to it,
// and a minimised window stays within the user's reach (a task-bar entry or an icon). The
// window tests named with each question show the behaviour under openbox and xfwm4 and on a
// bare server.

// What a manager does of its own, and differently from another, is answered where the program
// reads it off the X events, never by asking which manager runs: the same rule serves openbox,
// xfwm4 and a manager not tried, and each rule below has the test that shows it.
//   - The manager hands the keyboard on before it unmaps a window it minimises (xfwm4), at times
//     well before: a move to a blocked window is weighed only once the manager has answered a
//     request sent after it (it has done its steps of the moment by then), one made while the
//     waiting window leaves the screen brings nothing back, and a way back not made yet as it
//     leaves is dropped. (family_steps, modal_front, events_read; task_bar_minimise_test,
//     desktop_windows_test's ATaskBarMinimiseOfAWaitingWindowStaysDown)
//   - The manager gives the keyboard to the owner of a box that closes, also just after the
//     program asked for another window in front (xfwm4): that move, to a window below the one
//     asked for, soon after the request and with no press or key since, goes on to the window
//     asked for. (keyboard_steps, keyboard_place;
//     second_start_keyboard_test's TheKeyboardAfterTheManagersOwnMove)
//   - The manager passes a maximised window's state through normal as it brings the window back
//     from minimised (xfwm4): a restored size on that way back is not told as a restore.
//     (window_bridge; desktop_windows_test's ARestoredWindow)
//   - The manager frames a new window at one place and moves the frame to the window's own place
//     later, with no notice to the window (openbox under load): the window hears its place once
//     the frame stands whole around it. (framed_place; manager_frame_test)
//   - The manager refuses an activation stamped with the time of the program's last input once
//     the user worked elsewhere since (both, keeping programs from stealing the keyboard): the
//     program asks for its window as a task bar does, only where the user's own step leads.
//     (keyboard_place; second_start_keyboard_test, desktop_windows_test's sign-ins)
//   - The manager maps the windows it keeps with a minimised one in an order of its own as the
//     user brings one back from the task bar (both): the family comes back once those mappings
//     are read, the window asked for above the others. (family_steps, modal_front;
//     desktop_windows_test's TheWindowAskedForComesBackAboveTheOthers, task_bar_entries_test)

namespace platform::win {

bool WindowManagerPresent();

// The manager maps, raises and gives the keyboard to the window it is asked for (as a task bar
// asks), and to the window it maps last; without one the program raises a window and its owned
// windows and sets the X focus itself. (keyboard_place; second_start_keyboard_test,
// desktop_windows_test's sign-ins)
inline bool ManagerGivesTheKeyboard() { return WindowManagerPresent(); }

// The manager may move the keyboard on its own as a window goes: the first two behaviours
// listed above, with where they are answered and the tests that show them.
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
