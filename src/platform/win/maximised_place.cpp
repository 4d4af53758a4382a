// A maximised window fills the work area of its screen and a restored one goes
// back to where it stood, whoever asked (a caption button, a double click on the
// caption, the system menu, the code). A window manager fits a maximised window
// itself; without one (a bare X server, the offscreen platform) only the program
// does, and Qt leaves a restored window at the maximised size.
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "platform/win/window_manager.h"
#include "platform/win/window_object.h"

namespace platform::win {
namespace {

QRect WorkAreaOf(const QWidget* widget) {
  const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// The native window is sized rather than the widget: sizing the widget would
// end its maximised state.
void FitToWorkArea(QWidget* widget) {
  const QRect area = WorkAreaOf(widget);
  if (area.isEmpty() || widget->frameGeometry() == area) return;
  widget->winId();  // a window not shown yet gets its native window now, at the size asked
  if (QWindow* native = widget->windowHandle()) native->setGeometry(area);
}

}  // namespace

void ShowMaximisedInWorkArea(WindowObject* window) {
  QWidget* widget = window->widget;
  if (!widget->isMaximized()) window->placeBeforeMaximised = widget->geometry();
  // One not on the screen yet maps where it stays: mapped at its normal place and moved after,
  // it carried along what the screen showed under that place until it painted. (Not maximised
  // yet, the widget itself is sized: its native window takes the widget's size as it shows.)
  if (!widget->isVisible() && !ManagerMaximises()) widget->setGeometry(WorkAreaOf(widget));
  widget->showMaximized();
  // A size asked of a manager now would end the maximised state it knows (its
  // restore button and caption would not restore the window).
  if (!Live(window) || window->widget == nullptr || !widget->isMaximized() || ManagerMaximises()) return;
  FitToWorkArea(widget);
}

// A manager puts the window back at its own record of the place; the program's
// is the same and also holds where none runs.
void ShowNormalAtFormerPlace(WindowObject* window) {
  QWidget* widget = window->widget;
  const bool fromMaximised = widget->isMaximized() && !widget->isMinimized();
  const QRect place = fromMaximised ? std::exchange(window->placeBeforeMaximised, QRect()) : QRect();
  widget->showNormal();
  if (!Live(window) || window->widget == nullptr || widget->isMaximized() || !place.isValid()) return;
  widget->setGeometry(place);  // the window hears of its size before this returns
}

}  // namespace platform::win
