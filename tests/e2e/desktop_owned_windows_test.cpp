// Windows over the main window, driven by real pointer and key events at their drawn places,
// on a bare X server and under a window manager with a task bar. 财务单据 opens at its own
// size and place, owned by the main window: the window manager knows its owner, the main
// window answers clicks beside it, and it goes and comes back with the main window. Each
// window takes the keyboard when it opens and gives it back to the window below when it
// closes. Tab and Shift+Tab move between the cells of the travel claim's grid. Screenshots of
// the whole screen go into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "accounts/account_chart_window.h"
#include "accounts/general_account_editor.h"
#include "app/main_window.h"
#include "datamgmt/backup_window.h"
#include "documents/document_window.h"
#include "documents/travel_query_window.h"
#include "documents/travel_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "operators/login_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/win/keyboard_place.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_window.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

// The main window's caption button that opens the tools menu (数据管理 among them).
constexpr int kToolsCaptionButton = 32;

class OwnedWindows : public e2e::ScreenProgramTest {
 protected:
  // The window as the X server shows it (under a window manager: the client in its frame).
  std::optional<e2e::TopWindow> Shown(const QWidget* window) const {
    for (const e2e::TopWindow& shown : x.Windows())
      if (window && shown.id == window->winId()) return shown;
    return std::nullopt;
  }

  int StackPlace(const QWidget* window) const { return e2e::StackPlace(x, window); }
  bool MappedAbove(const QWidget* upper, const QWidget* lower) const { return e2e::MappedAbove(x, upper, lower); }
  bool KeyboardIn(const QWidget* window) const { return e2e::KeyboardIn(x, window); }

  // A drawn control's rectangle on the screen.
  static QRect OnScreen(const QWidget* window, const uikit::DuiControl& drawn) {
    const uikit::KitRect r = drawn.GetRect();
    return QRect(window->mapToGlobal(QPoint(int(r.x), int(r.y))), QSize(int(r.width), int(r.height)));
  }

 public:  // the openers are the parameters of the keyboard cases
  // 单据中心 clicked on the screen: the documents window, or null.
  Form* OpenDocuments() {
    ClickDrawnOnScreen(MainWidget(), main->Tile(6));
    return FormOnScreen(documents::kDocumentsWindowName);
  }

  // 差旅专管 clicked on the screen: the travel window, or null.
  Form* OpenTravel() {
    ClickDrawnOnScreen(MainWidget(), main->Link(9));
    return FormOnScreen(documents::kTravelWindowName);
  }

  // The tools button on the main window's caption clicked, 数据备份 picked from its menu.
  Form* OpenBackup() {
    const uikit::DuiCaptionButton* tools = testsupport::DrawnCaptionButton(MainWidget(), kToolsCaptionButton);
    if (tools == nullptr) return nullptr;
    const platform::forms::ScopedModalHandler pick([this](const ModalRequest& r) {
      if (r.kind != ModalKind::PopupMenu) return driver.Answer(r);
      ModalAnswer a;
      a.text = "数据备份";
      return a;
    });
    ClickDrawnOnScreen(MainWidget(), *tools);
    return FormOnScreen(datamgmt::kBackupWindowName);
  }

 protected:
  // The main window in front with the keyboard, as after a click on it (and settled where the
  // window manager put it, so that clicks land where its controls are drawn).
  void MainWindowWorks() {
    platform::win::TakeKeyboard(MainWidget());
    ASSERT_TRUE(BecomesTrue([&] { return KeyboardIn(MainWidget()); }));
  }
};

