// A window that waits over the main window (总分类账, 辅助报表, 科目汇总表), minimised by a
// real click on its entry in the task bar at the screen's foot: it and the main window go down
// and stay down, also once the program and the manager have answered everything the click set
// off, until a second click on the entry brings it back above the main window with the keyboard.
// The manager may hand the keyboard to the main window before it takes the waiting one off the
// screen (xfwm4); that hand-over is no request to come back. Only a desktop has a task bar.
#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/main_window.h"
#include "form_driver.h"
#include "ledgers/general_ledger_window.h"
#include "platform/forms/form.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "statements/auxiliary_reports_window.h"
#include "uikit/dui_button.h"
#include "vouchers/summary_window.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;

// A waiting window and the main window's link that opens it.
struct Waiting {
  const char* name;
  int link;
  const char* testName;
};

void PrintTo(const Waiting& waiting, std::ostream* out) { *out << waiting.name; }

class TaskBarMinimise : public e2e::ScreenProgramTest, public testing::WithParamInterface<Waiting> {
 protected:
  // On the screen, not minimised, the manager's active window with the keyboard.
  bool UpWithTheKeyboard(const QWidget* window) const {
    return e2e::StackPlace(x, window) >= 0 && !x.Iconic(window->winId()) && x.ActiveWindow() == window->winId() &&
           e2e::KeyboardIn(x, window);
  }

  // A hand's click on the window's task-bar entry, where the task bar draws it.
  bool ClickTaskBarEntry(const QWidget* window) {
    std::optional<e2e::TopWindow> entry;
    if (!BecomesTrue([&] { return (entry = x.TaskBarEntryOf(window->winId())).has_value(); })) return false;
    x.Click(entry->x + entry->width / 2, entry->y + entry->height / 2);
    return true;
  }

  std::string Where(const QWidget* window, const QWidget* mainWindow) const {
    return "it is " + e2e::UpOrDownOf(x, window) + "; the main window is " + e2e::UpOrDownOf(x, mainWindow) + "; " +
           e2e::KeyboardPlaceOf(x);
  }
};

TEST_P(TaskBarMinimise, ItsEntryTakesTheFamilyDownUntilItBringsItBack) {
  if (!x.WindowManagerRuns()) GTEST_SKIP() << "no task bar without a window manager";
  const Waiting waiting = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* mainWindow = MainWidget();
  ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(mainWindow); }));
  bool driven = false;
  driver.DriveForm(waiting.name, [&](Form& form) {
    driven = true;
    QWidget* window = form.Window();
    ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(window) && e2e::MappedAbove(x, window, mainWindow); }))
        << "it opened out of sight or without the keyboard";
    for (int round = 1; round <= 10; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      ASSERT_TRUE(e2e::SettlesOnScreen(x, window)) << "it is not still on the screen";
      ASSERT_TRUE(ClickTaskBarEntry(window)) << "the task bar shows no entry for it";
      const auto bothDown = [&] { return MinimisedOnScreen(window) && MinimisedOnScreen(mainWindow); };
      ASSERT_TRUE(BecomesTrue(bothDown)) << "its entry did not take it and the main window down; "
                                         << Where(window, mainWindow);
      ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
      if (!bothDown()) {
        SaveScreen(std::string("task_bar_minimise_came_back_") + waiting.name);
        FAIL() << "it came back by itself; " << Where(window, mainWindow);
      }
      ASSERT_TRUE(ClickTaskBarEntry(window)) << "the task bar lost its entry";
      ASSERT_TRUE(BecomesTrue([&] {
        return UpWithTheKeyboard(window) && !MinimisedOnScreen(mainWindow) && e2e::MappedAbove(x, window, mainWindow);
      })) << "its entry did not bring it back above the main window with the keyboard; "
          << Where(window, mainWindow);
    }
    SaveScreen(std::string("task_bar_minimise_") + waiting.name);
  });
  ClickDrawnOnScreen(mainWindow, main->Link(waiting.link));
  ASSERT_TRUE(BecomesTrue([&] { return driven; })) << waiting.name << " did not open";
}

INSTANTIATE_TEST_SUITE_P(Waiting, TaskBarMinimise,
                         testing::Values(Waiting{ledgers::kGeneralLedgerWindowName, 1, "GeneralLedger"},
                                         Waiting{statements::kAuxiliaryReportsWindowName, 5, "AuxiliaryReports"},
                                         Waiting{vouchers::kSummaryWindowName, 8, "Summary"}),
                         [](const testing::TestParamInfo<Waiting>& info) { return std::string(info.param.testName); });

}  // namespace
