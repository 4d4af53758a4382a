// The program's windows on a user's screen, with a window manager and a task bar and on a
// bare X server, driven by real input at the drawn places. A window minimised by its drawn
// button and brought back keeps the keyboard where it was, so Return or Space cannot minimise
// it again; a module window the user restored stays restored when it comes to the front;
// after every sign-in the main window is on the screen, maximised and active; a quick click
// on a box does not start a move; a second start brings the running copy to the front.
// Without a window manager nothing could bring the main window back from minimised: its
// minimise leaves it on the screen. (The caption buttons of every window:
// caption_buttons_test.) Screenshots into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "accounts/account_chart_window.h"
#include "accounts/general_account_editor.h"
#include "app/main_window.h"
#include "core/program_lifetime.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/general_ledger_window.h"
#include "operators/login_window.h"
#include "payroll/payroll_window.h"
#include "personnel/roster_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/win/win.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "statements/auxiliary_reports_window.h"
#include "statements/statement_window.h"
#include "support/event_waits.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_window.h"
#include "uikit/message_box.h"
#include "vouchers/summary_window.h"
#include "vouchers/voucher_window.h"

namespace {

using e2e::BecomesTrue;
using e2e::FillsWorkArea;
using e2e::KeyboardIn;
using e2e::MappedAbove;
using e2e::MaximisedForTheManager;
using e2e::StackPlace;
using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

class DesktopWindows : public e2e::ScreenProgramTest {
 protected:
  bool Manager() const { return x.WindowManagerRuns(); }

  // On the screen (mapped, not minimised) and holding the keyboard, as the manager has it too.
  bool UpWithTheKeyboard(QWidget* window) const {
    if (StackPlace(x, window) < 0 || x.Iconic(window->winId()) || window->isMinimized()) return false;
    if (Manager() && x.ActiveWindow() != window->winId()) return false;
    return KeyboardIn(x, window);
  }

  // Whether the window comes up with the keyboard, mapped above `below`.
  bool ComesUpAbove(QWidget* window, const QWidget* below) const {
    return BecomesTrue([&] { return UpWithTheKeyboard(window) && MappedAbove(x, window, below); });
  }

  std::optional<e2e::TopWindow> Place(const QWidget* window) const {
    e2e::TopWindow known;
    known.id = window->winId();
    return x.Current(known);
  }

  void ClickCaptionButton(QWidget* window, int style) {
    const uikit::DuiCaptionButton* button = testsupport::DrawnCaptionButton(window, style);
    ASSERT_NE(button, nullptr) << "no caption button " << style;
    // The program has heard of the place and size the manager gave the window.
    ASSERT_TRUE(e2e::SettlesOnScreen(x, window)) << "it never settled on the screen";
    const QPoint at = e2e::ScreenMiddleOf(window, button->GetRect());
    x.Click(at.x(), at.y());
  }
};

// Which window is minimised by its drawn button and brought back.
struct ComingBack {
  const char* name;
  bool payroll;
};

void PrintTo(const ComingBack& comingBack, std::ostream* out) { *out << comingBack.name; }

class ComingBackWithTheKeyboard : public DesktopWindows, public testing::WithParamInterface<ComingBack> {};

INSTANTIATE_TEST_SUITE_P(Windows, ComingBackWithTheKeyboard,
                         testing::Values(ComingBack{"PayrollWindow", true}, ComingBack{"MainWindow", false}),
                         [](const testing::TestParamInfo<ComingBack>& info) { return std::string(info.param.name); });

// Minimised by the drawn button and brought back (a task-bar click under a window manager, the
// tile without one): the keyboard is where it was, and Return and Space leave the window up.
// The main window without a window manager is never minimised: nothing could bring it back.
TEST_P(ComingBackWithTheKeyboard, ReturnAndSpaceKeepTheWindowUp) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(MainWidget()); }));
  QWidget* window = MainWidget();
  QWidget* focusBefore = nullptr;
  if (GetParam().payroll) {
    Form* payroll = e2e::OpenByHand(*main->Form(), main->Tile(5), payroll::kPayrollWindowName);  // 工资管理
    ASSERT_NE(payroll, nullptr);
    window = payroll->Window();
    ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(window); }));
    focusBefore = payroll->Grid(payroll::kPayGrid);
    ASSERT_NE(focusBefore, nullptr);
    focusBefore->setFocus();
  }
  ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(window); }));
  focusBefore = QApplication::focusWidget();

  ASSERT_NO_FATAL_FAILURE(ClickCaptionButton(window, uikit::CaptionMinimize));
  if (!GetParam().payroll && !Manager()) {
    ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
    EXPECT_TRUE(UpWithTheKeyboard(window)) << "the main window stays on a screen without a task bar";
    SaveScreen("desk_main_window_minimise_without_a_manager");
  } else {
    ASSERT_TRUE(BecomesTrue([&] { return MinimisedOnScreen(window); }))
        << "the drawn minimise button minimised nothing";
    SaveScreen(std::string("desk_") + GetParam().name + "_minimised");
    if (Manager())
      x.ActivateAsTaskBar(window->winId());
    else
      ClickDrawnOnScreen(MainWidget(), main->Tile(5));
    ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(window); }))
        << "not brought back: iconic " << x.Iconic(window->winId()) << ", " << e2e::KeyboardPlaceOf(x);
  }
  EXPECT_TRUE(BecomesTrue([&] { return QApplication::focusWidget() == focusBefore; }))
      << "the keyboard is not where it was";

  for (const unsigned long key : {XK_Return, XK_space}) {
    x.Key(key);
    // Up with the keyboard once the key is handled and the manager has answered: a window the
    // key took down would not come back by itself.
    ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
    EXPECT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(window); })) << "the key " << key << " took the window down";
  }
  SaveScreen(std::string("desk_") + GetParam().name + "_after_return_and_space");
}