// 1024 x 566 at (50, 50) where nothing places windows; under a window manager at that size
// inside the work area. It says it belongs to the main window, shows above it and has the keyboard.
TEST_F(OwnedWindows, TheDocumentsWindowOpensAtItsOwnSizeOwnedByTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MainWindowWorks());
  Form* documents = OpenDocuments();
  ASSERT_NE(documents, nullptr) << "单据中心 showed no window";
  QWidget* window = documents->Window();
  EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(window, MainWidget()); })) << "above the main window";
  EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(window); })) << "with the keyboard";
  const std::optional<e2e::TopWindow> shown = Shown(window);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width, 1024);
  EXPECT_EQ(shown->height, 566);
  if (x.WindowManagerRuns()) {
    const e2e::TopWindow area = x.WorkArea();
    EXPECT_TRUE(
        QRect(area.x, area.y, area.width, area.height).contains(QRect(shown->x, shown->y, shown->width, shown->height)))
        << "at " << shown->x << "," << shown->y;
  } else {
    EXPECT_EQ(shown->x, 50);
    EXPECT_EQ(shown->y, 50);
  }
  EXPECT_EQ(x.TransientFor(window->winId()), MainWidget()->winId()) << "WM_TRANSIENT_FOR names the main window";
  SaveScreen("owned_documents_open");
}

// With 财务单据 open, a link it does not cover opens its window (差旅专管, above both, with the
// keyboard), and 锁定 closes 财务单据 (nothing typed) and signs in anew.
TEST_F(OwnedWindows, TheMainWindowAnswersClicksBesideTheDocumentsWindow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MainWindowWorks());
  Form* documents = OpenDocuments();
  ASSERT_NE(documents, nullptr);
  const std::optional<e2e::TopWindow> shown = Shown(documents->Window());
  ASSERT_TRUE(shown);
  const QRect covered(shown->x, shown->y, shown->width, shown->height);
  ASSERT_FALSE(covered.intersects(OnScreen(MainWidget(), main->Link(9)))) << "差旅专管 lies under 财务单据";
  ASSERT_FALSE(covered.intersects(OnScreen(MainWidget(), main->Tool(2)))) << "锁定 lies under 财务单据";

  Form* travel = OpenTravel();
  ASSERT_NE(travel, nullptr) << "差旅专管 beside 财务单据 took no click";
  EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(travel->Window()); }));
  EXPECT_TRUE(MappedAbove(travel->Window(), documents->Window()));
  SaveScreen("owned_documents_beside_travel");
  platform::forms::CloseForm(travel);
  ASSERT_TRUE(BecomesTrue([] { return platform::forms::FindForm(documents::kTravelWindowName) == nullptr; }));

  logins = 0;
  ClickDrawnOnScreen(MainWidget(), main->Tool(2));
  EXPECT_TRUE(BecomesTrue([&] { return logins == 1; })) << "锁定 beside 财务单据 took no click";
  EXPECT_EQ(platform::forms::FindForm(documents::kDocumentsWindowName), nullptr);
  EXPECT_TRUE(BecomesTrue([&] { return StackPlace(MainWidget()) >= 0; }));
}

// The main window minimised by its drawn button takes 财务单据 along; brought back from the
// task bar 财务单据 shows above it again. Without a window manager the main window does not
// minimise (nothing could bring it back there): both stay, 财务单据 above.
TEST_F(OwnedWindows, TheDocumentsWindowGoesAndComesBackWithTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MainWindowWorks());
  Form* documents = OpenDocuments();
  ASSERT_NE(documents, nullptr);
  QWidget* window = documents->Window();
  const uikit::DuiCaptionButton* minimise = testsupport::DrawnCaptionButton(MainWidget(), uikit::CaptionMinimize);
  ASSERT_NE(minimise, nullptr);
  ClickDrawnOnScreen(MainWidget(), *minimise);
  if (!x.WindowManagerRuns()) {
    ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
    EXPECT_GE(StackPlace(MainWidget()), 0) << "the main window stays on a bare server";
    EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(window, MainWidget()); })) << "财务单据 stays above it";
    SaveScreen("owned_documents_main_window_kept_on_a_bare_server");
    return;
  }
  EXPECT_TRUE(BecomesTrue([&] { return StackPlace(MainWidget()) < 0; })) << "the main window minimised";
  EXPECT_TRUE(BecomesTrue([&] { return StackPlace(window) < 0; })) << "财务单据 went with it";
  EXPECT_TRUE(BecomesTrue([&] { return x.Iconic(window->winId()); }));
  SaveScreen("owned_documents_minimised_with_the_main_window");

  x.ActivateAsTaskBar(MainWidget()->winId());
  EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(window, MainWidget()); })) << "back above the main window";
  EXPECT_EQ(platform::forms::FindForm(documents::kDocumentsWindowName), documents);
  SaveScreen("owned_documents_back_with_the_main_window");
}

