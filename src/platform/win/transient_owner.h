#pragma once
// A window manager reads which window owns another (WM_TRANSIENT_FOR) when it takes the owned
// window on, and ignores an owner it does not manage yet: a window shown before its owner
// (a form that opens its companion while it loads) would stay an ordinary window for it, under
// its owner and even under the main window.
class QWidget;

namespace platform::win {

// Writes the window's WM_TRANSIENT_FOR again (its transient parent's window), so that the
// manager reads it anew now that the owner is on the screen. Nothing without a window manager,
// off X11 or for a window without a transient parent.
void AnnounceOwnerAgain(QWidget* window);

}  // namespace platform::win
