/*
 * Polls a condition while the program's events run, and finds a window's stacking place and
 * keyboard focus by matching its winId with what the X connection reports.
 */
#include "screen_state.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstddef>
#include <vector>

#include "platform/forms/runtime.h"
#include "program/x_session.h"

namespace e2e {

bool BecomesTrue(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    // Checked only after a failed try, so a condition already true succeeds without any wait.
    if (clock.elapsed() > 3000) return false;
    platform::forms::Delay(10);
  }
  return true;
}

int StackPlace(const XSession& x, QWidget* window) {
  const std::vector<TopWindow> windows = x.Windows();
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (window && windows[i].id == window->winId()) return static_cast<int>(i);
  return -1;
}

bool MappedAbove(const XSession& x, QWidget* upper, QWidget* lower) {
  const int up = StackPlace(x, upper), low = StackPlace(x, lower);
  // Without the checks for 0 or more, an unmapped lower window (-1) would count as below an upper
  // one at 0.
  return up >= 0 && low >= 0 && up > low;
}

bool KeyboardIn(const XSession& x, QWidget* window) {
  return window && x.FocusedWindow() == window->winId() && QGuiApplication::focusWindow() == window->windowHandle();
}

}  // namespace e2e
