#include "window_helpers.h"

#include <QRect>
#include <QVariant>
#include <QWidget>
#include <QWindow>

using namespace platform::win;

namespace core {

namespace {

// Where a window stood before ToggleMaximizeToWorkArea maximised it, kept on
// the window itself so that it goes with it.
constexpr const char* kRestoredPlace = "tavrinRestoredPlace";

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Sizes a maximised window to the work area. The native window is moved rather
// than the widget: moving the widget would end its maximised state.
void FitToArea(QWidget* widget, const RECT& area) {
  if (QWindow* native = widget->windowHandle())
    native->setGeometry(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top));
}

}  // namespace

// A window manager fits a maximised window to the work area by itself; without
// one (a bare X server) nothing does, so the window is sized here in every case,
// and put back at its former place when it is restored.
void ToggleMaximizeToWorkArea(HWND hwnd) {
  QWidget* widget = WidgetFromWindow(hwnd);
  if (widget == nullptr) return;
  if (IsZoomed(hwnd)) {
    const QVariant place = widget->property(kRestoredPlace);
    widget->setProperty(kRestoredPlace, QVariant());
    SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    if (WidgetFromWindow(hwnd) == nullptr || IsZoomed(hwnd) || !place.isValid()) return;
    // The size change reaches the window (WM_SIZE) before this returns.
    widget->setGeometry(place.toRect());
    return;
  }
  const QRect before = widget->geometry();
  SendMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  if (WidgetFromWindow(hwnd) == nullptr || !IsZoomed(hwnd)) return;
  widget->setProperty(kRestoredPlace, before);
  RECT area{};
  RECT now{};
  if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0) || !GetWindowRect(hwnd, &now)) return;
  if (!SameRect(now, area)) FitToArea(widget, area);
}

}  // namespace core
