// The maximise button and a double click on the caption of every window that draws a
// maximise button, pressed for real on a bare X server and under a window manager: the
// window fills the work area (the manager knows it maximised), and the restore button or a
// second double click put it back at its former rectangle; each time the window hears its
// new size and lays its drawn controls out again (the close button stays at the right
// edge), and the windows it owns (科目设置's editor, 财务单据 over the main window) stay above
// it in sight. Screenshots into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "accounts/account_chart_window.h"
#include "app/main_window.h"
#include "control_places.h"
#include "core/program_lifetime.h"
#include "ledgers/general_ledger_window.h"
#include "payroll/payroll_window.h"
#include "personnel/roster_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/win/win.h"
#include "platform/win/window_object.h"
#include "program/x_session.h"
#include "screen_checks.h"
#include "statements/statement_window.h"
#include "support/event_waits.h"
#include "support/kit_start.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_window.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_instance.h"
#include "vouchers/summary_window.h"
#include "window_in_sight.h"

namespace {

using e2e::BecomesTrue;
using e2e::FillsWorkArea;
using e2e::MaximisedForTheManager;
using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

// A window with a maximise button and how a hand opens it from the main window.
struct Captioned {
  const char* name;
  enum Opener { None, Tile, Link, SettingsMenu } opener;
  int number;            // of the tile or link
  const char* formName;  // empty: the payroll window
  bool modal;            // checked while it waits, then closed by the form driver
  int ownedTile = 0;     // the main window: the tile whose window it owns, opened first
};

void PrintTo(const Captioned& window, std::ostream* out) { *out << window.name; }

class CaptionButtons : public e2e::ScreenProgramTest, public testing::WithParamInterface<Captioned> {
 protected:
  bool Manager() const { return x.WindowManagerRuns(); }

  std::optional<e2e::TopWindow> OnScreen(const QWidget* window) const {
    e2e::TopWindow known;
    known.id = window->winId();
    return x.Current(known);
  }

  // The drawn close button's distance from the window's right edge, as the program lays the
  // caption out for the size it was told; nothing when the window draws none.
  static std::optional<int> CloseButtonGap(QWidget* window) {
    const uikit::DuiCaptionButton* close = testsupport::DrawnCaptionButton(window, uikit::CaptionClose);
    if (close == nullptr) return std::nullopt;
    const uikit::KitRect r = close->GetRect();
    return window->width() - int(r.x + r.width);
  }

  // The program knows the size the screen shows, and its controls stand where that size
  // puts them: the drawn close button at the right edge (its margin differs a little
  // between maximised and not), no control past the edges.
  bool LaidOutForItsSize(QWidget* window) const {
    const std::optional<e2e::TopWindow> now = OnScreen(window);
    const std::optional<int> gap = CloseButtonGap(window);
    return now && window->width() == now->width && window->height() == now->height && gap && *gap >= 0 &&
           *gap <= kCloseButtonMargin && e2e::ControlsPastTheEdges(window).empty();
  }
  static constexpr int kCloseButtonMargin = 30;

  // Each control has its own room in the window as it stands now.
  static void CheckControlPlaces(QWidget* window, const std::string& when) {
    for (const std::string& fault : e2e::ControlPlaceFaults(window)) ADD_FAILURE() << when << ": " << fault;
  }

