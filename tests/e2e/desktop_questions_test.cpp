// A question about a window is asked over that window, and the program waits for it: at 锁定
// and at the program's close a minimised 工资管理 holding a typed figure comes back in front
// before "是否保存当前工资表？" shows; a tile clicked meanwhile opens nothing; the box takes the
// keyboard back when the program is activated again; after 取消 the pay sheet is in front
// with the keyboard. The program's close asks "是否关闭程序?" first, and 否 leaves every window
// as it was. The modal voucher window, minimised, is never out of reach: the main window
// brings it back on top (a click on it without a window manager, its task-bar entry under
// one), and a click on the main window while it is open opens nothing. Each test runs on a
// bare X server and on a desktop with a window manager and a task bar; real pointer and key
// events at the drawn places. Screenshots into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "core/program_lifetime.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "operators/login_window.h"
#include "payroll/payroll_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/win/win.h"
#include "program/x_session.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/event_waits.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "typed_work_steps.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/message_box.h"
#include "vouchers/voucher_window.h"

namespace {

using platform::forms::Form;
using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

constexpr const char* kCloseQuestion = "是否关闭程序?";

using e2e::BecomesTrue;
using e2e::KeyboardIn;
using e2e::MappedAbove;
using e2e::OpenMessageBox;
using e2e::StackPlace;

class DesktopQuestions : public e2e::ScreenProgramTest {
 protected:
  void SetUp() override {
    e2e::ScreenProgramTest::SetUp();
    if (IsSkipped()) return;
    driver.DriveForm(vouchers::kVoucherWindowName, [this](Form& form) {
      ++vouchersOpened;
      if (voucherWork) voucherWork(form);
    });
  }

  // 工资管理 on the demo sheet with a figure typed over 张明's 基本工资; its window, or null.
  QWidget* OpenTypedPaySheet() {
    platform::grid::GridControl* grid = e2e::OpenDemoPaySheet(*main);
    if (grid == nullptr) return nullptr;
    const auto [row, column] = e2e::BasePayCell(*grid);
    if (row < 0 || column < 0) return nullptr;
    testsupport::TypeIntoGridCell(grid, row, column, e2e::kTypedPay);
    pay = {row, column};
    return payroll::OpenPayrollForm()->Window();
  }

  std::string TypedPay() const {
    Form* form = payroll::OpenPayrollForm();
    return form ? platform::GridGetCell(*form->Grid(payroll::kPayGrid), pay.first, pay.second) : std::string();
  }

  // A real click on the window's drawn minimise button; true once it is minimised.
  bool Minimise(QWidget* window) {
    if (!e2e::ClickMinimiseButtonByHand(x, window)) return false;
    return BecomesTrue([&] { return MinimisedOnScreen(window); });
  }

  // What brings the program back: a task-bar click on the main window's entry under a window
  // manager, a click on the main window (its 人事管理 tile) without one.
  void ActivateTheProgram() {
    if (x.WindowManagerRuns())
      x.ActivateAsTaskBar(MainWidget()->winId());
    else
      ClickDrawnOnScreen(MainWidget(), main->Tile(4));
  }

  int vouchersOpened = 0;
  std::function<void(Form&)> voucherWork;  // what the test does while the voucher window is open
  std::pair<int, int> pay{-1, -1};
};

// Where the question over the pay sheet comes from: the program's close or 锁定.
class AQuestionOverAMinimisedWindow : public DesktopQuestions, public testing::WithParamInterface<bool> {
 protected:
  bool AtTheProgramsClose() const { return GetParam(); }
  std::string Where() const { return AtTheProgramsClose() ? "close" : "lock"; }
};

INSTANTIATE_TEST_SUITE_P(Asking, AQuestionOverAMinimisedWindow, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "AtTheProgramsClose" : "AtTheLock");
                         });

