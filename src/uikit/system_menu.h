#pragma once
// The system menu of a kit window, shown from its caption icon: restore,
// move, size, minimise, maximise and close, each posting its WM_SYSCOMMAND.
#include "platform/win/win.h"

class QMenu;

namespace uikit {

// Pops the menu up at a screen position and returns at once; the menu goes
// away by itself when a command is chosen or the user clicks elsewhere.
QMenu* ShowSystemMenu(platform::win::HWND hwnd, int screenX, int screenY);

}  // namespace uikit