  // A point of the drawn caption band that no control and no window it owns covers, left of
  // the caption buttons.
  static std::optional<QPoint> FreeCaptionPoint(QWidget* window) {
    const std::optional<core::KitGroup> group = testsupport::KitGroupOfWindow(window);
    if (!group) return std::nullopt;
    const uikit::DuiWindowRegistry& registry = core::Kit(*group).Registry;
    const uikit::DuiWindowRecord* record =
        registry.At(registry.WindowIndexByHandle(platform::win::WindowFromWidget(window)));
    if (record == nullptr || record->Owner == nullptr) return std::nullopt;
    int left = window->width();
    for (const auto& button : record->Owner->CaptionButtons)
      if (button) left = std::min(left, int(button->GetRect().x));
    constexpr int kY = 10;
    for (int at = left - 30; at > 40; at -= 40) {
      const bool covered = std::any_of(record->Controls.begin(), record->Controls.end(), [&](const auto& c) {
        return c.Object != nullptr && at >= c.Rect.x && at < c.Rect.x + c.Rect.width && kY >= c.Rect.y &&
               kY < c.Rect.y + c.Rect.height;
      });
      const QPoint global = window->mapToGlobal(QPoint(at, kY));
      const std::vector<QWidget*> owned = e2e::OwnedShown(window);
      const bool underAnother = std::any_of(owned.begin(), owned.end(), [&](const QWidget* w) {
        return w->frameGeometry().adjusted(-4, -4, 4, 4).contains(global);
      });
      if (!covered && !underAnother) return global;
    }
    return std::nullopt;
  }

  // Every window it owns stands above it in a user's sight; the faults named.
  void CheckOwnedInSight(QWidget* window, const std::string& when) {
    for (const std::string& fault : e2e::OwnedOutOfSight(x, window, MainWidget()))
      ADD_FAILURE() << when << ": " << fault;
  }

  // The maximise (or restore) button clicked, or the caption double-clicked.
  void Toggle(QWidget* window, bool byButton) {
    // The program has heard of the size the screen shows (a busy machine may take a while),
    // and of the place: a hand aims at the window where it stands.
    BecomesTrue([&] { return LaidOutForItsSize(window); });
    e2e::SettlesOnScreen(x, window);
    if (byButton) {
      const uikit::DuiCaptionButton* button = testsupport::DrawnCaptionButton(window, uikit::CaptionMaximize);
      ASSERT_NE(button, nullptr) << "no maximise button";
      ClickDrawnOnScreen(window, *button);
    } else {
      const std::optional<QPoint> at = FreeCaptionPoint(window);
      ASSERT_TRUE(at) << "no free place on the caption";
      x.DoubleClick(at->x(), at->y());
    }
  }

  // The whole round: out of maximised first when the window opened so; then by the button
  // and by a double click, maximised to the work area and back to the former rectangle.
  void CheckMaximiseAndRestore(QWidget* window, const std::string& name) {
    ASSERT_TRUE(BecomesTrue([&] { return e2e::StackPlace(x, window) >= 0; })) << name << " never showed";
    platform::forms::Delay(300);
    ASSERT_TRUE(CloseButtonGap(window)) << "no drawn close button";
    if (FillsWorkArea(x, window)) {
      ASSERT_NO_FATAL_FAILURE(Toggle(window, true));
      ASSERT_TRUE(BecomesTrue([&] { return !FillsWorkArea(x, window) && LaidOutForItsSize(window); }))
          << "the restore button left the window as it opened, maximised";
    }
    platform::forms::Delay(300);
    const std::optional<e2e::TopWindow> former = OnScreen(window);
    ASSERT_TRUE(former);
    const e2e::TopWindow area = x.WorkArea();
    ASSERT_TRUE(former->width < area.width || former->height < area.height)
        << "restored, yet as large as the work area";
    for (const bool byButton : {true, false}) {
      // A caption the windows it owns cover wholly leaves a hand its button only.
      if (!byButton && !FreeCaptionPoint(window)) continue;
      const std::string how = byButton ? "button" : "double_click";
      SCOPED_TRACE(byButton ? "the maximise button" : "a double click on the caption");
      ASSERT_NO_FATAL_FAILURE(Toggle(window, byButton));
      EXPECT_TRUE(BecomesTrue([&] {
        return FillsWorkArea(x, window) && (!Manager() || MaximisedForTheManager(x, window)) &&
               LaidOutForItsSize(window);
      })) << "not maximised to the work area";
      CheckOwnedInSight(window, "after the maximise");
      SaveScreen("caption_" + name + "_" + how + "_maximised");
      CheckControlPlaces(window, "maximised by the " + how);
      ASSERT_NO_FATAL_FAILURE(Toggle(window, byButton));
      std::optional<e2e::TopWindow> now;
      EXPECT_TRUE(BecomesTrue([&] {
        now = OnScreen(window);
        return now && now->x == former->x && now->y == former->y && now->width == former->width &&
               now->height == former->height && (!Manager() || !MaximisedForTheManager(x, window)) &&
               LaidOutForItsSize(window);
      })) << "not back at "
          << former->x << "," << former->y << " " << former->width << "x" << former->height << ": at "
          << (now ? now->x : -1) << "," << (now ? now->y : -1) << " " << (now ? now->width : -1) << "x"
          << (now ? now->height : -1)
          << "; controls past its edges: " << testing::PrintToString(e2e::ControlsPastTheEdges(window));
      SaveScreen("caption_" + name + "_" + how + "_restored");
      CheckControlPlaces(window, "restored by the " + how);
      CheckOwnedInSight(window, "after the restore");
    }
  }