// The pay sheet comes back in front before its question shows; while the question waits a
// tile opens nothing, and the box takes the keyboard back when the program is activated
// again; Esc (取消) leaves the pay sheet in front with the keyboard and its figure.
TEST_P(AQuestionOverAMinimisedWindow, ShowsTheWindowAndHoldsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(Start());
  QPointer<QWidget> sheet = OpenTypedPaySheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(BecomesTrue([&] { return MappedAbove(x, sheet, MainWidget()); }));
  ASSERT_TRUE(Minimise(sheet)) << "the drawn minimise button";
  SaveScreen("questions_pay_sheet_minimised_" + Where());

  const std::size_t formsOpen = platform::forms::OpenForms().size();
  logins = 0;
  std::vector<std::string> asked;
  bool boxChecked = false;
  bool closeRequested = false;
  const platform::forms::ScopedModalHandler answers([&](const ModalRequest& r) {
    if (r.kind != ModalKind::KitMessageBox) return driver.Answer(r);
    asked.push_back(r.text);
    ModalAnswer answer;
    answer.button = r.text == kCloseQuestion ? uikit::MbYes : uikit::MbCancel;
    if (r.text != e2e::kPaySheetQuestion) return answer;
    boxChecked = true;
    const QPointer<QWidget> box = OpenMessageBox();
    EXPECT_NE(box, nullptr);
    EXPECT_TRUE(BecomesTrue([&] { return !MinimisedOnScreen(sheet) && MappedAbove(x, sheet, MainWidget()); }))
        << "the pay sheet is brought back before its question";
    EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(x, box, sheet) && KeyboardIn(x, box); }))
        << "the question over it, with the keyboard";
    SaveScreen("questions_pay_sheet_asked_" + Where());

    ClickDrawnOnScreen(MainWidget(), main->Tile(1));  // 会计凭证
    // The click goes by way of the window manager; once it has answered, it has passed it on.
    EXPECT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
    EXPECT_EQ(vouchersOpened, 0) << "a tile opened its window while the question waits";
    EXPECT_TRUE(e2e::ShownOnScreen(box));

    // The window manager's close of the main window asks nothing new: the waiting question
    // stays, in front with the keyboard. Sent once: a question asked anew would come here again.
    if (!closeRequested) {
      closeRequested = true;
      const std::size_t askedBefore = asked.size();
      x.CloseAsWindowManager(MainWidget()->winId());
      EXPECT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
      EXPECT_EQ(asked.size(), askedBefore) << "the close request asked a question of its own";
      EXPECT_TRUE(e2e::ShownOnScreen(box));
      EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(x, box, sheet) && KeyboardIn(x, box); }))
          << "the waiting question in front with the keyboard after the close request";
    }

    ActivateTheProgram();
    EXPECT_TRUE(BecomesTrue([&] { return KeyboardIn(x, box); })) << "the box takes the keyboard back";
    EXPECT_EQ(vouchersOpened, 0);
    EXPECT_EQ(platform::forms::OpenForms().size(), formsOpen) << "a click on the main window opened a window";
    SaveScreen("questions_pay_sheet_asked_after_activation_" + Where());
    // Esc is 取消, and reaches the box only when it has the keyboard.
    x.Key(XK_Escape);
    EXPECT_TRUE(e2e::LeavesScreen(box)) << "Esc reached the box";
    return answer;
  });

  if (AtTheProgramsClose()) {
    platform::forms::CloseForm(main->Form());
  } else {
    ASSERT_TRUE(e2e::ClickDrawnTakenIn(*main->Form(), main->Tool(2)));  // 锁定
  }
  platform::forms::ProcessEvents();

  EXPECT_TRUE(boxChecked);
  const std::vector<std::string> expected = AtTheProgramsClose()
                                                ? std::vector<std::string>{kCloseQuestion, e2e::kPaySheetQuestion}
                                                : std::vector<std::string>{e2e::kPaySheetQuestion};
  EXPECT_EQ(asked, expected);
  ASSERT_TRUE(main->IsOpen());
  EXPECT_EQ(logins, 0) << "the lock stopped";
  ASSERT_NE(payroll::OpenPayrollForm(), nullptr);
  EXPECT_EQ(TypedPay(), e2e::kTypedPay);
  EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(x, sheet, MainWidget()) && KeyboardIn(x, sheet); }))
      << "after 取消 the pay sheet is in front with the keyboard; " << e2e::KeyboardPlaceOf(x);
  EXPECT_EQ(vouchersOpened, 0);
  SaveScreen("questions_pay_sheet_kept_" + Where());
}

