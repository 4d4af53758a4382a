// A press on a window's own area gives it the keyboard before any procedure
// hears of the press (Qt's click focus); for the parts that take no keyboard the
// widget that had it before gets it back.
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include "platform/win/keyboard_place.h"

namespace platform::win {
namespace {

// Per window, the widget inside it that had the keyboard when the window itself took it.
QHash<const QWidget*, QPointer<QWidget>>& FocusBeforeWindow() {
  static QHash<const QWidget*, QPointer<QWidget>> before;
  return before;
}

}  // namespace

void NoteFocusChanges() {
  static bool noting = false;
  if (noting || qApp == nullptr) return;
  noting = true;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
    if (now == nullptr || !now->isWindow()) return;
    if (old && old != now && old->window() == now)
      FocusBeforeWindow().insert(now, old);
    else
      FocusBeforeWindow().remove(now);
  });
  QObject::connect(qApp, &QObject::destroyed, [] { noting = false; });
}

void KeepFocusAtPress(QWidget* window) {
  if (window == nullptr) return;
  window = window->window();
  if (QApplication::focusWidget() != window) return;
  const QPointer<QWidget> before = FocusBeforeWindow().value(window);
  if (before && before->window() == window && before->isVisible() && before->isEnabled())
    before->setFocus(Qt::OtherFocusReason);
}

}  // namespace platform::win
