/*
 * Drives controls by sending window messages to their host, so the input takes the window's own
 * message path and has been handled when the call returns.
 */
#include "uikit/kit_input.h"

#include "uikit/dui_control.h"
#include "uikit/dui_window.h"

using namespace platform::win;

namespace uikit {

void SimulateClick(const DuiControl& control) {
  const KitWindowRef host = control.Host();
  if (!host) return;
  const KitRect r = control.GetRect();
  // The middle of the control, truncated: x 10 with width 25 gives 22.
  const LPARAM at = MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
  SendMessage(host, WM_MOUSEMOVE, 0, at);
  SendMessage(host, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessage(host, WM_LBUTTONUP, 0, at);  // a dead handle (the click closed the window) takes nothing
}

void TypeCharacter(const DuiWindow& window, int character) {
  // Only the low byte is sent: 0x141 arrives as 0x41.
  if (const KitWindowRef host{window}) SendMessage(host, WM_CHAR, WPARAM(character & 0xFF), 1);
}

}  // namespace uikit
