#pragma once
// Whether a window manager runs on the program's display. Without one (the
// offscreen platform, a bare X server) the window layer does its work itself:
// it keeps a minimised window hidden, and places, raises and gives the keyboard
// to windows on its own; with one, those are left to it, and a minimised window
// stays within the user's reach (a task-bar entry or an icon).

namespace platform::win {

bool WindowManagerPresent();

}  // namespace platform::win