// A window that waits (modal) over the main window, opened by a real click on the main window
// (and on the item of the menu that click opens), with the window it shows beside itself.
struct WaitingWindow {
  const char* name;
  const char* form;
  bool tile;                        // a tile, else a link
  int position;                     // its place among the tiles or the links
  const char* menuItem = nullptr;   // the item picked from the menu the click opens
  const char* companion = nullptr;  // a window it owns and shows beside itself as it opens
  bool framed = false;  // in the window manager's frame: minimised as a task bar asks, none without a manager
};

void PrintTo(const WaitingWindow& waiting, std::ostream* out) { *out << waiting.name; }

class AWaitingWindowMinimised : public DesktopWindows, public testing::WithParamInterface<WaitingWindow> {};

INSTANTIATE_TEST_SUITE_P(
    Windows, AWaitingWindowMinimised,
    testing::Values(WaitingWindow{"Vouchers", vouchers::kVoucherWindowName, true, 1},
                    WaitingWindow{"GeneralLedger", ledgers::kGeneralLedgerWindowName, false, 1},
                    WaitingWindow{"Statements", statements::kStatementWindowName, false, 4},
                    WaitingWindow{"AccountChart", accounts::kAccountChartFormName, false, 7, "科目设置",
                                  accounts::kAccountEditorFormName},
                    WaitingWindow{"AuxiliaryReports", statements::kAuxiliaryReportsWindowName, false, 5, nullptr,
                                  nullptr, true},
                    WaitingWindow{"AccountSummary", vouchers::kSummaryWindowName, false, 8, nullptr, nullptr, true}),
    [](const testing::TestParamInfo<WaitingWindow>& info) { return std::string(info.param.name); });

// Its minimise (the drawn button, or the manager's as a task bar asks it for a window in the
// manager's frame) takes the program down together: under a window manager every window
// (the main window and the window it shows beside itself too) is minimised; without one it
// leaves the screen with the window beside it and the main window stays. A task-bar click on
// any of the windows in turn (under a manager) or a tile of the main window (without one)
// brings them back, the waiting window above the main window with the keyboard and the window
// beside it above it, each where and as it was: the main window still maximised. Three rounds.
TEST_P(AWaitingWindowMinimised, GoesDownAndComesBackWithTheOthers) {
  if (GetParam().framed && !Manager()) GTEST_SKIP() << "without a window manager it has no minimise";
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* mainWindow = MainWidget();
  ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(mainWindow) && FillsWorkArea(x, mainWindow); }));
  const WaitingWindow& waiting = GetParam();
  bool driven = false;
  driver.DriveForm(waiting.form, [&](Form& form) {
    driven = true;
    QWidget* window = form.Window();
    QWidget* companion = nullptr;
    if (waiting.companion) {
      ASSERT_TRUE(BecomesTrue([&] {
        const Form* beside = platform::forms::FindForm(waiting.companion);
        return beside && StackPlace(x, beside->Window()) >= 0;
      })) << "it opened without "
          << waiting.companion;
      companion = platform::forms::FindForm(waiting.companion)->Window();
    }
    const auto companionAbove = [&] { return companion == nullptr || MappedAbove(x, companion, window); };
    // It asked last for the keyboard; a manager may hand it on to the window beside it, its own.
    ASSERT_TRUE(BecomesTrue([&] {
      return (UpWithTheKeyboard(window) || (companion && UpWithTheKeyboard(companion))) &&
             MappedAbove(x, window, mainWindow);
    })) << "it opened out of sight or without the keyboard";
    ASSERT_TRUE(BecomesTrue(companionAbove)) << waiting.companion << " opened below it";
    ASSERT_TRUE(e2e::SettlesOnScreen(x, window)) << "it never settled where the manager placed it";
    const std::optional<e2e::TopWindow> before = Place(window);
    ASSERT_TRUE(before);
    // The windows a task-bar click brings back, one each round.
    std::vector<QWidget*> entries{mainWindow, window};
    if (companion) entries.push_back(companion);
    // A task bar's minimise comes from outside, in a race with the manager's own steps: five tries.
    const int rounds = waiting.framed ? 5 : 3;
    for (int round = 1; round <= rounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      ASSERT_TRUE(e2e::SettlesOnScreen(x, window)) << "it is not still on the screen";
      if (waiting.framed) {
        x.MinimiseAsTaskBar(window->winId());
      } else {
        ASSERT_TRUE(e2e::ClickMinimiseButtonByHand(x, window));
      }
      ASSERT_TRUE(BecomesTrue([&] { return MinimisedOnScreen(window); }))
          << "the minimise left it up; its states: " << testing::PrintToString(x.NetStates(window->winId()));
      if (Manager())
        EXPECT_TRUE(BecomesTrue([&] { return MinimisedOnScreen(mainWindow); })) << "the main window stayed up";
      else
        EXPECT_GE(StackPlace(x, mainWindow), 0) << "the main window left a screen without a task bar";
      if (companion) {
        EXPECT_TRUE(BecomesTrue([&] { return MinimisedOnScreen(companion); })) << waiting.companion << " stayed up";
      }
      ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
      EXPECT_TRUE(MinimisedOnScreen(window)) << "it came back by itself";
      if (companion) {
        EXPECT_TRUE(MinimisedOnScreen(companion)) << waiting.companion << " came back by itself";
      }
      SaveScreen(std::string("desk_waiting_") + waiting.name + "_minimised_" + std::to_string(round));

      if (!Manager())
        ClickDrawnOnScreen(mainWindow, main->Tile(5));  // 工资管理 (its window does not open)
      else
        x.ActivateAsTaskBar(entries[std::size_t(round - 1) % entries.size()]->winId());
      EXPECT_TRUE(BecomesTrue([&] {
        return UpWithTheKeyboard(window) && MappedAbove(x, window, mainWindow) && !MinimisedOnScreen(mainWindow) &&
               companionAbove();
      })) << "not brought back on top with the keyboard";
      EXPECT_TRUE(BecomesTrue([&] { return FillsWorkArea(x, mainWindow); })) << "the main window came back unmaximised";
      if (Manager()) {
        EXPECT_TRUE(MaximisedForTheManager(x, mainWindow));
      }
      // A manager's frame is placed again as it maps: the place once the window has settled.
      std::optional<e2e::TopWindow> after;
      EXPECT_TRUE(BecomesTrue([&] {
        after = Place(window);
        return after && std::tuple(after->x, after->y, after->width, after->height) ==
                            std::tuple(before->x, before->y, before->width, before->height);
      })) << "it came back elsewhere or at another size: at "
          << (after ? std::to_string(after->x) + "," + std::to_string(after->y) + " " + std::to_string(after->width) +
                          "x" + std::to_string(after->height)
                    : std::string("none"));
      ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
      EXPECT_TRUE(UpWithTheKeyboard(window)) << "it went down again by itself";
      EXPECT_TRUE(companionAbove()) << waiting.companion << " went down again by itself";
      SaveScreen(std::string("desk_waiting_") + waiting.name + "_back_" + std::to_string(round));
    }
  });
  const uikit::DuiControl& opener =
      waiting.tile ? static_cast<const uikit::DuiControl&>(main->Tile(waiting.position)) : main->Link(waiting.position);
  if (waiting.menuItem)
    EXPECT_TRUE(ClickMenuItem(e2e::ScreenMiddleOf(mainWindow, opener.GetRect()), {waiting.menuItem}))
        << "the menu did not show " << waiting.menuItem;
  else
    ClickDrawnOnScreen(mainWindow, opener);
  EXPECT_TRUE(BecomesTrue([&] { return driven; })) << waiting.form << " did not open";
}

