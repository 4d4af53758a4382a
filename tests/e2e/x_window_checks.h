#pragma once
// What a window test waits for and reads on the X server the program runs on:
// a condition within a few seconds, a window's place in the stacking, whether it
// has the keyboard.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/forms/runtime.h"
#include "program/x_session.h"

namespace e2e {

// Lets the window events run until `done`, or until `ms` milliseconds have gone by.
inline bool BecomesTrue(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    platform::forms::Delay(10);
  }
  return true;
}

// The window's place in the X server's stacking of mapped top-level windows, the bottom
// one 0; -1 when it is not mapped.
inline int StackPlace(const XSession& x, const QWidget* window) {
  const std::vector<TopWindow> windows = x.Windows();
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (window && windows[i].id == window->winId()) return static_cast<int>(i);
  return -1;
}

inline bool MappedAbove(const XSession& x, const QWidget* upper, const QWidget* lower) {
  const int up = StackPlace(x, upper), low = StackPlace(x, lower);
  return up >= 0 && low >= 0 && up > low;
}

// The X server and Qt both give the keyboard to that top-level window.
inline bool KeyboardIn(const XSession& x, const QWidget* window) {
  return window && x.FocusedWindow() == window->winId() && QGuiApplication::focusWindow() == window->windowHandle();
}

}  // namespace e2e