  // Opens the window as a hand does from the main window (the main window itself: the window
  // it owns opened first, if any) and runs `check` on it; a modal one while it waits.
  void WithWindowOpen(const Captioned& c, const std::function<void(QWidget*)>& check) {
    // Settled where the screen shows it, with the keyboard, so that a click lands where it is drawn.
    ASSERT_TRUE(BecomesTrue([&] { return e2e::StackPlace(x, MainWidget()) >= 0 && e2e::KeyboardIn(x, MainWidget()); }));
    platform::forms::Delay(300);
    if (c.opener == Captioned::None) {
      if (c.ownedTile) {
        ClickDrawnOnScreen(MainWidget(), main->Tile(c.ownedTile));
        ASSERT_TRUE(BecomesTrue([&] { return !e2e::OwnedShown(MainWidget()).empty(); }))
            << "tile " << c.ownedTile << " showed no window";
        CheckOwnedInSight(MainWidget(), "as it opened");
      }
      check(MainWidget());
      return;
    }
    bool checked = false;
    if (c.modal)
      driver.DriveForm(c.formName, [&](Form& form) {
        check(form.Window());
        checked = true;
      });
    const platform::forms::ScopedModalHandler pick([&](const ModalRequest& r) {
      if (r.kind != ModalKind::PopupMenu) return driver.Answer(r);
      ModalAnswer a;
      a.text = c.formName;
      return a;
    });
    if (c.opener == Captioned::Tile)
      ClickDrawnOnScreen(MainWidget(), main->Tile(c.number));
    else
      ClickDrawnOnScreen(MainWidget(), main->Link(c.number));
    if (c.modal) {
      if (!BecomesTrue([&] { return checked; })) {
        SaveScreen("caption_" + std::string(c.name) + "_not_open");
        ADD_FAILURE() << c.name << " did not open; the program said: " << testing::PrintToString(driver.messages);
      }
      return;
    }
    Form* form = nullptr;
    ASSERT_TRUE(BecomesTrue([&] {
      form = *c.formName ? platform::forms::FindForm(c.formName) : payroll::OpenPayrollForm();
      return form != nullptr;
    })) << c.name
        << " did not open";
    check(form->Window());
  }
};

INSTANTIATE_TEST_SUITE_P(
    Windows, CaptionButtons,
    testing::Values(Captioned{"MainWindow", Captioned::None, 0, "", false},
                    Captioned{"MainWindowOwningDocuments", Captioned::None, 0, "", false, 6},
                    Captioned{"Roster", Captioned::Tile, 4, personnel::kRosterCaption, false},
                    Captioned{"Payroll", Captioned::Tile, 5, "", false},
                    Captioned{"AccountSummary", Captioned::Link, 8, vouchers::kSummaryWindowName, true},
                    Captioned{"GeneralLedger", Captioned::Link, 1, ledgers::kGeneralLedgerWindowName, true},
                    Captioned{"Statements", Captioned::Link, 4, statements::kStatementWindowName, true},
                    Captioned{"AccountChart", Captioned::SettingsMenu, 7, accounts::kAccountChartFormName, true}),
    [](const testing::TestParamInfo<Captioned>& info) { return std::string(info.param.name); });

TEST_P(CaptionButtons, MaximiseFillsTheWorkAreaAndRestoreGoesBack) {
  const Captioned& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start());
  WithWindowOpen(c, [&](QWidget* window) { CheckMaximiseAndRestore(window, c.name); });
}

