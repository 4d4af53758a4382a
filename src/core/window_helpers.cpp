#include "window_helpers.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include "platform/win/win.h"
#include "platform/win/window_manager.h"

namespace core {

namespace {

// Where a window stood before ToggleMaximizeToWorkArea maximised it, kept on
// the window itself so that it goes with it.
constexpr const char* kRestoredPlace = "tavrinRestoredPlace";

// Sizes a maximised window to the work area. The native window is moved rather
// than the widget: moving the widget would end its maximised state.
void FitToArea(QWidget* widget, const QRect& area) {
  if (QWindow* native = widget->windowHandle()) native->setGeometry(area);
}

}  // namespace

// A window manager fits a maximised window to the work area by itself; without
// one (a bare X server) nothing does, so the window is sized here, and put back
// at its former place when it is restored.
void ToggleMaximizeToWorkArea(uikit::KitWindowRef window) {
  QWidget* widget = window.Widget();
  if (widget == nullptr) return;
  if (window.IsMaximized()) {
    const QVariant place = widget->property(kRestoredPlace);
    widget->setProperty(kRestoredPlace, QVariant());
    window.Restore();
    if (window.Widget() == nullptr || window.IsMaximized() || !place.isValid()) return;
    // The window hears of the size change before this returns.
    widget->setGeometry(place.toRect());
    return;
  }
  const QRect before = widget->geometry();
  window.Maximize();
  if (window.Widget() == nullptr || !window.IsMaximized()) return;
  widget->setProperty(kRestoredPlace, before);
  // A window manager fits the window to the work area itself; a size asked of it now would
  // end the maximised state it knows (its restore button and caption would not restore it).
  if (platform::win::WindowManagerPresent()) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  if (widget->frameGeometry() != area) FitToArea(widget, area);
}

}  // namespace core
