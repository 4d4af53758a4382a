/*
 * Filters the events of the whole application from construction to destruction, since a press
 * outside the list is delivered to some other widget. The press, the list and the box are compared
 * in screen coordinates.
 */
#include "core/drop_list_closing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

namespace core {

DropListClosing::DropListClosing(QWidget* list, std::function<QRect()> boxOnScreen, std::function<void()> close)
    : list_(list), boxOnScreen_(std::move(boxOnScreen)), close_(std::move(close)) {
  if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

DropListClosing::~DropListClosing() {
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool DropListClosing::eventFilter(QObject* watched, QEvent* event) {
  // The guarded pointer turns null if the list is destroyed first, and a hidden list needs no
  // closing.
  if (!list_ || !list_->isVisible()) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    const QRect list(list_->mapToGlobal(QPoint(0, 0)), list_->size());
    if (!list.contains(at) && !(boxOnScreen_ && boxOnScreen_().contains(at)) && close_) close_();
  } else if (event->type() == QEvent::WindowDeactivate && watched == list_->window() && close_) {
    close_();
  }
  return false;
}

}  // namespace core
