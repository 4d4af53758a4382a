#include "core/window_helpers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/busy_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace {

using namespace platform::win;
using platform::forms::ControlKind;
using platform::forms::ControlDefinition;
using platform::forms::Form;

Form* OpenPlainForm(const char* name, std::vector<ControlDefinition> controls = {}) {
  platform::forms::FormDefinition definition;
  definition.name = name;
  definition.x = 40;
  definition.y = 30;
  definition.width = 320;
  definition.height = 200;
  definition.controls = std::move(controls);
  auto* form = new Form(definition);
  EXPECT_TRUE(platform::forms::OpenForm(form, nullptr, false));
  return form;
}

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

TEST(ToggleMaximizeToWorkArea, MaximisesToTheWorkAreaAndRestoresThePlace) {
  Form* form = OpenPlainForm("窗口位置");
  const HWND hwnd = form->Handle();
  const RECT before = WindowRect(hwnd);

  core::ToggleMaximizeToWorkArea(hwnd);
  platform::forms::ProcessEvents();
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  const RECT maximised = WindowRect(hwnd);
  EXPECT_TRUE(IsZoomed(hwnd));
  EXPECT_EQ(maximised.right - maximised.left, area.right - area.left);
  EXPECT_EQ(maximised.bottom - maximised.top, area.bottom - area.top);

  core::ToggleMaximizeToWorkArea(hwnd);
  platform::forms::ProcessEvents();
  const RECT after = WindowRect(hwnd);
  EXPECT_FALSE(IsZoomed(hwnd));
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  platform::forms::CloseForm(form);
}

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

TEST(BusyWindow, StaysWhileTheWatchedTimerRunsAndClosesAfterItStops) {
  Form* caller = OpenPlainForm("长时间操作", {ControlDefinition("忙碌标志", ControlKind::Timer, 0, 0, 0, 0)});
  caller->SetTimerInterval("忙碌标志", 500);
  core::ShowBusyWindow(caller, "忙碌标志", caller);
  ASSERT_TRUE(platform::forms::FormIsLoaded(core::kBusyWindowName));

  EXPECT_FALSE(WaitFor([] { return !platform::forms::FormIsLoaded(core::kBusyWindowName); }, 700))
      << "the popup stays while the operation runs";
  caller->SetTimerInterval("忙碌标志", 0);
  EXPECT_TRUE(WaitFor([] { return !platform::forms::FormIsLoaded(core::kBusyWindowName); }, 1500))
      << "the popup closes at its next tick";
  platform::forms::CloseForm(caller);
}

}  // namespace
