// Sizing a window with the keyboard ("大小" of the system menu): the arrows
// move the right and bottom edges, Enter or a mouse press keeps the size,
// Esc puts the window back as it was.
#include <QKeyEvent>
#include <QWidget>

#include "platform/win/window_object.h"

namespace platform::win {
namespace {

constexpr int kStep = 8;  // pixels per arrow press

void Finish(WindowObject* window, bool keep) {
  QWidget* top = window->widget ? window->widget->window() : nullptr;
  const QRect original = window->keySizing.geometry;
  window->keySizing = WindowObject::KeyboardSizing{};
  if (top == nullptr) return;
  top->releaseKeyboard();
  if (!keep) {
    top->setGeometry(original);
    ReportGeometry(window);
    if (!Live(window)) return;
  }
  SendMessage(window->handle, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace

void StartKeyboardSizing(WindowObject* window) {
  QWidget* top = window->widget ? window->widget->window() : nullptr;
  if (top == nullptr || top->isMaximized() || top->isMinimized()) return;
  window->keySizing = WindowObject::KeyboardSizing{true, top->geometry()};
  top->grabKeyboard();
  SendMessage(window->handle, WM_ENTERSIZEMOVE, 0, 0);
}

bool KeyboardSizingKey(WindowObject* window, int qtKey) {
  if (!window->keySizing.active) return false;
  QWidget* top = window->widget ? window->widget->window() : nullptr;
  if (top == nullptr) {
    window->keySizing = WindowObject::KeyboardSizing{};
    return false;
  }
  QSize size = top->size();
  switch (qtKey) {
    case Qt::Key_Left: size.rwidth() -= kStep; break;
    case Qt::Key_Right: size.rwidth() += kStep; break;
    case Qt::Key_Up: size.rheight() -= kStep; break;
    case Qt::Key_Down: size.rheight() += kStep; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: Finish(window, true); return true;
    case Qt::Key_Escape: Finish(window, false); return true;
    default: return true;  // other keys do nothing while sizing
  }
  top->resize(size.expandedTo(top->minimumSize()).boundedTo(top->maximumSize()));
  ReportGeometry(window);
  return true;
}

void EndKeyboardSizing(WindowObject* window) {
  if (window->keySizing.active) Finish(window, true);
}

}  // namespace platform::win