class ARestoredWindow : public DesktopWindows, public testing::WithParamInterface<WaitingWindow> {
 protected:
  // The window up with the keyboard above the main window, standing at `place`, and so for a
  // whole second: a window put back into another state jumps there only after a moment. A
  // manager may act on the step late (xfwm4's Alt+Tab on a loaded machine): the keyboard leaves
  // the window then and the program brings it back; where it then stays is what counts.
  bool StaysAt(QWidget* window, const e2e::TopWindow& place) {
    const auto there = [&] {
      const std::optional<e2e::TopWindow> now = Place(window);
      return now && std::tuple(now->x, now->y, now->width, now->height) ==
                        std::tuple(place.x, place.y, place.width, place.height);
    };
    const auto up = [&] { return there() && UpWithTheKeyboard(window) && MappedAbove(x, window, MainWidget()); };
    QElapsedTimer held;
    return BecomesTrue([&] {
      if (!up()) {
        held.invalidate();
        return false;
      }
      if (!held.isValid()) held.start();
      return held.elapsed() >= 1000;
    });
  }

  // Its drawn minimise, then a task-bar click on `entry` (a tile of the main window without a
  // window manager): it went down and came back.
  void MinimiseAndBringBack(QWidget* window, QWidget* entry) {
    ASSERT_TRUE(e2e::ClickMinimiseButtonByHand(x, window));
    ASSERT_TRUE(BecomesTrue([&] { return MinimisedOnScreen(window); })) << "the minimise left it up";
    if (Manager())
      x.ActivateAsTaskBar(entry->winId());
    else
      ClickDrawnOnScreen(MainWidget(), main->Tile(5));  // 工资管理 (its window does not open)
  }
};

INSTANTIATE_TEST_SUITE_P(Windows, ARestoredWindow,
                         testing::Values(WaitingWindow{"GeneralLedger", ledgers::kGeneralLedgerWindowName, false, 1},
                                         WaitingWindow{"Statements", statements::kStatementWindowName, false, 4}),
                         [](const testing::TestParamInfo<WaitingWindow>& info) {
                           return std::string(info.param.name);
                         });