// A drawn window the window manager maximises (its keyboard shortcut, a task bar's menu, a
// double click the manager handles): it fills the work area, draws the restore face of its
// maximise button as its own maximise draws it, and its own pixels to the frame's edges.
class ManagerMaximise : public CaptionButtons {
 protected:
  // The window restored (by its own button where it opened maximised) and settled on the screen.
  void RestoredAndSettled(QWidget* window, const std::string& name) {
    ASSERT_TRUE(e2e::SettlesOnScreen(x, window))
        << name << " never settled on the screen: " << e2e::PlacesOf(x, window);
    if (FillsWorkArea(x, window)) {
      ASSERT_NO_FATAL_FAILURE(Toggle(window, true));
      ASSERT_TRUE(BecomesTrue([&] { return !FillsWorkArea(x, window) && LaidOutForItsSize(window); }))
          << "the restore button left the window as it opened, maximised";
    }
    ASSERT_TRUE(e2e::SettlesOnScreen(x, window))
        << "restored, it never settled on the screen: " << e2e::PlacesOf(x, window);
  }

  // The face the maximise button shows on the screen, once no pointer hovers over it.
  QImage MaximiseFace(QWidget* window) {
    const uikit::DuiCaptionButton* button = testsupport::DrawnCaptionButton(window, uikit::CaptionMaximize);
    if (button == nullptr) return {};
    const uikit::KitRect r = button->GetRect();
    const QPoint away = window->mapToGlobal(QPoint(window->width() / 2, window->height() - 8));
    x.MovePointer(away.x(), away.y());
    const QRect place(int(r.x), int(r.y), int(r.width), int(r.height));
    // The hover look fades out on the button's timer; a face painted whole starts none.
    const auto fading = [&] {
      const platform::win::WindowObject* object = platform::win::Live(platform::win::WindowFromWidget(window));
      if (object == nullptr) return false;
      const auto timer = object->timers.find(button->TimerId());
      return timer != object->timers.end() && timer->second && timer->second->isActive();
    };
    testsupport::AfterARoundTrip();  // the pointer has left the button
    QImage face;
    // The face once no fade runs and two looks agree.
    EXPECT_TRUE(BecomesTrue([&] {
      const QImage now = e2e::ScreenPixelsOf(window, place);
      const bool steady = !fading() && now == face;
      face = now;
      return steady;
    })) << "the maximise button's face never came to rest";
    return face;
  }

  // The screen's pixels along the window's top and right edges that are not what the window
  // drew there (a strip the window's drawing does not reach shows what lies behind it).
  std::vector<std::string> EdgesNotItsOwn(QWidget* window) {
    std::vector<std::string> faults;
    const QImage own = window->grab().toImage();
    const QImage screen = e2e::ScreenPixelsOf(window, window->rect());
    if (own.size() != screen.size())
      return {"drawn at " + std::to_string(own.width()) + "x" + std::to_string(own.height()) + " in a window of " +
              std::to_string(screen.width()) + "x" + std::to_string(screen.height())};
    const auto check = [&](const char* edge, int x0, int y0, int dx, int dy, int count) {
      int differing = 0;
      for (int i = 0; i < count; ++i) {
        const int px = x0 + i * dx, py = y0 + i * dy;
        if (own.pixel(px, py) != screen.pixel(px, py)) ++differing;
      }
      if (differing * 10 > count)
        faults.push_back(std::string(edge) + ": " + std::to_string(differing) + " of " + std::to_string(count) +
                         " pixels not the window's");
    };
    constexpr int kInside = 3;
    check("top edge", 0, kInside, 1, 0, own.width());
    check("right edge", own.width() - 1 - kInside, 0, 0, 1, own.height());
    return faults;
  }
};

