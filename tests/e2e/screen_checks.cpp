#include "screen_checks.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_program.h"
#include "operators/login_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "program/x_session.h"

namespace e2e {

void ScreenProgramTest::SetUp() {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
  if (!x.IsOpen()) GTEST_SKIP() << "no XTEST on the display";
  driver.DriveForm(operators::kLoginWindowName, [this](platform::forms::Form&) {
    ++logins;
    SignInFirstOperator(settings.defaultOperatorPassword);
  });
}

QWidget* ScreenProgramTest::MainWidget() const { return main->Form()->Window(); }

bool BecomesTrue(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    platform::forms::Delay(10);
  }
  return true;
}

int StackPlace(const XSession& x, const QWidget* window) {
  const std::vector<TopWindow> windows = x.Windows();
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (window && windows[i].id == window->winId()) return static_cast<int>(i);
  return -1;
}

bool MappedAbove(const XSession& x, const QWidget* upper, const QWidget* lower) {
  const int up = StackPlace(x, upper), low = StackPlace(x, lower);
  return up >= 0 && low >= 0 && up > low;
}

bool KeyboardIn(const XSession& x, const QWidget* window) {
  return window && x.FocusedWindow() == window->winId() && QGuiApplication::focusWindow() == window->windowHandle();
}

}  // namespace e2e
