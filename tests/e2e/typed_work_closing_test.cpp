// A window holding typed work asks before it goes with it. At 锁定 the pay
// sheet and the travel claim ask "是否保存…？": 取消 keeps the window, what was
// typed and the sign-in; 否 closes without saving; 是 saves, and the figure is
// there after the next sign-in. The voucher window's close button over a
// typed voucher asks too, and the end of the program asks before its own
// question. A window with nothing typed closes without a word.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "app/main_window.h"
#include "core/sign_in_state.h"
#include "documents/travel_claim_store.h"
#include "documents/travel_window.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "operators/login_window.h"
#include "payroll/payroll_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "program_fixture.h"
#include "screen_checks.h"
#include "support/key_typing.h"
#include "support/test_support.h"
#include "support/window_closing.h"
#include "typed_work_steps.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/message_box.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_window.h"

namespace {

using e2e::kClaimQuestion;
using e2e::kPaySheetQuestion;
using e2e::kTypedPay;
using e2e::kVoucherQuestion;

using platform::forms::Form;

bool StillOpen(const char* name) { return platform::forms::FindForm(name) != nullptr; }

class TypedWorkAtClosing : public e2e::ProgramTest {
 protected:
  void SetUp() override {
    driver.DriveForm(operators::kLoginWindowName, [this](Form&) {
      ++logins;
      e2e::SignInFirstOperator(settings.defaultOperatorPassword);
    });
  }

  // The questions "是否保存…" answered with `answer` and kept (the first one's box
  // grabbed as the screenshot `shot`).
  platform::forms::ScopedModalHandler AnswerQuestions(int answer, const std::string& shot) {
    return e2e::AnswerSaveQuestions(driver, questions, answer,
                                    shot.empty() ? "" : testsupport::OutputFolder("e2e") + "/" + shot + ".png");
  }

  // Qt's events at 锁定: the window at work, maximised, stands over it.
  void Lock() {
    e2e::ClickDrawn(*main->Form(), main->Tool(2));
    platform::forms::ProcessEvents();
  }

  std::optional<documents::TravelClaim> StoredClaim12() const {
    documents::TravelClaim claim;
    const e2e::Date today = e2e::Today();
    if (!documents::LoadTravelClaim(core::SignIn().books, 12, today.year, today.month, claim)) return std::nullopt;
    return claim;
  }

  int logins = 0;
  std::vector<std::string> questions;
};

// The answer given to the question at 锁定.
class TypedWorkAtTheLock : public TypedWorkAtClosing, public testing::WithParamInterface<int> {
 protected:
  int Answer() const { return GetParam(); }
  bool Kept() const { return GetParam() == uikit::MbCancel; }
  std::string Shot(const char* name) const { return Kept() ? name : ""; }
};

std::string AnswerName(const testing::TestParamInfo<int>& info) {
  return info.param == uikit::MbCancel ? "Cancel" : info.param == uikit::MbNo ? "No" : "Yes";
}

INSTANTIATE_TEST_SUITE_P(Answers, TypedWorkAtTheLock, testing::Values(uikit::MbCancel, uikit::MbNo, uikit::MbYes),
                         AnswerName);

TEST_P(TypedWorkAtTheLock, APaySheet) {
  ASSERT_NO_FATAL_FAILURE(Start());
  platform::grid::GridControl* grid = e2e::OpenDemoPaySheet(*main);
  ASSERT_NE(grid, nullptr);
  const auto [row, column] = e2e::BasePayCell(*grid);
  ASSERT_GE(row, 0);
  ASSERT_GE(column, 0);
  const std::string before = platform::GridGetCell(*grid, row, column);
  ASSERT_NE(before, kTypedPay);
  testsupport::TypeIntoGridCell(grid, row, column, kTypedPay);
  ASSERT_EQ(platform::GridGetCell(*grid, row, column), kTypedPay);
  const std::uint64_t session = core::SignIn().session;
  logins = 0;
  {
    const auto answers = AnswerQuestions(Answer(), Shot("typed_work_pay_sheet_question"));
    Lock();
  }
  EXPECT_EQ(questions, std::vector<std::string>{kPaySheetQuestion});
  if (Kept()) {
    ASSERT_TRUE(StillOpen(payroll::kPayrollWindowName));
    EXPECT_EQ(platform::GridGetCell(*grid, row, column), kTypedPay);
    EXPECT_EQ(logins, 0) << "no sign-in while the sheet keeps its work";
    EXPECT_EQ(core::SignIn().session, session);
    EXPECT_TRUE(e2e::ShownOnScreen(main->Form()->Window()));
    platform::forms::GrabWindow(payroll::OpenPayrollForm()->Window(),
                                testsupport::OutputFolder("e2e") + "/typed_work_pay_sheet_kept.png");
    return;
  }
  EXPECT_FALSE(StillOpen(payroll::kPayrollWindowName));
  EXPECT_EQ(logins, 1);
  EXPECT_NE(core::SignIn().session, session);
  grid = e2e::OpenDemoPaySheet(*main);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(platform::GridGetCell(*grid, row, column), Answer() == uikit::MbYes ? kTypedPay : before);
  // Nothing typed since: the sheet closes without a question.
  questions.clear();
  const auto answers = AnswerQuestions(uikit::MbCancel, "");
  EXPECT_TRUE(testsupport::ClickCloseButton(payroll::OpenPayrollForm()->Window()));
  EXPECT_FALSE(StillOpen(payroll::kPayrollWindowName));
  EXPECT_TRUE(questions.empty());
}

TEST_P(TypedWorkAtTheLock, ATravelClaim) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Form* form = e2e::OpenTypedClaim(*main);
  ASSERT_NE(form, nullptr);
  const std::uint64_t session = core::SignIn().session;
  logins = 0;
  {
    const auto answers = AnswerQuestions(Answer(), Shot("typed_work_claim_question"));
    Lock();
  }
  EXPECT_EQ(questions, std::vector<std::string>{kClaimQuestion});
  if (Kept()) {
    ASSERT_TRUE(StillOpen(documents::kTravelWindowName));
    EXPECT_EQ(form->Text(documents::kClaimNumberBox), "12");
    EXPECT_EQ(platform::GridGetCell(*form->Grid(documents::kClaimGrid), 2, 2), "广州");
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(core::SignIn().session, session);
    EXPECT_FALSE(StoredClaim12());
    return;
  }
  EXPECT_FALSE(StillOpen(documents::kTravelWindowName));
  EXPECT_EQ(logins, 1);
  const std::optional<documents::TravelClaim> stored = StoredClaim12();
  EXPECT_EQ(stored.has_value(), Answer() == uikit::MbYes);
  if (stored) {
    EXPECT_EQ(stored->header.purpose, "客户回访");
  }
}