// A module window that waits over the main window opens maximised; its drawn restore button
// puts it at a smaller place. A click on the main window, the main window's task-bar entry
// and Alt+Tab bring it to the front there, restored. Minimised restored it comes back
// restored at that place; maximised again and minimised it comes back maximised.
TEST_P(ARestoredWindow, StaysWhereTheUserLeftIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* mainWindow = MainWidget();
  ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(mainWindow) && FillsWorkArea(x, mainWindow); }));
  const WaitingWindow& waiting = GetParam();
  bool driven = false;
  driver.DriveForm(waiting.form, [&](Form& form) {
    driven = true;
    QWidget* window = form.Window();
    ASSERT_TRUE(BecomesTrue([&] {
      return UpWithTheKeyboard(window) && MappedAbove(x, window, mainWindow) && FillsWorkArea(x, window);
    })) << "it did not open maximised over the main window with the keyboard";
    ASSERT_TRUE(e2e::SettlesOnScreen(x, window));
    ASSERT_NO_FATAL_FAILURE(ClickCaptionButton(window, uikit::CaptionMaximize));
    ASSERT_TRUE(BecomesTrue([&] { return !FillsWorkArea(x, window); })) << "the restore left it maximised";
    ASSERT_TRUE(e2e::SettlesOnScreen(x, window));
    const std::optional<e2e::TopWindow> restored = Place(window);
    ASSERT_TRUE(restored);
    SaveScreen(std::string("desk_restored_") + waiting.name);

    // A point of the main window left of the restored window.
    const QPoint onMain(restored->x / 2, restored->y + restored->height / 2);
    struct Disturbance {
      const char* name;
      bool managerOnly;
      std::function<void()> act;
    };
    const std::vector<Disturbance> disturbances{
        {"click_on_the_main_window", false, [&] { x.Click(onMain.x(), onMain.y()); }},
        {"main_window_task_bar_entry", true, [&] { x.ActivateAsTaskBar(mainWindow->winId()); }},
        {"alt_tab", true, [&] { x.AltKey(XK_Tab); }},
    };
    for (const Disturbance& d : disturbances) {
      if (d.managerOnly && !Manager()) continue;
      SCOPED_TRACE(d.name);
      d.act();
      EXPECT_TRUE(StaysAt(window, *restored))
          << "not restored at " << restored->x << "," << restored->y << " above the main window with the keyboard";
      SaveScreen(std::string("desk_restored_") + waiting.name + "_after_" + d.name);
    }

    {
      SCOPED_TRACE("minimised restored");
      ASSERT_NO_FATAL_FAILURE(MinimiseAndBringBack(window, window));
      EXPECT_TRUE(StaysAt(window, *restored)) << "it did not come back restored at its place";
      if (Manager()) {
        EXPECT_FALSE(MaximisedForTheManager(x, window));
      }
      SaveScreen(std::string("desk_restored_") + waiting.name + "_back_from_minimised");
    }
    {
      SCOPED_TRACE("minimised maximised");
      ASSERT_NO_FATAL_FAILURE(ClickCaptionButton(window, uikit::CaptionMaximize));
      ASSERT_TRUE(BecomesTrue([&] { return FillsWorkArea(x, window); })) << "the maximise left it restored";
      ASSERT_TRUE(e2e::SettlesOnScreen(x, window));
      const std::optional<e2e::TopWindow> maximised = Place(window);
      ASSERT_TRUE(maximised);
      ASSERT_NO_FATAL_FAILURE(MinimiseAndBringBack(window, mainWindow));
      EXPECT_TRUE(StaysAt(window, *maximised)) << "it did not come back maximised";
      if (Manager()) {
        EXPECT_TRUE(MaximisedForTheManager(x, window));
      }
      SaveScreen(std::string("desk_maximised_") + waiting.name + "_back_from_minimised");
    }
  });
  ClickDrawnOnScreen(mainWindow, main->Link(waiting.position));
  EXPECT_TRUE(BecomesTrue([&] { return driven; })) << waiting.form << " did not open";
}

// 花名册 restored behind the main window and 总分类账 waiting over it; 总分类账 minimised from its
// task-bar entry takes the three down, and 花名册's entry brings them back, 花名册 (the window
// asked for) above the main window and 总分类账 on top with the keyboard. Closed by its drawn ×,
// 总分类账 leaves 花名册 in front of the main window with the keyboard.
TEST_F(DesktopWindows, TheWindowAskedForComesBackAboveTheOthers) {
  if (!Manager()) GTEST_SKIP() << "task-bar entries";
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* mainWindow = MainWidget();
  ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(mainWindow) && FillsWorkArea(x, mainWindow); }));
  ClickDrawnOnScreen(mainWindow, main->Tile(4));  // 人事档案
  Form* rosterForm = nullptr;
  ASSERT_TRUE(BecomesTrue([&] {
    return (rosterForm = platform::forms::FindForm(personnel::kRosterCaption)) != nullptr;
  })) << "花名册 did not open";
  QWidget* roster = rosterForm->Window();
  ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(roster); })) << "花名册 opened without the keyboard";
  ASSERT_TRUE(e2e::SettlesOnScreen(x, roster));
  if (FillsWorkArea(x, roster)) {
    ASSERT_NO_FATAL_FAILURE(ClickCaptionButton(roster, uikit::CaptionMaximize));
    ASSERT_TRUE(BecomesTrue([&] { return !FillsWorkArea(x, roster); })) << "its restore left it maximised";
  }
  x.ActivateAsTaskBar(mainWindow->winId());
  ASSERT_TRUE(ComesUpAbove(mainWindow, roster)) << "the main window did not come in front of 花名册";

  bool driven = false;
  driver.DriveForm(ledgers::kGeneralLedgerWindowName, [&](Form& form) {
    driven = true;
    QWidget* window = form.Window();
    ASSERT_TRUE(ComesUpAbove(window, mainWindow)) << "总分类账 opened out of sight or without the keyboard";
    ASSERT_TRUE(e2e::SettlesOnScreen(x, window));
    x.MinimiseAsTaskBar(window->winId());
    EXPECT_TRUE(BecomesTrue([&] {
      return MinimisedOnScreen(window) && MinimisedOnScreen(mainWindow) && MinimisedOnScreen(roster);
    })) << "the three did not go down together";
    SaveScreen("desk_asked_for_down");
    x.ActivateAsTaskBar(roster->winId());
    EXPECT_TRUE(BecomesTrue([&] {
      return UpWithTheKeyboard(window) && MappedAbove(x, window, roster) && MappedAbove(x, roster, mainWindow);
    })) << "not back as main window < 花名册 < 总分类账";
    SaveScreen("desk_asked_for_back");
    ASSERT_TRUE(e2e::SettlesOnScreen(x, window));
    ClickCaptionButton(window, uikit::CaptionClose);
    // The form goes with its window once closed: looked for by its name.
    EXPECT_TRUE(BecomesTrue([&] { return platform::forms::FindForm(ledgers::kGeneralLedgerWindowName) == nullptr; }))
        << "its × left 总分类账 open";
  });
  ClickDrawnOnScreen(mainWindow, main->Link(1));  // 总分类账
  ASSERT_TRUE(BecomesTrue([&] { return driven; })) << "总分类账 did not open";
  EXPECT_TRUE(ComesUpAbove(roster, mainWindow))
      << "after 总分类账 closed, 花名册 is not in front of the main window with the keyboard";
  SaveScreen("desk_asked_for_closed");
}

