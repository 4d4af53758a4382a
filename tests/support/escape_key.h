#pragma once
// Esc as the keyboard gives it, shortcuts included (a key event sent straight to a
// widget passes them by): for a window that is not a form, such as a print preview.
// A test program using it links Qt6::Test.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Once the window is the active one: Esc to the widget with its keyboard, then the events
// it posted run. True when the window is gone or hidden after it.
inline bool EscapeLeaves(QWidget* window) {
  const QPointer<QWidget> alive = window;
  for (int i = 0; i < 100 && alive && QApplication::activeWindow() != alive; ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  if (!alive) return true;
  QTest::keyClick(alive->focusWidget() ? alive->focusWidget() : alive.data(), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return !alive || !alive->isVisible();
}

}  // namespace testsupport
