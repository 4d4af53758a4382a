// Every window stays within reach on an X server without a window manager, where the
// program alone places, stacks, maps and focuses its windows. 财务单据 runs beside the
// main window: 锁定 and the other tiles still work while it is open. A tile of a window
// already open brings it back, also from minimised. A window kept open by 取消 at the
// program's close or at 锁定 is the one in front, with the keyboard. 单位权限 over an
// unreadable group table says so, naming the table within the data folder, and the main
// window still answers a click. Screenshots of the whole screen into build/test-output/e2e.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "documents/document_window.h"
#include "documents/travel_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "operators/login_window.h"
#include "operators/permission_window.h"
#include "payroll/payroll_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/win/keyboard_place.h"
#include "platform/win/modal_front.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/key_typing.h"
#include "support/table_damage.h"
#include "support/test_support.h"
#include "support/user_reason.h"
#include "typed_work_steps.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/message_box.h"
#include "vouchers/voucher_window.h"

namespace {

using e2e::BecomesTrue;
using e2e::kDocumentQuestion;
using e2e::KeyboardIn;
using e2e::MappedAbove;
using e2e::StackPlace;

using platform::forms::Form;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

constexpr const char* kReachPay = "8800.08";

bool OnBareX() { return QGuiApplication::platformName() == "xcb"; }

class WindowsWithinReach : public e2e::ProgramTest {
 protected:
  void SetUp() override {
    driver.DriveForm(operators::kLoginWindowName, [this](Form&) {
      ++logins;
      e2e::SignInFirstOperator(settings.defaultOperatorPassword);
    });
  }

  // The questions "是否保存…" answered with `answer` and kept.
  platform::forms::ScopedModalHandler AnswerQuestions(int answer) {
    return e2e::AnswerSaveQuestions(driver, questions, answer);
  }

  QWidget* MainWidget() const { return main->Form()->Window(); }

  // The main window brought to the front as a user does: a click on it beside the other
  // windows, or its task-bar entry where they cover it. Without a window manager nothing
  // raises a clicked window: the program's own way to the front then.
  void MainWindowToTheFront(e2e::XSession& x) {
    if (!x.WindowManagerRuns()) return platform::win::TakeKeyboard(MainWidget());
    if (const std::optional<QPoint> free = e2e::FreePointOf(MainWidget()))
      x.Click(free->x(), free->y());
    else
      x.ActivateAsTaskBar(MainWidget()->winId());
  }

  // A tile of the main window clicked by a hand: the window manager sees the click first.
  void ClickTileByHand(e2e::XSession& x, int tile) { e2e::ClickDrawnByHand(x, MainWidget(), main->Tile(tile)); }

  // Qt's events at 锁定: under a window manager 财务单据 stands over it.
  void Lock() {
    e2e::ClickDrawn(*main->Form(), main->Tool(2));
    platform::forms::ProcessEvents();
  }

  // 单据中心 clicked; the documents window it opened, or null.
  Form* OpenDocuments() { return e2e::OpenByHand(*main->Form(), main->Tile(6), documents::kDocumentsWindowName); }

  int logins = 0;
  std::vector<std::string> questions;
};

// 财务单据 opens beside the main window and returns at once: 会计凭证 opens while it is
// open, and 锁定 closes it unasked when nothing is typed, asks over a document drawn up.
TEST_F(WindowsWithinReach, TheDocumentsWindowLeavesTheMainWindowAtWork) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Form* documents = OpenDocuments();
  ASSERT_NE(documents, nullptr) << "单据中心 opened nothing, or ran its window to the end";
  EXPECT_TRUE(e2e::ComesOnScreen(documents->Window()));
  ASSERT_NE(documents->Window()->windowHandle(), nullptr);
  EXPECT_EQ(documents->Window()->windowHandle()->transientParent(), MainWidget()->windowHandle())
      << "owned by the main window";

  bool voucherOpened = false;
  driver.DriveForm(vouchers::kVoucherWindowName, [&](Form&) { voucherOpened = true; });
  // 财务单据, owned by the main window, stands over this tile: no hand reaches it, Qt's events do.
  e2e::ClickDrawn(*main->Form(), main->Tile(1));  // 会计凭证
  EXPECT_TRUE(voucherOpened) << "会计凭证 while 财务单据 is open";
  EXPECT_EQ(platform::forms::FindForm(documents::kDocumentsWindowName), documents);

  // Nothing typed: the lock closes it without a word and signs in anew.
  logins = 0;
  {
    const auto answers = AnswerQuestions(uikit::MbCancel);
    Lock();
  }
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(platform::forms::FindForm(documents::kDocumentsWindowName), nullptr);
  EXPECT_EQ(logins, 1);

