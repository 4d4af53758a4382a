/*
 * Drives two window helpers on real open forms: one switches a window between the work area and
 * its former place, the other keeps a popup up while a timer of the calling form runs. Their
 * effects arrive through later events or timer ticks, so the checks pump events until the expected
 * state shows or the wait gives up. Each test opens its own form and closes it at the end.
 */
#include "core/window_helpers.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>
#include <QWidget>

#include "core/busy_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "support/event_waits.h"

namespace {

using namespace platform::win;
using platform::forms::ControlDefinition;
using platform::forms::ControlKind;
using platform::forms::Form;
using testsupport::PumpUntil;

// The test that gets the form closes it with CloseForm. The fixed place and size give the restore
// check a rectangle to come back to.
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

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Also on an X server without a window manager, where nothing but the routine
// itself gives the window its maximised size (the size arrives a moment later).
TEST(ToggleMaximizeToWorkArea, MaximisesToTheWorkAreaAndRestoresThePlace) {
  Form* form = OpenPlainForm("窗口位置");
  const HWND hwnd = form->Handle();
  int sizeMessages = 0;
  // The empty control name attaches the handler to the form itself. It is added after opening, so
  // size changes from the opening call are not counted.
  form->On("", platform::forms::EventKind::Resized, [&](platform::forms::Event&) { ++sizeMessages; });
  const RECT before = WindowRect(hwnd);

  core::ToggleMaximizeToWorkArea(hwnd);
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  EXPECT_TRUE(PumpUntil([&] { return SameRect(WindowRect(hwnd), area); }));
  EXPECT_TRUE(IsZoomed(hwnd));
  EXPECT_GT(sizeMessages, 0) << "the window hears of its new size";

  // The same call goes back because the window is now maximised; the rectangle has to match the
  // old one on all four sides.
  core::ToggleMaximizeToWorkArea(hwnd);
  EXPECT_TRUE(PumpUntil([&] { return SameRect(WindowRect(hwnd), before); }));
  EXPECT_FALSE(IsZoomed(hwnd));
  platform::forms::CloseForm(form);
}

TEST(BusyWindow, StaysWhileTheWatchedTimerRunsAndClosesAfterItStops) {
  Form* caller = OpenPlainForm("长时间操作", {ControlDefinition("忙碌标志", ControlKind::Timer, 0, 0, 0, 0)});
  // A non-zero interval starts the timer, which marks the operation as running; setting it to 0
  // further down marks its end.
  caller->SetTimerInterval("忙碌标志", 500);
  core::ShowBusyWindow(caller, "忙碌标志", caller);
  ASSERT_TRUE(platform::forms::FormIsLoaded(core::kBusyWindowName));

  // The popup looks at the watched timer at each tick of its own clock: after one, it still
  // stands while the operation runs.
  int ticks = 0;
  // Serves as the context of the connections. It is destroyed before ticks, which is declared
  // above it, so no tick can reach the counter after it is gone.
  const QObject counting;
  // Qt calls slots in the order they were connected, so a slot the popup connected while being
  // shown runs before this counter. Once a tick is counted, the popup has had its look at the
  // timer.
  for (QTimer* clock : platform::forms::FindForm(core::kBusyWindowName)->Window()->findChildren<QTimer*>())
    QObject::connect(clock, &QTimer::timeout, &counting, [&] { ++ticks; });
  // The wait also ends if the popup disappears, so closing too early fails at the next check and
  // not by running out of time.
  ASSERT_TRUE(PumpUntil([&] { return ticks > 0 || !platform::forms::FormIsLoaded(core::kBusyWindowName); }));
  EXPECT_TRUE(platform::forms::FormIsLoaded(core::kBusyWindowName)) << "the popup stays while the operation runs";
  caller->SetTimerInterval("忙碌标志", 0);
  EXPECT_TRUE(PumpUntil([] { return !platform::forms::FormIsLoaded(core::kBusyWindowName); }))
      << "the popup closes at its next tick";
  platform::forms::CloseForm(caller);
}

}  // namespace