// Every sign-in typed in the login window. 锁定 and a sign-in after the main window was
// minimised, brought back from the task bar and given a Return, and 锁定 while it is
// minimised: each time it is Normal for the X server (WM_STATE) and in its hints, on the
// screen, filling the work area, active.
TEST_F(DesktopWindows, AfterEverySignInTheMainWindowIsUpAndActive) {
  SignInByKeys();
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* window = MainWidget();
  const auto signedInRight = [&] {
    return !x.StartsIconic(window->winId()) && UpWithTheKeyboard(window) && FillsWorkArea(x, window);
  };
  ASSERT_TRUE(BecomesTrue(signedInRight)) << "after the first sign-in";
  EXPECT_EQ(logins, 1);
  if (Manager()) {
    ASSERT_NO_FATAL_FAILURE(ClickCaptionButton(window, uikit::CaptionMinimize));
    ASSERT_TRUE(BecomesTrue([&] { return MinimisedOnScreen(window); }));
    x.ActivateAsTaskBar(window->winId());
    ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(window); }));
    // Normal for the X server, and so in the hints by which it is shown again after 锁定.
    EXPECT_TRUE(BecomesTrue([&] { return !x.StartsIconic(window->winId()); })) << "WM_HINTS still say Iconic";
  }
  x.Key(XK_Return);
  ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
  ASSERT_TRUE(UpWithTheKeyboard(window)) << "Return took the main window down";
  logins = 0;
  ClickDrawnOnScreen(MainWidget(), main->Tool(2));  // 锁定
  ASSERT_TRUE(BecomesTrue([&] { return logins == 1; })) << "锁定 showed no login";
  EXPECT_TRUE(BecomesTrue(signedInRight)) << "after the sign-in of 锁定";
  SaveScreen("desk_signed_in_after_the_lock");
  // The click on 锁定 leaves no control of the main window to press: Return locks nothing.
  x.Key(XK_Return);
  ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
  EXPECT_EQ(logins, 1) << "Return after the sign-in of 锁定 locked the program again";
  EXPECT_TRUE(UpWithTheKeyboard(window)) << "Return after the sign-in of 锁定";

  if (!Manager()) return;  // without one the main window is never minimised
  ASSERT_NO_FATAL_FAILURE(ClickCaptionButton(window, uikit::CaptionMinimize));
  ASSERT_TRUE(BecomesTrue([&] { return MinimisedOnScreen(window); }));
  main->NavClick(main->Tool(2).GetId(), uikit::KindButton);  // 锁定 from the menu while minimised
  EXPECT_EQ(logins, 2);
  EXPECT_TRUE(BecomesTrue(signedInRight)) << "after a lock while minimised";
  SaveScreen("desk_signed_in_after_a_lock_while_minimised");
}

// 锁定 clicked by hand and "abc" typed at once, before the sign-in is on the screen: the keys
// reach its 分组 box whole, in order. The box is emptied again and the sign-in typed as always.
TEST_F(DesktopWindows, KeysTypedAtOnceAfterTheLockReachTheSignIn) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::optional<std::string> group;
  driver.DriveForm(operators::kLoginWindowName, [&](platform::forms::Form& login) {
    x.Type("abc");
    const QPointer<QWidget> window = login.Window();
    if (!BecomesTrue([&] { return KeyboardIn(x, window) && login.Text("用户组框") == "abc"; }))
      SaveScreen("desk_typed_ahead_into_the_sign_in");
    group = login.Text("用户组框");
    x.Key(XK_a, false, true);
    x.Key(XK_BackSpace);
    TypeTheSignInFromTheGroupBox(window);
  });
  ClickDrawnOnScreen(MainWidget(), main->Tool(2));  // 锁定
  ASSERT_TRUE(BecomesTrue([&] { return group.has_value(); })) << "锁定 showed no login";
  EXPECT_EQ(*group, "abc") << "keys typed at once after 锁定 were lost";
  EXPECT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(MainWidget()); })) << "after the sign-in of 锁定";
}

