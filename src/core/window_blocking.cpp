/*
 * Relays a window's WindowBlocked and WindowUnblocked events to a callback as true and false,
 * through an event filter that is a QObject child of that window.
 */
#include "core/window_blocking.h"

#include <QEvent>
#include <QWidget>
#include <utility>

namespace core {

WindowBlockingWatch::WindowBlockingWatch(QWidget* window, std::function<void(bool)> changed)
    : QObject(window), changed_(std::move(changed)) {
  window->installEventFilter(this);
}

bool WindowBlockingWatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && changed_) {
    if (event->type() == QEvent::WindowBlocked) changed_(true);
    if (event->type() == QEvent::WindowUnblocked) changed_(false);
  }
  return false;
}

}  // namespace core
