/*
 * Catches popup menus by polling from a timer, because a step that opens one may sit in the menu's
 * own event loop and return only after the menu closes. The same timer serves a step that returns
 * at once, driven then by the wait loop that follows it. Right clicks go to the native window, not
 * the widget.
 */
#include "popup_menus.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "event_waits.h"

namespace testsupport {

std::optional<MenuSeen> MenuShownBy(const std::function<void()>& show) {
  std::optional<MenuSeen> seen;
  QTimer poll;
  poll.setInterval(5);
  // Only the first visible menu is kept: later ticks return early, and a popup that is not a QMenu
  // is passed over.
  QObject::connect(&poll, &QTimer::timeout, [&seen] {
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (seen || !open || !open->isVisible()) return;
    // Everything is copied out before close(), since the menu's owner may delete it then.
    seen = MenuSeen{open->style(), open->font(), {}, open->grab().toImage()};
    for (const QAction* action : open->actions())
      if (!action->isSeparator()) seen->texts << action->text();
    open->close();
  });
  poll.start();
  show();
  QElapsedTimer clock;
  clock.start();
  while (!seen && clock.elapsed() < testsupport::kWaitGuardMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  poll.stop();
  // A menu that never opened from a non-blocking show must not stay behind.
  if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
  return seen;
}

void RightClick(QWidget* target) {
  // The top-level window must already have its native window, as windowHandle() is null before
  // that.
  QWidget* top = target->window();
  const QPoint at = target->rect().center();
  const QPointF local = target->mapTo(top, at);
  const QPointF global = target->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(top->windowHandle(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(top->windowHandle(), &release);
}

bool HasLatinWord(const QString& text) {
  // "打开(&O)", a tab and "Ctrl+O" shrink to "打开", which gives false; "Open(&O)" leaves "Open",
  // which gives true.
  QString caption = text.section(QLatin1Char('\t'), 0, 0);
  caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  return caption.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

}  // namespace testsupport
