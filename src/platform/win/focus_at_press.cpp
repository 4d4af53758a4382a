// A press on a window's own area gives it the keyboard before any procedure
// hears of the press (Qt's click focus); for the parts that take no keyboard the
// widget that had it before gets it back.
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/win/keyboard_place.h"
#include "platform/win/window_owners.h"

namespace platform::win {
namespace {

struct FocusBefore {
  QPointer<QWidget> widget;  // null: the window never had the keyboard in a widget of its own
};

// Per window, the widget inside it that had the keyboard as the last press reached it, read
// before Qt's click focus moved it (the press reaches the window's native window first).
QHash<const QWidget*, FocusBefore>& FocusBeforePress() {
  static QHash<const QWidget*, FocusBefore> before;
  return before;
}

// Per window hidden by the program (minimised without a window manager), the widget that had
// its keyboard as the X server's late news of its activation came. Qt finds that widget hidden
// with its window and moves the window's keyboard on to the next widget of its tab order (a
// chart's list beside its grid): the window comes back with the keyboard where it was.
QHash<const QWidget*, QPointer<QWidget>>& FocusWhileHidden() {
  static QHash<const QWidget*, QPointer<QWidget>> held;
  return held;
}

class FocusAtPressWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt tells the window it is active before it moves the keyboard inside it.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      auto* window = static_cast<QWidget*>(watched);
      if (event->type() == QEvent::WindowActivate) {
        QWidget* focus = window->focusWidget();
        if (!window->isVisible() && focus && focus != window) FocusWhileHidden().insert(window, focus);
      } else if (window->isVisible()) {  // the window system's news of the showing may come first
        const QPointer<QWidget> held = FocusWhileHidden().take(window);
        if (held && held->window() == window && held->isVisible() && held->isEnabled())
          held->setFocus(Qt::OtherFocusReason);
      }
      return false;
    }
    if (event->type() != QEvent::MouseButtonPress || !event->spontaneous() || watched->isWidgetType()) return false;
    const auto* handle = qobject_cast<const QWindow*>(watched);
    if (QWidget* top = handle ? TopLevelOf(handle) : nullptr) FocusBeforePress().insert(top, {top->focusWidget()});
    return false;
  }
};

// The first widget of the window's tab order that takes the keyboard, where the window's
// activation puts it when no widget of its own had it yet.
QWidget* FirstTabStop(QWidget* window) {
  for (QWidget* next = window->nextInFocusChain(); next && next != window; next = next->nextInFocusChain())
    if (next->window() == window && next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus))
      return next;
  return nullptr;
}

}  // namespace

void NoteFocusChanges() {
  static QPointer<FocusAtPressWatch> watch;
  if (watch || qApp == nullptr) return;
  watch = new FocusAtPressWatch;
  watch->setParent(qApp);
  qApp->installEventFilter(watch);
}

void KeepFocusAtPress(QWidget* window) {
  if (window == nullptr) return;
  window = window->window();
  // The press put the keyboard in the window itself, or will as the window becomes active (a
  // press on a window not active yet, without a window manager).
  if (window->focusWidget() != window) return;
  const auto it = FocusBeforePress().constFind(window);
  if (it == FocusBeforePress().constEnd()) return;
  QWidget* before = it->widget;
  if (before == nullptr) before = FirstTabStop(window);
  if (before && before != window && before->window() == window && before->isVisible() && before->isEnabled())
    before->setFocus(Qt::OtherFocusReason);
}

}  // namespace platform::win