// "是否关闭程序?" comes first: 否 asks nothing more and leaves the pay sheet as it was, in front
// with its figure; 是 then asks over the pay sheet, and its 否 ends the program.
TEST_F(DesktopQuestions, TheProgramsCloseAsksItsOwnQuestionFirst) {
  ASSERT_NO_FATAL_FAILURE(Start());
  QPointer<QWidget> sheet = OpenTypedPaySheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(BecomesTrue([&] { return MappedAbove(x, sheet, MainWidget()) && KeyboardIn(x, sheet); }));

  struct Round {
    int toTheClose;
    std::vector<std::string> asked;
    bool ends;
  };
  for (const Round& round : {Round{uikit::MbNo, {kCloseQuestion}, false},
                             Round{uikit::MbYes, {kCloseQuestion, e2e::kPaySheetQuestion}, true}}) {
    SCOPED_TRACE(round.toTheClose == uikit::MbNo ? "否 to the close" : "是 to the close, 否 to the pay sheet");
    std::vector<std::string> asked;
    {
      const platform::forms::ScopedModalHandler answers([&](const ModalRequest& r) {
        if (r.kind != ModalKind::KitMessageBox) return driver.Answer(r);
        asked.push_back(r.text);
        ModalAnswer answer;
        answer.button = r.text == kCloseQuestion ? round.toTheClose : uikit::MbNo;
        return answer;
      });
      platform::forms::CloseForm(main->Form());
      platform::forms::ProcessEvents();
    }
    EXPECT_EQ(asked, round.asked);
    EXPECT_EQ(main->IsOpen(), !round.ends);
    if (round.ends) break;
    ASSERT_NE(payroll::OpenPayrollForm(), nullptr);
    EXPECT_EQ(TypedPay(), e2e::kTypedPay);
    EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(x, sheet, MainWidget()) && KeyboardIn(x, sheet); }))
        << "否 leaves the pay sheet in front with the keyboard; " << e2e::KeyboardPlaceOf(x);
    SaveScreen("questions_close_answered_no");
  }
}

// The program closed from outside (the window manager's close of the main window) while the pay
// sheet holds a typed figure: 是 to "是否关闭程序?", 取消 to the pay sheet's question, each a
// click on the box. The pay sheet stays in front with the keyboard: a typed digit reaches it.
TEST_F(DesktopQuestions, CancelAtTheProgramsCloseLeavesThePaySheetWithTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(Start());
  QPointer<QWidget> sheet = OpenTypedPaySheet();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(BecomesTrue([&] { return MappedAbove(x, sheet, MainWidget()) && KeyboardIn(x, sheet); }));

  std::vector<std::string> asked;
  const platform::forms::ScopedModalHandler answers(BoxesAnsweredOnTheScreen(
      [](const std::string& question) { return question == kCloseQuestion ? "是" : "取消"; }, asked));
  x.CloseAsWindowManager(MainWidget()->winId());
  ASSERT_TRUE(BecomesTrue([&] { return asked.size() == 2; }));
  EXPECT_EQ(asked, (std::vector<std::string>{kCloseQuestion, e2e::kPaySheetQuestion}));
  ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
  ASSERT_TRUE(main->IsOpen());
  ASSERT_NE(payroll::OpenPayrollForm(), nullptr);
  EXPECT_EQ(TypedPay(), e2e::kTypedPay);
  EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(x, sheet, MainWidget()) && KeyboardIn(x, sheet); }))
      << "after 取消 the pay sheet is in front with the keyboard; " << e2e::KeyboardPlaceOf(x);
  SaveScreen("questions_close_cancelled");

  platform::grid::GridControl* grid = payroll::OpenPayrollForm()->Grid(payroll::kPayGrid);
  ASSERT_NE(grid, nullptr);
  const std::vector<std::vector<std::string>> before = e2e::GridRows(*grid);
  x.Type("7");
  EXPECT_TRUE(BecomesTrue([&] {
    const std::optional<platform::grid::EditorText> open = grid->editorText();
    return (open && open->text.find('7') != std::string::npos) || e2e::GridRows(*grid) != before;
  })) << "the typed 7 did not reach the pay sheet";
}

// Which window brings the minimised voucher window back: the main window (a click on it
// without a window manager, its task-bar entry under one), or 工资管理, minimised before the
// voucher window opened (its tile without a window manager, its own task-bar entry under one).
struct BringingBack {
  const char* name;
  bool paySheet;
};

void PrintTo(const BringingBack& by, std::ostream* out) { *out << by.name; }

class AMinimisedVoucherWindow : public DesktopQuestions, public testing::WithParamInterface<BringingBack> {};

INSTANTIATE_TEST_SUITE_P(BroughtBackBy, AMinimisedVoucherWindow,
                         testing::Values(BringingBack{"TheMainWindow", false}, BringingBack{"ThePaySheet", true}),
                         [](const testing::TestParamInfo<BringingBack>& info) { return std::string(info.param.name); });

