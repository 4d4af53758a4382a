#include "window_helpers.h"

using namespace platform::win;

namespace core {

void ToggleMaximizeToWorkArea(HWND hwnd) {
  SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
  if (!IsZoomed(hwnd)) return;
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  MoveWindow(hwnd, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

}  // namespace core