  // A document drawn up and not saved: the lock asks; 取消 keeps it and the sign-in.
  documents = OpenDocuments();
  ASSERT_NE(documents, nullptr);
  ASSERT_TRUE(e2e::DrawUpReceipt(*documents));
  const std::string number = documents->Text("单据编号框");
  EXPECT_FALSE(number.empty());
  logins = 0;
  {
    const auto answers = AnswerQuestions(uikit::MbCancel);
    Lock();
  }
  EXPECT_EQ(questions, std::vector<std::string>{kDocumentQuestion});
  ASSERT_EQ(platform::forms::FindForm(documents::kDocumentsWindowName), documents);
  EXPECT_EQ(documents->Text("单据编号框"), number);
  EXPECT_EQ(logins, 0);
  if (OnBareX()) {
    const e2e::XSession x;
    EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(x, documents->Window(), MainWidget()); }));
    EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(x, documents->Window()); }));
    e2e::SaveScreenOf(x, "reach_documents_kept_at_the_lock");
  }
  // 否: it goes unsaved, and the next operator signs in.
  questions.clear();
  {
    const auto answers = AnswerQuestions(uikit::MbNo);
    Lock();
  }
  EXPECT_EQ(questions, std::vector<std::string>{kDocumentQuestion});
  EXPECT_EQ(platform::forms::FindForm(documents::kDocumentsWindowName), nullptr);
  EXPECT_EQ(logins, 1);
}

// 工资管理 minimised through its caption button leaves the screen (no window manager keeps
// an icon of it); its tile brings it back, above the main window, with the keyboard and
// the figure typed into the sheet.
TEST_F(WindowsWithinReach, ATileBringsBackItsMinimisedWindow) {
  if (!OnBareX()) GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
  e2e::XSession x;
  if (!x.IsOpen()) GTEST_SKIP() << "no XTEST on the display";
  ASSERT_NO_FATAL_FAILURE(Start());
  // It opens on the demo set's sheet of this month.
  Form* payroll = e2e::OpenByHand(*main->Form(), main->Tile(5), payroll::kPayrollWindowName);
  ASSERT_NE(payroll, nullptr);
  platform::grid::GridControl* grid = payroll->Grid(payroll::kPayGrid);
  ASSERT_NE(grid, nullptr);
  ASSERT_GT(platform::GridRowCount(*grid), 3);
  ASSERT_GT(platform::GridColumnCount(*grid), 2);
  testsupport::TypeIntoGridCell(grid, 2, 2, kReachPay);
  QWidget* window = payroll->Window();
  ASSERT_TRUE(BecomesTrue([&] { return MappedAbove(x, window, MainWidget()); }));

  // Twice: a window brought back minimises again.
  for (const char* round : {"first", "second"}) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(e2e::ClickMinimiseButtonByHand(x, window));
    EXPECT_TRUE(BecomesTrue([&] { return StackPlace(x, window) < 0; })) << "minimised, it leaves the screen";
    e2e::SaveScreenOf(x, std::string("reach_payroll_minimised_") + round);

    ClickTileByHand(x, 5);
    EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(x, window, MainWidget()); })) << "mapped above the main window";
    EXPECT_EQ(payroll::OpenPayrollForm(), payroll) << "the open window, not a new one";
    EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(x, window); })) << "with the keyboard";
    EXPECT_TRUE(BecomesTrue([&] { return !window->isMinimized(); })) << "the program heard it is back";
    EXPECT_GE(StackPlace(x, window), 0);
    EXPECT_EQ(platform::GridGetCell(*grid, 2, 2), kReachPay);
    e2e::SaveScreenOf(x, std::string("reach_payroll_brought_back_") + round);
  }

  // Brought back once more while it shows under the main window, which a hand clicked.
  ASSERT_NO_FATAL_FAILURE(MainWindowToTheFront(x));
  ASSERT_TRUE(BecomesTrue([&] { return MappedAbove(x, MainWidget(), window); }));
  ClickTileByHand(x, 5);
  EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(x, window, MainWidget()) && KeyboardIn(x, window); }))
      << (MappedAbove(x, window, MainWidget()) ? "above the main window" : "under the main window")
      << "; the program has it " << (window->isMinimized() ? "minimised" : "not minimised") << "; "
      << e2e::KeyboardPlaceOf(x);
}

// Where the question over a typed claim comes from: the program's close or 锁定.
class KeptByCancel : public WindowsWithinReach, public testing::WithParamInterface<bool> {
 protected:
  bool AtTheProgramsClose() const { return GetParam(); }
};

std::string KeptByCancelName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "AtTheProgramsClose" : "AtTheLock";
}

INSTANTIATE_TEST_SUITE_P(Asking, KeptByCancel, testing::Bool(), KeptByCancelName);

