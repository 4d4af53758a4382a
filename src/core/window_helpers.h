#pragma once
// Window placement shared by the main window and the ledger windows.
#include "platform/win/win.h"

namespace core {

// Maximises the window to the desktop's work area, or restores a maximised
// one; a maximised window never covers the panels of the desktop.
void ToggleMaximizeToWorkArea(platform::win::HWND hwnd);

}  // namespace core