// Quick clicks (press and release at once) on a box's background and on its caption, then
// the pointer goes elsewhere: the box has not moved, nor does it follow the pointer.
TEST_F(DesktopWindows, AQuickClickOnABoxDoesNotMoveIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::vector<e2e::TopWindow> places;
  const platform::forms::ScopedModalHandler clicks([&](const ModalRequest& r) {
    if (r.kind != ModalKind::KitMessageBox) return driver.Answer(r);
    QWidget* box = platform::win::WidgetFromWindow(uikit::ActiveMessageBox(core::Kit(core::KitGroup::MainWindow)));
    if (box == nullptr || !BecomesTrue([&] { return StackPlace(x, box) >= 0; })) return driver.Answer(r);
    const std::optional<e2e::TopWindow> before = x.Find(box->windowTitle().toStdString());
    if (!before) return driver.Answer(r);
    places.push_back(*before);
    const QPoint background = box->mapToGlobal(QPoint(12, box->height() - 12));
    const QPoint caption = box->mapToGlobal(QPoint(box->width() / 3, 12));
    for (int i = 0; i < 7; ++i) {
      const QPoint at = i % 2 ? caption : background;
      x.QuickClick(at.x(), at.y());
      platform::forms::Delay(40);
    }
    x.MovePointer(before->x + before->width + 120, before->y + 80);
    platform::forms::Delay(150);
    x.MovePointer(before->x + before->width + 200, before->y + 160);
    platform::forms::Delay(300);
    if (const std::optional<e2e::TopWindow> after = x.Current(*before)) places.push_back(*after);
    SaveScreen("desk_box_after_quick_clicks");
    ModalAnswer a;
    a.button = uikit::MbConfirm;
    return a;
  });
  uikit::ShowMessageBox(core::Kit(core::KitGroup::MainWindow), main->Handle(), "快速点击不移动提示框");
  ASSERT_EQ(places.size(), 2u) << "the box was not on the screen";
  EXPECT_EQ(places[1].x, places[0].x);
  EXPECT_EQ(places[1].y, places[0].y);
}

// 科目设置 opened from 会计设置's menu, and "9999" typed as soon as the program shows it, before
// the window system hands the keyboard to 一级科目编辑, which opens beside the chart and asks for
// it: the keys, which reach the main window the chart blocks (or the chart, which a manager
// activates as it maps it), land there whole, in the box it holds the keyboard in, and the
// editor keeps the keyboard. Five rounds: the keys race the manager's hand-over of the keyboard.
TEST_F(DesktopWindows, KeysTypedAsAWindowOpensReachIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* mainWindow = MainWidget();
  const QPoint settings = e2e::ScreenMiddleOf(mainWindow, main->Link(7).GetRect());  // 会计设置
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(mainWindow); })) << "the main window lost the keyboard";
    bool driven = false;
    driver.DriveForm(accounts::kAccountChartFormName, [&](Form&) {
      driven = true;
      x.Type("9999");
      Form* editor = nullptr;
      ASSERT_TRUE(BecomesTrue([&] {
        editor = platform::forms::FindForm(accounts::kAccountEditorFormName);
        return editor && StackPlace(x, editor->Window()) >= 0;
      })) << "一级科目编辑 did not open";
      // What its boxes hold, those that hold anything.
      const auto typed = [&] {
        std::string boxes;
        for (const char* box : {"编号框", "快捷框", "名称框"})
          if (!editor->Text(box).empty())
            boxes += std::string(boxes.empty() ? "" : ", ") + box + " " + editor->Text(box);
        return boxes;
      };
      std::string boxes;
      EXPECT_TRUE(BecomesTrue([&] {
        boxes = typed();
        return KeyboardIn(x, editor->Window()) && boxes == "编号框 9999";
      })) << "一级科目编辑 holds \""
          << boxes << "\"" << (KeyboardIn(x, editor->Window()) ? "" : ", without the keyboard") << "; "
          << e2e::KeyboardPlaceOf(x);
      // Held for good: a manager that hands the keyboard on as it maps the chart does so now.
      ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
      EXPECT_TRUE(KeyboardIn(x, editor->Window())) << "the editor lost the keyboard; " << e2e::KeyboardPlaceOf(x);
      SaveScreen("desk_typed_ahead_" + std::to_string(round));
      editor->SetText("编号框", "");  // nothing typed left to ask about at the close
    });
    ASSERT_TRUE(ClickMenuItem(settings, {"科目设置"})) << "the menu of 会计设置 showed no 科目设置";
    EXPECT_TRUE(BecomesTrue([&] { return driven; })) << "科目设置 did not open";
    driver.DriveForm(accounts::kAccountChartFormName, {});
  }
}

// How 科目设置 goes down with 一级科目编辑 and the main window, and how the user brings it back.
struct ChartComingBack {
  const char* name;
  bool drawnMinimise;  // its drawn minimise button, else the minimise of its task-bar entry
  enum Way { MainWindowEntry, AltTab, SettingsLink } way;
};

void PrintTo(const ChartComingBack& back, std::ostream* out) { *out << back.name; }

class AChartComingBack : public DesktopWindows, public testing::WithParamInterface<ChartComingBack> {};

INSTANTIATE_TEST_SUITE_P(
    Ways, AChartComingBack,
    testing::Values(ChartComingBack{"DrawnMinimiseMainWindowEntry", true, ChartComingBack::MainWindowEntry},
                    ChartComingBack{"DrawnMinimiseAltTab", true, ChartComingBack::AltTab},
                    ChartComingBack{"DrawnMinimiseSettingsLink", true, ChartComingBack::SettingsLink},
                    ChartComingBack{"TaskBarMinimiseMainWindowEntry", false, ChartComingBack::MainWindowEntry},
                    ChartComingBack{"TaskBarMinimiseAltTab", false, ChartComingBack::AltTab}),
    [](const testing::TestParamInfo<ChartComingBack>& info) { return std::string(info.param.name); });