// The close is asked from the main window (the operator clicked there, and it has the
// keyboard); after 取消 the travel window is in front of it with the keyboard and its claim.
TEST_P(KeptByCancel, TheWindowThatAskedIsInFrontWithTheKeyboard) {
  if (!OnBareX()) GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
  e2e::XSession x;
  if (!x.IsOpen()) GTEST_SKIP() << "no XTEST on the display";
  ASSERT_NO_FATAL_FAILURE(Start());
  Form* travel = e2e::OpenTypedClaim(*main);
  ASSERT_NE(travel, nullptr);
  // The hand turns to the main window once the travel window is there to see.
  ASSERT_TRUE(BecomesTrue([&] {
    return MappedAbove(x, travel->Window(), MainWidget()) && KeyboardIn(x, travel->Window());
  })) << "the travel window opened in front with the keyboard; "
      << e2e::KeyboardPlaceOf(x);
  ASSERT_NO_FATAL_FAILURE(MainWindowToTheFront(x));
  ASSERT_TRUE(BecomesTrue([&] {
    return KeyboardIn(x, MainWidget()) && MappedAbove(x, MainWidget(), travel->Window());
  })) << "the main window clicked is "
      << (MappedAbove(x, MainWidget(), travel->Window()) ? "above" : "under") << " the travel window; "
      << e2e::KeyboardPlaceOf(x);
  {
    const auto answers = AnswerQuestions(uikit::MbCancel);
    if (AtTheProgramsClose()) {
      platform::forms::CloseForm(main->Form());
      platform::forms::ProcessEvents();
    } else {
      Lock();
    }
  }
  EXPECT_EQ(questions, std::vector<std::string>{"是否保存当前差旅费报销单？"});
  ASSERT_TRUE(main->IsOpen());
  ASSERT_EQ(platform::forms::FindForm(documents::kTravelWindowName), travel);
  EXPECT_EQ(travel->Text(documents::kClaimNumberBox), "12");
  EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(x, travel->Window(), MainWidget()); }))
      << "the travel window above the main window";
  EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(x, travel->Window()); }))
      << "with the keyboard; " << e2e::KeyboardPlaceOf(x);
  e2e::SaveScreenOf(x, AtTheProgramsClose() ? "reach_claim_kept_at_the_close" : "reach_claim_kept_at_the_lock");
}

// 单位权限 over a damaged group table: the message names "cdk/ztfl.edb", no path of the
// machine; the window does not open, and a real click on a tile of the main window opens
// its window afterwards.
TEST_F(WindowsWithinReach, PermissionsOverADamagedGroupTableLeaveTheMainWindowAnswering) {
  ASSERT_NO_FATAL_FAILURE(Start());
  platform::TableCloseAll();
  testsupport::DamageRecordBlocks(folder / "cdk/ztfl.edb");
  driver.messages.clear();
  {
    // The box as it shows, photographed before the driver answers it.
    const platform::forms::ScopedModalHandler shot([this](const ModalRequest& r) {
      if (r.kind == ModalKind::KitMessageBox)
        if (platform::win::HWND box = uikit::ActiveMessageBox(core::Kit(core::KitGroup::System)))
          platform::forms::GrabWindow(box, testsupport::OutputFolder("e2e") + "/reach_group_table_message.png");
      return driver.Answer(r);
    });
    EXPECT_TRUE(e2e::ClickDrawnOnceTheKeyboardComes(*main->Form(), main->Link(10)));  // 单位权限
  }
  platform::forms::ProcessEvents();
  ASSERT_EQ(driver.messages.size(), 1u);
  const std::string& message = driver.messages[0];
  EXPECT_NE(message.find("cdk/ztfl.edb"), std::string::npos) << message;
  EXPECT_EQ(testsupport::ForeignPartOfReason(message, folder.path()), "") << message;
  std::string rest = message;
  rest.erase(0, rest.find("cdk/ztfl.edb") + std::string("cdk/ztfl.edb").size());
  EXPECT_EQ(rest.find('/'), std::string::npos) << "no other path: " << message;
  EXPECT_FALSE(platform::forms::FormIsLoaded(operators::kPermissionWindowName));
  EXPECT_TRUE(std::find(driver.driven.begin(), driver.driven.end(), operators::kPermissionWindowName) ==
              driver.driven.end());

  // The main window answers: 工资管理 clicked, on the screen when there is one.
  if (OnBareX()) {
    e2e::XSession x;
    ASSERT_TRUE(x.IsOpen());
    // The hand clicks once the box has left the screen and the main window has the keyboard back.
    const auto onlyTheMainWindowShows = [&] {
      const QWidgetList tops = QApplication::topLevelWidgets();
      return std::none_of(tops.begin(), tops.end(),
                          [&](const QWidget* w) { return w != MainWidget() && StackPlace(x, w) >= 0; });
    };
    ASSERT_TRUE(BecomesTrue([&] { return onlyTheMainWindowShows() && KeyboardIn(x, MainWidget()); }))
        << "the box is still on the screen, or the main window did not get the keyboard back; "
        << e2e::KeyboardPlaceOf(x);
    ClickTileByHand(x, 5);
    EXPECT_TRUE(BecomesTrue([] { return payroll::OpenPayrollForm() != nullptr; }))
        << "the main window took no click; the window the program holds waiting: "
        << (platform::win::WaitingWindow() ? platform::win::WaitingWindow()->windowTitle().toStdString() : "none")
        << "; Qt's modal window: "
        << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->windowTitle().toStdString() : "none")
        << "; " << e2e::KeyboardPlaceOf(x);
    e2e::SaveScreenOf(x, "reach_permissions_over_a_damaged_group_table");
  } else {
    e2e::ClickDrawn(*main->Form(), main->Tile(5));  // no screen to aim at (offscreen)
    platform::forms::ProcessEvents();
    EXPECT_NE(payroll::OpenPayrollForm(), nullptr);
  }
}

}  // namespace