// 会计设置 → 科目设置 waits over the main window and opens 一级科目编辑 beside it while it loads:
// the editor, owned by the chart and waiting for nothing, is shown before the chart is. The
// editor stands above the chart and the chart above the main window, as the X server stacks
// them: when they open, after a click on the editor (which takes the keyboard), on the chart
// (the editor stays above it) and on the main window (which the waiting chart takes), three rounds.
TEST_F(OwnedWindows, TheAccountEditorStandsAboveTheWaitingChartAndTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MainWindowWorks());
  bool driven = false;
  driver.DriveForm(accounts::kAccountChartFormName, [&](Form& chart) {
    driven = true;
    QWidget* chartWindow = chart.Window();
    ASSERT_TRUE(BecomesTrue([&] { return StackPlace(chartWindow) >= 0; })) << "科目设置 did not show";
    Form* editor = FormOnScreen(accounts::kAccountEditorFormName);
    ASSERT_NE(editor, nullptr) << "科目设置 opened without its editor";
    QWidget* editorWindow = editor->Window();
    // The chart asked last; a manager may hand the keyboard on to the editor it learns is the chart's.
    EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(chartWindow) || KeyboardIn(editorWindow); }))
        << "科目设置 opened without the keyboard";
    EXPECT_EQ(x.TransientFor(editorWindow->winId()), chartWindow->winId()) << "WM_TRANSIENT_FOR names the chart";
    // The stacking bottom to top, for the failures.
    const auto stacking = [&] {
      std::string titles;
      for (const e2e::TopWindow& shown : x.Windows()) titles += "[" + shown.title + "] ";
      return titles;
    };
    const auto inOrder = [&] {
      return MappedAbove(editorWindow, chartWindow) && MappedAbove(editorWindow, MainWidget()) &&
             MappedAbove(chartWindow, MainWidget());
    };
    EXPECT_TRUE(BecomesTrue(inOrder)) << "as they opened: " << stacking();
    SaveScreen("owned_account_editor_opened");

    // A point of each window that the windows above it leave uncovered.
    const auto uncovered = [&](const QWidget* window,
                               const std::vector<const QWidget*>& over) -> std::optional<QPoint> {
      const QRect r = window->frameGeometry();
      for (const QPoint& p : {QPoint(r.left() + 20, r.bottom() - 20), QPoint(r.right() - 20, r.bottom() - 20),
                              QPoint(r.left() + 20, r.center().y()), QPoint(r.right() - 20, r.center().y())}) {
        bool hidden = false;
        for (const QWidget* w : over) hidden = hidden || w->frameGeometry().adjusted(-4, -4, 4, 4).contains(p);
        if (!hidden) return p;
      }
      return std::nullopt;
    };
    const std::optional<QPoint> onEditor = uncovered(editorWindow, {});
    const std::optional<QPoint> onChart = uncovered(chartWindow, {editorWindow});
    const std::optional<QPoint> onMain = uncovered(MainWidget(), {editorWindow, chartWindow});
    ASSERT_TRUE(onEditor && onChart && onMain) << "the windows leave no place of the chart or the main window to click";
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      x.Click(onEditor->x(), onEditor->y());
      EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(editorWindow) && inOrder(); }))
          << "after a click on the editor: " << stacking();
      x.Click(onChart->x(), onChart->y());
      EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(chartWindow) && inOrder(); }))
          << "after a click on the chart: " << stacking();
      x.Click(onMain->x(), onMain->y());
      platform::forms::Delay(300);
      EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(chartWindow) && inOrder(); }))
          << "after a click on the main window: " << stacking();
    }
    SaveScreen("owned_account_editor_after_clicks");
  });
  const platform::forms::ScopedModalHandler pick([this](const ModalRequest& r) {
    if (r.kind != ModalKind::PopupMenu) return driver.Answer(r);
    ModalAnswer a;
    a.text = "科目设置";
    return a;
  });
  ClickDrawnOnScreen(MainWidget(), main->Link(7));  // 会计设置
  EXPECT_TRUE(BecomesTrue([&] { return driven; })) << "科目设置 did not open";
}