// The voucher window (modal) minimised by its drawn button: the main window takes no work
// meanwhile; any of the program's windows brought back brings it back on top with the
// keyboard, and the main window with it. While it shows, a click on the main window brings it
// up and opens nothing.
TEST_P(AMinimisedVoucherWindow, ComesBackOnTop) {
  ASSERT_NO_FATAL_FAILURE(Start());
  QPointer<QWidget> sheet;
  if (GetParam().paySheet) {
    ClickDrawnOnScreen(MainWidget(), main->Tile(5));  // 工资管理
    // A window's first opening reads its books: on a busy machine that takes a while.
    ASSERT_TRUE(BecomesTrue([] { return payroll::OpenPayrollForm() != nullptr; }));
    sheet = payroll::OpenPayrollForm()->Window();
    ASSERT_TRUE(BecomesTrue([&] { return MappedAbove(x, sheet, MainWidget()) && KeyboardIn(x, sheet); }));
    ASSERT_TRUE(Minimise(sheet)) << "the pay sheet's drawn minimise button";
  }
  bool checked = false;
  voucherWork = [&](Form& voucher) {
    checked = true;
    QWidget* window = voucher.Window();
    ASSERT_TRUE(BecomesTrue([&] { return MappedAbove(x, window, MainWidget()) && KeyboardIn(x, window); }));
    const std::size_t formsOpen = platform::forms::OpenForms().size();
    ASSERT_TRUE(Minimise(window)) << "the drawn minimise button";
    if (x.WindowManagerRuns()) {
      EXPECT_TRUE(BecomesTrue([&] { return MinimisedOnScreen(MainWidget()); })) << "the program goes down with it";
    }
    SaveScreen(std::string("questions_voucher_minimised_") + GetParam().name);

    if (x.WindowManagerRuns()) {
      x.ActivateAsTaskBar((GetParam().paySheet ? sheet.data() : MainWidget())->winId());
    } else {
      ClickDrawnOnScreen(MainWidget(), main->Tile(5));  // 工资管理
    }
    EXPECT_TRUE(BecomesTrue([&] {
      return !MinimisedOnScreen(window) && MappedAbove(x, window, MainWidget()) && KeyboardIn(x, window);
    })) << "back on top of the main window, with the keyboard";
    EXPECT_FALSE(MinimisedOnScreen(MainWidget()));
    if (GetParam().paySheet && x.WindowManagerRuns()) {
      EXPECT_TRUE(MappedAbove(x, window, sheet));
    }
    EXPECT_EQ(platform::forms::OpenForms().size(), formsOpen)
        << "the click brought the voucher window back, and did no more";
    SaveScreen(std::string("questions_voucher_brought_back_") + GetParam().name);

    // A click on the main window beside it: the voucher window stays in front with the
    // keyboard, and nothing opens.
    logins = 0;
    int clicked = 0;
    const std::vector<const uikit::DuiControl*> beside = {&main->Tile(2), &main->Tile(4), &main->Tile(5),
                                                          &main->Tool(2) /* 锁定 */};
    for (const uikit::DuiControl* drawn : beside) {
      const QPoint at = e2e::ScreenMiddleOf(MainWidget(), drawn->GetRect());
      if (window->frameGeometry().contains(at)) continue;  // under the voucher window
      if (sheet && StackPlace(x, sheet) >= 0 && sheet->frameGeometry().contains(at)) continue;
      ++clicked;
      x.Click(at.x(), at.y());
      EXPECT_TRUE(BecomesTrue([&] { return MappedAbove(x, window, MainWidget()) && KeyboardIn(x, window); }));
      ASSERT_TRUE(e2e::AfterTheProgramAndTheManagerAnswer(x)) << "the window manager answers no request";
      EXPECT_EQ(platform::forms::OpenForms().size(), formsOpen) << "the main window opened a window";
      EXPECT_EQ(logins, 0) << "the main window locked the program";
    }
    // The pay sheet, back with it, may cover the rest.
    if (!sheet || StackPlace(x, sheet) < 0) {
      EXPECT_GT(clicked, 0) << "the voucher window covers every control tried";
    }
    EXPECT_EQ(vouchersOpened, 1);
    SaveScreen(std::string("questions_voucher_after_main_window_clicks_") + GetParam().name);
  };
  ClickDrawnOnScreen(MainWidget(), main->Tile(1));  // 会计凭证
  EXPECT_TRUE(BecomesTrue([&] { return checked; })) << "the voucher window did not open";
  EXPECT_TRUE(BecomesTrue([&] { return !platform::forms::FormIsLoaded(vouchers::kVoucherWindowName); }));
  // Closed, it leaves the main window at work: 工资管理's tile opens it or brings it back.
  ClickDrawnOnScreen(MainWidget(), main->Tile(5));
  EXPECT_TRUE(BecomesTrue([&] {
    return payroll::OpenPayrollForm() != nullptr && StackPlace(x, payroll::OpenPayrollForm()->Window()) >= 0;
  }));
}

}  // namespace
