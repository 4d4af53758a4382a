#pragma once
// Real input for the drawn-control tests: Qt mouse, key and input-method
// events sent to a host window, so that the window layer records the cursor
// and the modifier keys the controls read, exactly as in the running program.
#include <QCoreApplication>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "platform/win/win.h"

namespace kittest {

inline QWidget* HostWidget(platform::win::HWND hwnd) { return platform::win::WidgetFromWindow(hwnd); }

inline void SendMouse(platform::win::HWND hwnd, QEvent::Type type, int x, int y,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* widget = HostWidget(hwnd);
  const QPoint local(x, y);
  const QPoint global = widget->mapToGlobal(local);
  QCursor::setPos(global);
  const bool move = type == QEvent::MouseMove;
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : (move ? Qt::MouseButtons() : Qt::MouseButtons(button));
  QMouseEvent event(type, QPointF(local), QPointF(global), move ? Qt::NoButton : button, held, modifiers);
  QCoreApplication::sendEvent(widget, &event);
}

inline void MoveMouse(platform::win::HWND hwnd, int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  SendMouse(hwnd, QEvent::MouseMove, x, y, modifiers);
}
inline void PressMouse(platform::win::HWND hwnd, int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  SendMouse(hwnd, QEvent::MouseButtonPress, x, y, modifiers);
}
inline void ReleaseMouse(platform::win::HWND hwnd, int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  SendMouse(hwnd, QEvent::MouseButtonRelease, x, y, modifiers);
}
inline void ClickAt(platform::win::HWND hwnd, int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  MoveMouse(hwnd, x, y, modifiers);
  PressMouse(hwnd, x, y, modifiers);
  ReleaseMouse(hwnd, x, y, modifiers);
}
inline void RightPressAt(platform::win::HWND hwnd, int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  SendMouse(hwnd, QEvent::MouseButtonPress, x, y, modifiers, Qt::RightButton);
  SendMouse(hwnd, QEvent::MouseButtonRelease, x, y, modifiers, Qt::RightButton);
}
// Press, release, double click, release: what the system delivers for a double
// click to a window class with double clicks (the test hosts have none, so the
// double click is sent as the message).
inline void DoubleClickAt(platform::win::HWND hwnd, int x, int y) {
  PressMouse(hwnd, x, y);
  ReleaseMouse(hwnd, x, y);
  platform::win::SendMessage(hwnd, platform::win::WM_LBUTTONDBLCLK, platform::win::MK_LBUTTON,
                             platform::win::MAKELPARAM(x, y));
  ReleaseMouse(hwnd, x, y);
}

// Press and release of one key; text is what the key types (empty for editing keys).
inline void TapKey(platform::win::HWND hwnd, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                   const QString& text = QString()) {
  QWidget* widget = HostWidget(hwnd);
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QCoreApplication::sendEvent(widget, &release);
}

// Characters typed one key each (ASCII).
inline void TypeKeys(platform::win::HWND hwnd, const QString& text) {
  for (QChar c : text) TapKey(hwnd, 0, Qt::NoModifier, QString(c));
}

// Text committed whole by an input method (Chinese input).
inline void CommitText(platform::win::HWND hwnd, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(HostWidget(hwnd), &event);
}

}  // namespace kittest