// 科目设置 opens with 一级科目编辑 beside it, and the work begins in the editor: it holds the
// keyboard once the two are on the screen, and "9999" typed then shows in its 编号 box, three
// openings in a row.
TEST_F(OwnedWindows, TheAccountEditorTakesWhatIsTypedAsTheChartOpens) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MainWindowWorks());
  const platform::forms::ScopedModalHandler pick([this](const ModalRequest& r) {
    if (r.kind != ModalKind::PopupMenu) return driver.Answer(r);
    ModalAnswer a;
    a.text = "科目设置";
    return a;
  });
  for (int opening = 1; opening <= 3; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    bool driven = false;
    driver.DriveForm(accounts::kAccountChartFormName, [&](Form& chart) {
      driven = true;
      Form* editor = nullptr;
      ASSERT_TRUE(BecomesTrue(
          [&] {
            editor = FormOnScreen(accounts::kAccountEditorFormName);
            return editor && StackPlace(editor->Window()) >= 0 && StackPlace(chart.Window()) >= 0 &&
                   KeyboardIn(editor->Window());
          },
          10000))
          << "科目设置 and its editor came on the screen without the keyboard in the editor";
      QWidget* box = editor->Control("编号框");
      ASSERT_NE(box, nullptr);
      const QImage before = e2e::ScreenPixelsOf(box, box->rect());
      x.Type("9999");
      EXPECT_TRUE(BecomesTrue([&] { return editor->Text("编号框") == "9999"; }))
          << "the keys went elsewhere; the editor's box holds \"" << editor->Text("编号框") << "\"";
      EXPECT_TRUE(BecomesTrue([&] { return e2e::ScreenPixelsOf(box, box->rect()) != before; }))
          << "the box shows nothing typed";
      SaveScreen("owned_account_editor_typed_" + std::to_string(opening));
      editor->SetText("编号框", "");  // nothing typed left to ask about at the close
    });
    ClickDrawnOnScreen(MainWidget(), main->Link(7));  // 会计设置
    ASSERT_TRUE(BecomesTrue([&] { return driven; })) << "科目设置 did not open";
    ASSERT_TRUE(BecomesTrue([&] { return platform::forms::FindForm(accounts::kAccountChartFormName) == nullptr; }))
        << "科目设置 did not close";
    ASSERT_TRUE(BecomesTrue([&] { return KeyboardIn(MainWidget()); })) << "the main window lost the keyboard";
  }
}

// Each window takes the keyboard from the main window when it opens and gives it back
// when its drawn × closes it.
struct KeyboardCase {
  const char* name;
  Form* (OwnedWindows::*open)();
};

void PrintTo(const KeyboardCase& c, std::ostream* out) { *out << c.name; }

class KeyboardFollowsTheWork : public OwnedWindows, public testing::WithParamInterface<KeyboardCase> {};

