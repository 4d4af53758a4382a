// What a task bar lists after 锁定 and the sign-in: the windows the screen shows, each once.
// The login window leaves the screen before the main window comes back, so a window manager
// hears of it going before it takes the main window in again, and its entry goes with it. The
// module windows open at 锁定 (one beside the main window, one behind it) are gone from the
// task bar with their windows. On a bare server (no task bar) the order of the two windows on
// the screen is still judged.
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "documents/document_window.h"
#include "documents/travel_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "program/root_events.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;

class TaskBarEntries : public e2e::ScreenProgramTest {
 protected:
  // The module window of that name once the screen shows it; null when it never does.
  Form* OpenedBy(const uikit::DuiControl& drawn, const char* name) {
    ClickDrawnOnScreen(MainWidget(), drawn);
    return FormOnScreen(name);
  }

  // The main window in front again, as its task-bar entry brings it.
  bool MainWindowInFront(const QWidget* over) {
    x.ActivateAsTaskBar(MainWidget()->winId());
    return BecomesTrue([&] { return e2e::MappedAbove(x, MainWidget(), over); });
  }

  // What the task bar lists for the program: besides the entries that ask to be left out,
  // only the main window, once, titled and on the screen.
  std::string TaskBarBesidesTheMainWindow() const {
    std::string odd;
    int mainEntries = 0;
    for (const e2e::ClientEntry& entry : x.ClientList()) {
      if (entry.skipsTaskBar) continue;
      if (entry.id == MainWidget()->winId() && entry.viewable && !entry.title.empty()) {
        ++mainEntries;
        continue;
      }
      odd += " '" + entry.title + "'" + (entry.viewable ? "" : entry.iconic ? " (minimised)" : " (not on the screen)");
    }
    if (mainEntries != 1) odd += " the main window " + std::to_string(mainEntries) + " times";
    return odd;
  }
};

TEST_F(TaskBarEntries, AfterTheLocksSignInTheTaskBarListsTheMainWindowAlone) {
  SignInByKeys();
  ASSERT_NO_FATAL_FAILURE(Start());
  const bool manager = x.WindowManagerRuns();
  ASSERT_NE(OpenedBy(main->Tile(6), documents::kDocumentsWindowName), nullptr);  // beside 锁定
  if (manager) {
    // 差旅专管 covers 锁定: the main window comes in front of it from its entry.
    Form* travel = OpenedBy(main->Link(9), documents::kTravelWindowName);
    ASSERT_NE(travel, nullptr);
    ASSERT_TRUE(MainWindowInFront(travel->Window()));
  }
  SaveScreen("task_bar_before_the_lock");

  logins = 0;
  e2e::RootEvents recorded;
  ASSERT_TRUE(recorded.IsRecording());
  ClickDrawnOnScreen(MainWidget(), main->Tool(2));  // 锁定, then the sign-in typed
  ASSERT_TRUE(BecomesTrue([&] { return logins == 1; })) << "锁定 showed no login";
  ASSERT_TRUE(BecomesTrue([&] { return e2e::SettlesOnScreen(x, MainWidget()); }));
  EXPECT_EQ(platform::forms::OpenForms(), std::vector<Form*>{main->Form()});

  // The login window's unmap (as the program announces it) comes before the main window's
  // last map (its own, or its frame's under a manager).
  const std::vector<e2e::RootEvent> events = recorded.Stop();
  const unsigned long mainTop = x.TopLevelOf(MainWidget()->winId());
  const auto isMainMap = [&](const e2e::RootEvent& e) { return e.kind == e2e::RootEvent::Map && e.window == mainTop; };
  const auto isLoginUnmap = [&](const e2e::RootEvent& e) {
    return e.kind == e2e::RootEvent::Unmap && e.window == loginWindow;
  };
  const auto lastMainMap = std::find_if(events.rbegin(), events.rend(), isMainMap);
  const auto loginUnmap = std::find_if(events.begin(), events.end(), isLoginUnmap);
  ASSERT_NE(lastMainMap, events.rend()) << "the main window never came back on the screen";
  ASSERT_NE(loginUnmap, events.end()) << "the login window never left the screen";
  EXPECT_LT(loginUnmap - events.begin(), events.rend() - lastMainMap - 1)
      << "the main window came back while the login window was still on the screen";

  if (manager) {
    std::string odd;
    EXPECT_TRUE(BecomesTrue([&] {
      odd = TaskBarBesidesTheMainWindow();
      return odd.empty();
    })) << "the task bar lists"
        << odd;
  }
  SaveScreen("task_bar_after_the_locks_sign_in");
}

}  // namespace