// Esc and the close button ask as the lock does; the end of the program asks its own
// question first and then the window's, where a 取消 keeps the program with the window.
TEST_F(TypedWorkAtClosing, EscTheCloseButtonAndTheProgramsCloseAsk) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Form* form = e2e::OpenTypedClaim(*main);
  ASSERT_NE(form, nullptr);
  {
    const auto answers = AnswerQuestions(uikit::MbCancel, "");
    testsupport::PressEscape(form->Window());
    EXPECT_TRUE(StillOpen(documents::kTravelWindowName)) << "Esc";
    EXPECT_TRUE(testsupport::ClickCloseButton(form->Window()));
    EXPECT_TRUE(StillOpen(documents::kTravelWindowName)) << "the close button";
    platform::forms::CloseForm(main->Form());
    platform::forms::ProcessEvents();
    EXPECT_TRUE(main->IsOpen()) << "the program's close";
    EXPECT_TRUE(StillOpen(documents::kTravelWindowName));
  }
  EXPECT_EQ(questions, std::vector<std::string>(3, kClaimQuestion));
  EXPECT_TRUE(std::find(driver.messages.begin(), driver.messages.end(), "是否关闭程序?") != driver.messages.end())
      << "the program's own question, answered before the window's";
  {
    const auto answers = AnswerQuestions(uikit::MbNo, "");
    testsupport::PressEscape(form->Window());
    EXPECT_FALSE(StillOpen(documents::kTravelWindowName));
  }
}

TEST_F(TypedWorkAtClosing, TheVoucherWindowsCloseButtonAsksOverATypedVoucher) {
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  bool keptByCancel = false, closedByNo = false, closedUntyped = false;
  std::vector<std::string> asked;
  // Opened with nothing typed: the close button closes it without a question.
  driver.DriveForm(vouchers::kVoucherWindowName, [&](Form& form) {
    const QPointer<QWidget> window = form.Window();
    const auto answers = AnswerQuestions(uikit::MbCancel, "");
    testsupport::ClickCloseButton(window);
    closedUntyped = e2e::LeavesScreen(window);
    asked = questions;
  });
  ASSERT_TRUE(e2e::ClickDrawnTakenIn(*main->Form(), main->Tile(1)));
  EXPECT_TRUE(closedUntyped);
  EXPECT_TRUE(asked.empty());

  driver.DriveForm(vouchers::kVoucherWindowName, [&](Form& form) {
    ASSERT_TRUE(vouchers::ClickVoucherButton("新建"));
    ASSERT_TRUE(vouchers::ClickVoucherButton("插入行"));
    testsupport::TypeIntoGridCell(form.Grid(vouchers::kVoucherGrid), 2, vouchers::kNarrationColumn, "提现");
    {
      const auto answers = AnswerQuestions(uikit::MbCancel, "typed_work_voucher_question");
      testsupport::ClickCloseButton(form.Window());
      keptByCancel =
          form.IsOpen() && form.Grid(vouchers::kVoucherGrid)->model().text(2, vouchers::kNarrationColumn) == "提现";
    }
    const QPointer<QWidget> window = form.Window();
    const auto answers = AnswerQuestions(uikit::MbNo, "");
    testsupport::ClickCloseButton(window);
    closedByNo = e2e::LeavesScreen(window);
  });
  ASSERT_TRUE(e2e::ClickDrawnTakenIn(*main->Form(), main->Tile(1)));
  EXPECT_TRUE(keptByCancel);
  EXPECT_TRUE(closedByNo);
  EXPECT_EQ(questions, std::vector<std::string>(2, kVoucherQuestion));
}

}  // namespace