// 科目设置 opened from 会计设置's menu, "12" typed in 一级科目编辑's 科目编号 (clicked by hand
// first), the chart minimised and brought back (the main window's task-bar entry or Alt+Tab
// under a window manager; a click on 会计设置 of the main window, which stays, without one),
// "3" typed at once. The press on the chart's drawn minimise chose the chart: the 3 goes to its
// grid and 科目编号 keeps "12". Minimised from its task-bar entry the chart was not chosen: the
// editor has the keyboard again, and 科目编号 reads "123". Three rounds.
TEST_P(AChartComingBack, TheKeyboardIsWhereTheUserWas) {
  const ChartComingBack& back = GetParam();
  if ((back.way == ChartComingBack::SettingsLink) == Manager())
    GTEST_SKIP() << (Manager() ? "the main window goes down with the chart" : "task-bar entries and Alt+Tab");
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* mainWindow = MainWidget();
  ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(mainWindow); }));
  bool driven = false;
  driver.DriveForm(accounts::kAccountChartFormName, [&](Form& chartForm) {
    driven = true;
    QWidget* chart = chartForm.Window();
    Form* editor = nullptr;
    ASSERT_TRUE(BecomesTrue([&] {
      editor = platform::forms::FindForm(accounts::kAccountEditorFormName);
      return editor && StackPlace(x, editor->Window()) >= 0 && StackPlace(x, chart) >= 0;
    })) << "科目设置 opened without 一级科目编辑";
    QWidget* editorWindow = editor->Window();
    QWidget* numberBox = editor->Control("编号框");
    ASSERT_NE(numberBox, nullptr);
    int threesInTheGrid = 0;
    QObject keys;
    QObject::connect(chartForm.Grid("科目表"), &platform::grid::GridControl::keyPressed, &keys,
                     [&](int virtualKey) { threesInTheGrid += virtualKey == '3'; });
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      ASSERT_TRUE(e2e::ClickWindowPointTakenIn(*editor, numberBox->mapTo(editorWindow, numberBox->rect().center())));
      ASSERT_TRUE(BecomesTrue([&] { return KeyboardIn(x, editorWindow) && numberBox->hasFocus(); }))
          << "the click on 科目编号 left the keyboard at " << e2e::KeyboardPlaceOf(x);
      x.Key(XK_a, false, true);
      x.Key(XK_BackSpace);
      x.Type("12");
      ASSERT_TRUE(BecomesTrue([&] { return editor->Text("编号框") == "12"; }))
          << "科目编号 holds \"" << editor->Text("编号框") << "\"";

      if (back.drawnMinimise) {
        ASSERT_TRUE(e2e::ClickMinimiseButtonByHand(x, chart));
      } else {
        ASSERT_TRUE(e2e::SettlesOnScreen(x, chart));
        x.MinimiseAsTaskBar(chart->winId());
      }
      ASSERT_TRUE(BecomesTrue([&] {
        return MinimisedOnScreen(chart) && MinimisedOnScreen(editorWindow) &&
               (!Manager() || MinimisedOnScreen(mainWindow));
      })) << "the family did not go down: the chart is "
          << e2e::UpOrDownOf(x, chart) << "; the main window is " << e2e::UpOrDownOf(x, mainWindow);
      // A manager takes the family down itself and the program minimises the others after it:
      // down for good before the user turns back to it.
      ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
      EXPECT_TRUE(MinimisedOnScreen(chart) && MinimisedOnScreen(editorWindow))
          << "it came back by itself: the chart is " << e2e::UpOrDownOf(x, chart);
      SaveScreen(std::string("desk_chart_down_") + back.name + "_" + std::to_string(round));

      switch (back.way) {
        case ChartComingBack::MainWindowEntry: x.ActivateAsTaskBar(mainWindow->winId()); break;
        case ChartComingBack::AltTab: x.AltKey(XK_Tab); break;
        case ChartComingBack::SettingsLink: ClickDrawnOnScreen(mainWindow, main->Link(7)); break;
      }
      ASSERT_TRUE(BecomesTrue([&] {
        return StackPlace(x, chart) >= 0 && StackPlace(x, editorWindow) >= 0 && MappedAbove(x, chart, mainWindow);
      })) << "the family did not come back: the chart is "
          << e2e::UpOrDownOf(x, chart) << "; the main window is " << e2e::UpOrDownOf(x, mainWindow);
      const int threesBefore = threesInTheGrid;
      x.Type("3");
      if (back.drawnMinimise) {
        EXPECT_TRUE(BecomesTrue([&] { return threesInTheGrid > threesBefore && KeyboardIn(x, chart); }))
            << "the 3 did not reach the chart's grid; the keyboard is at " << e2e::KeyboardPlaceOf(x) << " in "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(editor->Text("编号框"), "12");
      } else {
        EXPECT_TRUE(BecomesTrue([&] { return editor->Text("编号框") == "123" && KeyboardIn(x, editorWindow); }))
            << "科目编号 holds \"" << editor->Text("编号框") << "\"; the keyboard is at " << e2e::KeyboardPlaceOf(x);
        EXPECT_EQ(threesInTheGrid, threesBefore);
      }
      SaveScreen(std::string("desk_chart_back_") + back.name + "_" + std::to_string(round));
    }
    editor->SetText("编号框", "");  // nothing typed left to ask about at the close
  });
  ASSERT_TRUE(ClickMenuItem(e2e::ScreenMiddleOf(mainWindow, main->Link(7).GetRect()), {"科目设置"}))
      << "the menu of 会计设置 showed no 科目设置";
  EXPECT_TRUE(BecomesTrue([&] { return driven; })) << "科目设置 did not open";
}

