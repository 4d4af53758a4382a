#pragma once
// Window placement shared by the main window and the ledger windows.
#include "uikit/kit_window_ref.h"

namespace core {

// Maximises the window to the desktop's work area, or restores a maximised
// one to the place it had before; a maximised window never covers the panels
// of the desktop. Works with and without a window manager: the window hears
// of its new size at once or when the window system has moved it.
void ToggleMaximizeToWorkArea(uikit::KitWindowRef window);

}  // namespace core