INSTANTIATE_TEST_SUITE_P(
    Windows, ManagerMaximise,
    testing::Values(Captioned{"GeneralLedger", Captioned::Link, 1, ledgers::kGeneralLedgerWindowName, true},
                    Captioned{"AccountChart", Captioned::SettingsMenu, 7, accounts::kAccountChartFormName, true}),
    [](const testing::TestParamInfo<Captioned>& info) { return std::string(info.param.name); });

TEST_P(ManagerMaximise, DrawsTheRestoreFaceAndFillsItsFrame) {
  if (!Manager()) GTEST_SKIP() << "the maximise of a window manager";
  const Captioned& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start());
  WithWindowOpen(c, [&](QWidget* window) {
    ASSERT_NO_FATAL_FAILURE(RestoredAndSettled(window, c.name));
    const QImage maximiseFace = MaximiseFace(window);
    ASSERT_FALSE(maximiseFace.isNull()) << "no maximise button";

    x.MaximiseAsTaskBar(window->winId());
    EXPECT_TRUE(BecomesTrue([&] {
      return FillsWorkArea(x, window) && MaximisedForTheManager(x, window) && LaidOutForItsSize(window);
    })) << "not maximised to the work area";
    std::vector<std::string> edges;
    EXPECT_TRUE(BecomesTrue([&] {
      edges = EdgesNotItsOwn(window);
      return edges.empty();
    })) << testing::PrintToString(edges);
    const QImage byTheManager = MaximiseFace(window);
    SaveScreen("caption_" + std::string(c.name) + "_maximised_by_the_manager");
    CheckControlPlaces(window, "maximised by the manager");

    // The restore face its own maximise draws, for comparison: restored, then maximised by the button.
    ASSERT_NO_FATAL_FAILURE(Toggle(window, true));
    ASSERT_TRUE(BecomesTrue([&] { return !FillsWorkArea(x, window) && LaidOutForItsSize(window); }))
        << "its restore button left it maximised";
    ASSERT_NO_FATAL_FAILURE(Toggle(window, true));
    ASSERT_TRUE(BecomesTrue([&] { return FillsWorkArea(x, window) && LaidOutForItsSize(window); }))
        << "its maximise button left it restored";
    const QImage restoreFace = MaximiseFace(window);
    ASSERT_NE(restoreFace, maximiseFace) << "the button draws one face maximised and restored";
    EXPECT_EQ(byTheManager, restoreFace) << "maximised by the manager, it shows "
                                         << (byTheManager == maximiseFace ? "the maximise face" : "another face");
  });
}