TEST_P(KeyboardFollowsTheWork, AWindowTakesTheKeyboardAndGivesItBack) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MainWindowWorks());
  Form* form = (this->*GetParam().open)();
  ASSERT_NE(form, nullptr);
  QWidget* window = form->Window();
  EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(window); })) << "opened without the keyboard";
  EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(window, MainWidget()); }));
  SaveScreen(std::string("owned_keyboard_opened_") + GetParam().name);

  const uikit::DuiCaptionButton* close = testsupport::DrawnCaptionButton(window, uikit::CaptionClose);
  ASSERT_NE(close, nullptr);
  const std::string name = form->Name();
  ClickDrawnOnScreen(window, *close);
  ASSERT_TRUE(BecomesTrue([&] { return platform::forms::FindForm(name) == nullptr; })) << "× did not close it";
  EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(MainWidget()); })) << "the keyboard went nowhere";
}

INSTANTIATE_TEST_SUITE_P(Windows, KeyboardFollowsTheWork,
                         testing::Values(KeyboardCase{"Documents", &OwnedWindows::OpenDocuments},
                                         KeyboardCase{"Travel", &OwnedWindows::OpenTravel},
                                         KeyboardCase{"Backup", &OwnedWindows::OpenBackup}),
                         [](const testing::TestParamInfo<KeyboardCase>& info) { return info.param.name; });

// 差旅专管 with a typed 事由 closed by its drawn ×; its question answered by a click on the box
// (否 drops the claim, 取消 keeps it): closed, it gives the keyboard to the main window, where a
// plain × gives it; kept, it has the keyboard and takes what is typed next.
struct ClaimAnswer {
  const char* name;
  const char* button;
  bool closes;
};

void PrintTo(const ClaimAnswer& c, std::ostream* out) { *out << c.name; }

class ATypedClaimAtItsClose : public OwnedWindows, public testing::WithParamInterface<ClaimAnswer> {};