// 科目设置 clicked in 会计设置's menu and "1234" typed at once, before the program has taken the
// click in: the keys reach the menu, or the main window as the menu closes, while the chart and
// its editor 一级科目编辑 open and ask for the keyboard; all four land in the editor's 科目编号.
// Eight rounds: the keys race the menu's close and the manager's hand-over of the keyboard.
TEST_F(DesktopWindows, KeysTypedAtOnceAfterAMenuItemReachTheWindowItOpens) {
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* mainWindow = MainWidget();
  const QPoint settings = e2e::ScreenMiddleOf(mainWindow, main->Link(7).GetRect());  // 会计设置
  for (int round = 1; round <= 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(mainWindow); })) << "the main window lost the keyboard";
    bool driven = false;
    driver.DriveForm(accounts::kAccountChartFormName, [&](Form&) {
      driven = true;
      Form* editor = nullptr;
      ASSERT_TRUE(BecomesTrue([&] {
        editor = platform::forms::FindForm(accounts::kAccountEditorFormName);
        return editor && StackPlace(x, editor->Window()) >= 0;
      })) << "一级科目编辑 did not open";
      std::string number;
      EXPECT_TRUE(BecomesTrue([&] {
        number = editor->Text("编号框");
        return KeyboardIn(x, editor->Window()) && number == "1234";
      })) << "科目编号 holds \""
          << number << "\"" << (KeyboardIn(x, editor->Window()) ? "" : ", without the keyboard") << "; "
          << e2e::KeyboardPlaceOf(x);
      if (number != "1234") SaveScreen("desk_typed_after_the_menu_" + std::to_string(round));
      editor->SetText("编号框", "");  // nothing typed left to ask about at the close
    });
    ASSERT_TRUE(ClickMenuItem(settings, {"科目设置"}, "1234")) << "the menu of 会计设置 showed no 科目设置";
    EXPECT_TRUE(BecomesTrue([&] { return driven; })) << "科目设置 did not open";
    driver.DriveForm(accounts::kAccountChartFormName, {});
  }
}

// 总分类账 waiting, minimised twenty times by the manager's own minimise request (what its
// keyboard shortcut or a task bar's 最小化 sends, no click on the window): each time it takes
// the main window down and both stay down, also once the program and the manager have answered
// everything the request set off, until the manager is asked to bring it back, above the main
// window with the keyboard. The manager hands the keyboard on before it takes the window off
// the screen (xfwm4): that move is no request to come back.
TEST_F(DesktopWindows, AManagersMinimiseOfAWaitingWindowStaysDown) {
  if (!Manager()) GTEST_SKIP() << "task-bar entries";
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* mainWindow = MainWidget();
  ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(mainWindow); }));
  bool driven = false;
  driver.DriveForm(ledgers::kGeneralLedgerWindowName, [&](Form& form) {
    driven = true;
    QWidget* window = form.Window();
    ASSERT_TRUE(ComesUpAbove(window, mainWindow)) << "总分类账 opened out of sight or without the keyboard";
    for (int round = 1; round <= 20; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      ASSERT_TRUE(e2e::SettlesOnScreen(x, window)) << "it is not still on the screen";
      x.MinimiseAsTaskBar(window->winId());
      const auto bothDown = [&] { return MinimisedOnScreen(window) && MinimisedOnScreen(mainWindow); };
      ASSERT_TRUE(BecomesTrue(bothDown)) << "it or the main window stayed up; it is " << e2e::UpOrDownOf(x, window)
                                         << "; the main window is " << e2e::UpOrDownOf(x, mainWindow) << "; "
                                         << e2e::KeyboardPlaceOf(x);
      ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
      if (!bothDown()) {
        SaveScreen("desk_manager_minimise_came_back");
        FAIL() << "it came back by itself; it is " << e2e::UpOrDownOf(x, window) << "; the main window is "
               << e2e::UpOrDownOf(x, mainWindow) << "; " << e2e::KeyboardPlaceOf(x);
      }
      x.ActivateAsTaskBar(window->winId());
      ASSERT_TRUE(BecomesTrue([&] {
        return UpWithTheKeyboard(window) && !MinimisedOnScreen(mainWindow) && MappedAbove(x, window, mainWindow);
      })) << "its entry did not bring it back above the main window with the keyboard";
    }
  });
  ClickDrawnOnScreen(mainWindow, main->Link(1));  // 总分类账
  ASSERT_TRUE(BecomesTrue([&] { return driven; })) << "总分类账 did not open";
}

// A second start says "系统正在运行！不能重复启动" and brings the running copy's main window
// to the front: from minimised under a window manager, from under another window without.
TEST_F(DesktopWindows, ASecondStartBringsTheRunningCopyToTheFront) {
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* window = MainWidget();
  ASSERT_TRUE(BecomesTrue([&] { return UpWithTheKeyboard(window); }));
  QWidget cover;  // another program's window over it
  cover.setWindowTitle("另一个程序");
  cover.setGeometry(x.WorkArea().x + 40, x.WorkArea().y + 40, 600, 400);
  cover.show();
  cover.raise();
  cover.activateWindow();
  if (Manager()) {
    ASSERT_NO_FATAL_FAILURE(ClickCaptionButton(window, uikit::CaptionMinimize));
    ASSERT_TRUE(BecomesTrue([&] { return MinimisedOnScreen(window); }));
  }
  ASSERT_TRUE(BecomesTrue([&] { return MappedAbove(x, &cover, window) || MinimisedOnScreen(window); }));
  driver.messages.clear();
  const std::unique_ptr<app::MainWindow> second = e2e::LoadMainWindow(folder, settings);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(driver.messages, std::vector<std::string>{"系统正在运行！不能重复启动"});
  EXPECT_TRUE(ComesUpAbove(window, &cover)) << "the running copy stayed behind";
  EXPECT_EQ(logins, 1);
  SaveScreen("desk_running_copy_brought_to_the_front");
}

}  // namespace
