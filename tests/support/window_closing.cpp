#include "support/window_closing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace testsupport {

// The form layer's own title bar names its close button so.
constexpr const char* kFormCaptionCloseButton = "formCaptionClose";

QAbstractButton* CloseButtonOf(QWidget* window) {
  if (window == nullptr) return nullptr;
  auto* button = window->findChild<QAbstractButton*>(kFormCaptionCloseButton);
  return button != nullptr && button->isVisible() ? button : nullptr;
}

bool ClickCloseButton(QWidget* window) {
  QAbstractButton* button = CloseButtonOf(window);
  if (button == nullptr) return false;
  button->click();
  return true;
}

void PressEscape(QWidget* window) {
  if (window == nullptr) return;
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

}  // namespace testsupport