TEST_P(ATypedClaimAtItsClose, LeavesTheKeyboardWhereTheWorkGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MainWindowWorks());
  Form* travel = OpenTravel();
  ASSERT_NE(travel, nullptr);
  QWidget* window = travel->Window();
  QWidget* purpose = travel->Control(documents::kPurposeBox);
  ASSERT_NE(purpose, nullptr);
  ASSERT_TRUE(BecomesTrue([&] { return KeyboardIn(window); }));
  const QPoint box = purpose->mapToGlobal(purpose->rect().center());
  x.Click(box.x(), box.y());
  ASSERT_TRUE(BecomesTrue([&] { return purpose->hasFocus(); }));
  x.Type("abc");
  ASSERT_TRUE(BecomesTrue([&] { return travel->Text(documents::kPurposeBox) == "abc"; }));

  std::vector<std::string> asked;
  const platform::forms::ScopedModalHandler answers(BoxesAnsweredOnTheScreen(
      [button = std::string(GetParam().button)](const std::string&) { return button; }, asked));
  const uikit::DuiCaptionButton* close = testsupport::DrawnCaptionButton(window, uikit::CaptionClose);
  ASSERT_NE(close, nullptr);
  ClickDrawnOnScreen(window, *close);
  ASSERT_TRUE(BecomesTrue([&] { return !asked.empty(); })) << "no question at the close";
  EXPECT_EQ(asked, std::vector<std::string>{"是否保存当前差旅费报销单？"});
  if (GetParam().closes) {
    ASSERT_TRUE(BecomesTrue([&] { return platform::forms::FindForm(documents::kTravelWindowName) == nullptr; }));
    EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(MainWidget()); })) << "the keyboard went nowhere";
    SaveScreen(std::string("owned_claim_closed_") + GetParam().name);
    return;
  }
  ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
  ASSERT_EQ(platform::forms::FindForm(documents::kTravelWindowName), travel);
  EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(window) && purpose->hasFocus(); })) << "kept without the keyboard";
  x.Type("d");
  EXPECT_TRUE(BecomesTrue([&] { return travel->Text(documents::kPurposeBox) == "abcd"; }))
      << "the typed d went elsewhere";
  SaveScreen(std::string("owned_claim_kept_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Answers, ATypedClaimAtItsClose,
                         testing::Values(ClaimAnswer{"No", "否", true}, ClaimAnswer{"Cancel", "取消", false}),
                         [](const testing::TestParamInfo<ClaimAnswer>& info) { return info.param.name; });

// Ten values typed with Tab after each land in ten cells of a claim's leg, past the computed
// 金额 column; Shift+Tab goes back over it to 标准, whose new rate the 金额 shows.
TEST_F(OwnedWindows, TabAndShiftTabMoveBetweenTheTravelGridsCells) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MainWindowWorks());
  Form* travel = OpenTravel();
  ASSERT_NE(travel, nullptr);
  ASSERT_TRUE(documents::ClickTravelButton("插入行"));
  platform::grid::GridControl* grid = travel->Grid(documents::kClaimGrid);
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(BecomesTrue([&] { return KeyboardIn(travel->Window()); }));
  const QRect first = grid->cellRect(2, 0);
  const QPoint at = grid->viewport()->mapToGlobal(first.center());
  x.Click(at.x(), at.y());
  ASSERT_TRUE(BecomesTrue([&] { return platform::GridCurrentRow(*grid) == 2 && grid->hasFocus(); }));

  const std::vector<std::string> typed = {"3", "14", "bj", "sh", "880", "260", "35", "2", "40", "3"};
  for (const std::string& value : typed) {
    x.Type(value);
    x.Key(XK_Tab);
  }
  platform::forms::Delay(100);
  const int columns[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
  std::vector<std::string> landed;
  for (int column : columns) landed.push_back(platform::GridGetCell(*grid, 2, column));
  EXPECT_EQ(landed, typed);
  EXPECT_EQ(platform::GridCurrentColumn(*grid), 11);
  EXPECT_EQ(platform::GridGetCell(*grid, 2, 9), "80.00") << "途中补助 金额 = 2 × 40";

  x.Key(XK_Tab, true);  // back to 住勤补助 天数
  x.Key(XK_Tab, true);  // over the computed 金额 to 途中补助 标准
  ASSERT_TRUE(BecomesTrue([&] { return platform::GridCurrentColumn(*grid) == 8; }));
  x.Type("45");
  x.Key(XK_Tab, true);
  EXPECT_TRUE(BecomesTrue([&] { return platform::GridGetCell(*grid, 2, 8) == "45"; }));
  EXPECT_EQ(platform::GridCurrentColumn(*grid), 7);
  EXPECT_EQ(platform::GridGetCell(*grid, 2, 9), "90.00");
  SaveScreen("owned_travel_grid_typed_with_tab");
}

// A sub-window opened again comes back through the runtime: in front, with the keyboard.
TEST_F(OwnedWindows, TheTravelQueryOpenedAgainComesBackWithTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MainWindowWorks());
  Form* travel = OpenTravel();
  ASSERT_NE(travel, nullptr);
  ASSERT_TRUE(documents::ClickTravelButton("查询"));
  Form* query = FormOnScreen(documents::kTravelQueryName);
  ASSERT_NE(query, nullptr);
  ASSERT_TRUE(BecomesTrue([&] { return KeyboardIn(query->Window()); })) << "opened without the keyboard";
  platform::win::TakeKeyboard(travel->Window());
  ASSERT_TRUE(
      BecomesTrue([&] { return KeyboardIn(travel->Window()) && MappedAbove(travel->Window(), query->Window()); }));
  ASSERT_TRUE(documents::ClickTravelButton("查询"));
  EXPECT_EQ(platform::forms::FindForm(documents::kTravelQueryName), query) << "the open one, not a new one";
  EXPECT_TRUE(
      BecomesTrue([&] { return MappedAbove(query->Window(), travel->Window()) && KeyboardIn(query->Window()); }));
}

}  // namespace
