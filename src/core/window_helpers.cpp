#include "window_helpers.h"

using namespace platform::win;

namespace core {

// The window system fits a maximised window to the work area itself (panels
// stay uncovered); moving it there again would end its maximised state.
void ToggleMaximizeToWorkArea(HWND hwnd) {
  SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
}

}  // namespace core