// The manager's maximise and restore (a task bar's request, as wmctrl -b sends it; xfwm4's
// Alt+F10) are the user's choice as much as the drawn buttons': a click on the main window, its
// task-bar entry or Alt+Tab brings the waiting window to the front in the state the manager
// left it in, drawn with that state's face, with the keyboard, the windows it owns above it.
// Every way of changing, both ways round, every way back.
TEST_P(ManagerMaximise, ItsStateIsTheOneTheWindowComesBackIn) {
  if (!Manager()) GTEST_SKIP() << "the maximise of a window manager";
  const Captioned& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start());
  WithWindowOpen(c, [&](QWidget* window) {
    QWidget* mainWindow = MainWidget();
    ASSERT_NO_FATAL_FAILURE(RestoredAndSettled(window, c.name));
    const std::optional<e2e::TopWindow> restored = OnScreen(window);
    ASSERT_TRUE(restored);
    // The faces its own buttons draw, to judge the screen by.
    const QImage maximiseFace = MaximiseFace(window);
    ASSERT_NO_FATAL_FAILURE(Toggle(window, true));
    ASSERT_TRUE(BecomesTrue([&] { return FillsWorkArea(x, window) && LaidOutForItsSize(window); }));
    const QImage restoreFace = MaximiseFace(window);
    ASSERT_NO_FATAL_FAILURE(Toggle(window, true));
    ASSERT_TRUE(BecomesTrue([&] { return !FillsWorkArea(x, window) && LaidOutForItsSize(window); }));
    ASSERT_NE(maximiseFace, restoreFace) << "the button draws one face maximised and restored";

    const auto family = [&] {
      std::vector<QWidget*> windows{window};
      for (QWidget* owned : e2e::OwnedShown(window)) windows.push_back(owned);
      return windows;
    };
    const auto keyboardInFamily = [&] {
      const std::vector<QWidget*> windows = family();
      return std::any_of(windows.begin(), windows.end(), [&](const QWidget* w) { return e2e::KeyboardIn(x, w); });
    };
    // In the state the manager left it, in front of the main window with the keyboard.
    const auto inState = [&](bool maximised) {
      if (!e2e::MappedAbove(x, window, mainWindow) || !keyboardInFamily() || !LaidOutForItsSize(window)) return false;
      if (maximised) return FillsWorkArea(x, window) && MaximisedForTheManager(x, window);
      const std::optional<e2e::TopWindow> now = OnScreen(window);
      return now && now->x == restored->x && now->y == restored->y && now->width == restored->width &&
             now->height == restored->height && !MaximisedForTheManager(x, window);
    };
    const auto checkInState = [&](bool maximised, const std::string& when) {
      EXPECT_TRUE(BecomesTrue([&] { return inState(maximised); }))
          << when << ": not " << (maximised ? "maximised" : "restored at its place")
          << " in front with the keyboard; its states: " << testing::PrintToString(x.NetStates(window->winId()));
      // A state put back by the program or the manager comes after their answers to this one.
      EXPECT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << when << ": the window manager answers no request";
      EXPECT_TRUE(inState(maximised)) << when << ": it changed its state by itself";
      EXPECT_EQ(MaximiseFace(window), maximised ? restoreFace : maximiseFace)
          << when << ": the face of its maximise button is not the one of its state";
      CheckOwnedInSight(window, when);
    };

    struct Change {
      const char* name;
      bool applies;
      std::function<void(bool maximise)> act;
    };
    const std::vector<Change> changes{
        {"a task bar's request", true, [&](bool maximise) { x.MaximiseAsTaskBar(window->winId(), maximise); }},
        // The manager's shortcut acts on the window with the keyboard: only where it holds it.
        {"xfwm4's Alt+F10", x.WindowManagerName() == "Xfwm4" && e2e::OwnedShown(window).empty(),
         [&](bool) { x.AltKey(XK_F10); }},
    };
    struct WayBack {
      const char* name;
      std::function<bool()> act;  // false: no way there (a maximised window covers the main window)
    };
    const std::vector<WayBack> waysBack{
        {"a click on the main window",
         [&] {
           const QRect shown = window->frameGeometry().adjusted(-8, -8, 8, 8);
           if (shown.left() < 40) return false;
           const QPoint at(shown.left() / 2, shown.center().y());
           x.Click(at.x(), at.y());
           return true;
         }},
        {"the main window's task-bar entry",
         [&] {
           x.ActivateAsTaskBar(mainWindow->winId());
           return true;
         }},
        {"Alt+Tab",
         [&] {
           x.AltKey(XK_Tab);
           return true;
         }},
    };
    for (const Change& change : changes) {
      if (!change.applies) continue;
      for (const bool maximise : {true, false}) {
        const std::string changed = std::string(maximise ? "maximised" : "restored") + " by " + change.name;
        SCOPED_TRACE(changed);
        ASSERT_TRUE(BecomesTrue([&] { return keyboardInFamily() && LaidOutForItsSize(window); }));
        change.act(maximise);
        checkInState(maximise, changed);
        SaveScreen("caption_" + std::string(c.name) + "_" + (maximise ? "maximised" : "restored") + "_by_the_manager");
        for (const WayBack& back : waysBack)
          if (back.act()) checkInState(maximise, changed + ", then " + back.name);
      }
    }
  });
}

}  // namespace
