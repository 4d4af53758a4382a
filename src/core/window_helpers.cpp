#include "window_helpers.h"

#include "uikit/kit_window_ref.h"

namespace core {

// The window layer fits a maximised window to the work area and puts a restored
// one back, with a window manager and without one.
void ToggleMaximizeToWorkArea(uikit::KitWindowRef window) {
  if (window.Widget() == nullptr) return;
  if (window.IsMaximized())
    window.Restore();
  else
    window.Maximize();
}

}  // namespace core
