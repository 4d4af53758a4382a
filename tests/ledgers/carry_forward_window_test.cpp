// The window 年末余额结转: today's year and month in its boxes, 开始结转
// storing the month's balances with "结转完成", and a year or month out of
// range, empty or no number refused with the reason, the balance tables unchanged.
#include "ledgers/carry_forward_window.h"

#include <gtest/gtest.h>

#include "ledger_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"

namespace {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;
using Texts = std::vector<std::string>;

// Run drives the window through a modal handler and leaves what it saw in messages, shownYear and
// shownMonth for the test to compare.
class CarryForwardWindowTest : public ::testing::Test {
 protected:
  // Last December 500 in 库存现金 and 200 on 工商银行; January 100 in, February 40 out.
  void SetUp() override {
    unit.AddBalances("bb.edb", {ledgerfixture::Row(2025, 12, "库存现金", "", 500, 0, "真", 500)});
    unit.AddBalances("mxbb.edb", {ledgerfixture::Row(2025, 12, "银行存款", "工商银行", 200, 0, "真", 200)});
    // The cash lines name their account in the first text field, the bank line in the second
    // together with its detail. By February the cash is 500 + 100 - 40 = 560 and the bank 200 - 40
    // = 160.
    unit.AddLines({{2026, 1, 5, 1, "库存现金", "", "", 100, 0, "真"},
                   {2026, 2, 6, 2, "库存现金", "", "", 0, 40, "真"},
                   {2026, 2, 6, 2, "", "银行存款", "工商银行", 0, 40, "真"}});
  }

  // Types the boxes (null: left as shown), clicks 开始结转 and keeps the message.
  void Run(const char* year, const char* month) {
    // The handler answers modal requests in place of a user. A message box raised by the click
    // below also arrives here, as a request of its own kind, so the handler must stay installed
    // until the window is done.
    platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
      if (r.kind == ModalKind::MessageBox || r.kind == ModalKind::KitMessageBox) messages.push_back(r.text);
      if (r.kind == ModalKind::Form && r.form && r.form->Name() == ledgers::kCarryForwardWindowName) {
        platform::forms::Form& form = *r.form;
        // The boxes are read before anything is typed, so these are the window's own starting
        // values.
        shownYear = form.Text(ledgers::kCarryYearBox);
        shownMonth = form.Text(ledgers::kCarryMonthBox);
        // An empty string is not null: it clears the box, which the refusal cases need.
        if (year) form.SetText(ledgers::kCarryYearBox, year);
        if (month) form.SetText(ledgers::kCarryMonthBox, month);
        platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("ledgers") + "/carry_forward_window.png");
        form.Click(ledgers::kCarryStartButton);
        platform::forms::CloseForm(&form);
      }
      return ModalAnswer{};
    });
    // The period is passed in as 2026/2, so the test does not depend on the day it runs.
    ledgers::OpenCarryForwardWindow(unit.Books(), 2026, 2);
    platform::forms::ProcessEvents();
  }

  ledgerfixture::Unit unit;
  // Run only appends here, so a test that calls it repeatedly has to clear the list itself.
  Texts messages;
  std::string shownYear, shownMonth;
};

TEST_F(CarryForwardWindowTest, StoresTheMonthsBalancesAndSaysSo) {
  Run(nullptr, nullptr);
  EXPECT_EQ(shownYear, "2026");
  EXPECT_EQ(shownMonth, "2");
  EXPECT_EQ(messages, Texts{"结转完成"});
  const std::vector<ledgers::BalanceRow> accounts = unit.Balances("bb.edb");
  ASSERT_EQ(accounts.size(), 2u);
  // The December row stays first, and the month's row follows with debit 500 + 100 = 600 and
  // credit 40.
  EXPECT_EQ(accounts[1], ledgerfixture::Row(2026, 2, "库存现金", "", 600, 40, "真", 560));
  const std::vector<ledgers::BalanceRow> details = unit.Balances("mxbb.edb");
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details[1], ledgerfixture::Row(2026, 2, "银行存款", "工商银行", 200, 40, "真", 160));
}

// With both boxes empty the year's message is expected, so the year is checked first. Values just
// outside the range, such as 10000 and 13, are refused, and so is "2.0", although it equals a
// valid month.
TEST_F(CarryForwardWindowTest, RefusesAPeriodItCannotUseAndChangesNothing) {
  const std::string year = "结转失败，余额表没有改动：结转年度应在1到9999之间";
  const std::string month = "结转失败，余额表没有改动：结转月份应在1到12之间";
  struct Case {
    const char* year;
    const char* month;
    // A reference to one of the two strings above, which must outlive the cases.
    const std::string& message;
  };
  const Case cases[] = {{"", "2", year},      {"二〇二六", "2", year}, {"2026年", "2", year},   {"0", "2", year},
                        {"-2026", "2", year}, {"10000", "2", year},    {"1e400", "2", year},    {"2026.5", "2", year},
                        {"", "", year},       {"2026", "13", month},   {"2026", "二月", month}, {"2026", "0", month},
                        {"2026", "", month},  {"2026", "2.0", month}};
  for (const Case& c : cases) {
    messages.clear();
    Run(c.year, c.month);
    EXPECT_EQ(messages, Texts{c.message}) << "year \"" << c.year << "\" month \"" << c.month << "\"";
  }
  // After all the refused runs each table still holds just its December row from SetUp.
  EXPECT_EQ(unit.Balances("bb.edb").size(), 1u);
  EXPECT_EQ(unit.Balances("mxbb.edb").size(), 1u);
}

}  // namespace
