// The multi-column ledger reached from the main window's menu on the demo
// unit: 管理费用 made a multi-column account as the chart does it, a voucher
// with a column line saved as the voucher window saves it, then the window
// lists the account and shows the line in its column with the running balance.
#include <gtest/gtest.h>

#include "accounts/multi_column_accounts.h"
#include "app/main_window.h"
#include "core/installation_settings.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/multi_column_ledger_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/report/report_viewer.h"
#include "platform/table/table.h"
#include "program_fixture.h"
#include "support/test_support.h"
#include "vouchers/voucher_commands.h"

namespace {

using Texts = std::vector<std::string>;

vouchers::VoucherLine Line(const char* kind, const std::string& account, const std::string& booked,
                           const std::string& detail, std::int64_t debitCents, std::int64_t creditCents) {
  vouchers::VoucherLine l;
  l.kind = kind;
  l.account = account;
  l.bookedAccount = booked;
  l.detailAccount = detail;
  l.direction = "真";
  l.debit = core::Money::Cents(debitCents);
  l.credit = core::Money::Cents(creditCents);
  return l;
}

using MultiColumnLedgerFromTheMainWindow = e2e::ProgramTest;

TEST_F(MultiColumnLedgerFromTheMainWindow, ShowsAColumnLineSavedOnTheDemoUnit) {
  Texts titles, balances, wages, summaries;
  driver.drive = [&](platform::forms::Form& form) {
    EXPECT_EQ(form.ListCount(ledgers::kAccountListBox), 1);
    form.SetListIndex(ledgers::kAccountListBox, 0);
    form.Click(ledgers::kAccountListBox);
    platform::report::ReportViewer* viewer = form.ReportViewer(ledgers::kLedgerViewer);
    if (viewer && viewer->IsRunning()) {
      titles = {e2e::LaidTexts(viewer->Laid(), "明1.title").at(0), e2e::LaidTexts(viewer->Laid(), "明2.title").at(0)};
      balances = e2e::LaidTexts(viewer->Laid(), "余额");
      wages = e2e::LaidTexts(viewer->Laid(), "明1");
      summaries = e2e::LaidTexts(viewer->Laid(), "摘要");
    }
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/多栏帐薄打印.png");
  };

  // The test's own vouchers are the unit's only figures.
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  const core::SignInState& signIn = core::SignIn();
  const core::UnitBooks& place = signIn.books;
  ASSERT_TRUE(accounts::SaveMultiColumnStructure(place, "管理费用", {"工资", "房租"}, "真").ok);

  const e2e::Date today = e2e::Today();
  // What the voucher window does when it opens on the month.
  ASSERT_TRUE(vouchers::BuildMonthTable(place, today.year, today.month));
  const vouchers::VoucherHeaderBoxes header{
      std::to_string(today.year), std::to_string(today.month), "1", "1", "0", "", "", "", signIn.operatorName};
  vouchers::VoucherLines lines{Line(vouchers::kAccountLine, "管理费用", "管理费用", "", 30000, 0),
                               Line(vouchers::kOrdinaryLine, "", "管理费用", "工资", 30000, 0),
                               Line(vouchers::kOrdinaryLine, "库存现金", "库存现金", "", 0, 30000)};
  lines[0].amountColour = vouchers::kAccountLineColour;  // the sum of its detail lines, as the grid paints it
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].lineNo = static_cast<int>(i) + 1;
    lines[i].narration = "发放工资";
  }
  const vouchers::VoucherCommandResult saved = vouchers::SaveVoucher(place, header, lines, signIn.operatorName);
  ASSERT_TRUE(saved.done) << (saved.messages.empty() ? "" : saved.messages.back());

  app::MainWindow& window = *main;
  window.Form()->TriggerMenu("多栏科目分类账");
  EXPECT_EQ(driver.driven, Texts{ledgers::kMultiColumnLedgerWindowName});
  EXPECT_EQ(titles, (Texts{"工资", "房租"}));
  ASSERT_FALSE(summaries.empty());
  EXPECT_EQ(summaries.at(0), "发放工资");
  ASSERT_FALSE(balances.empty());
  EXPECT_EQ(balances.at(0), "300.00");
  EXPECT_EQ(wages.at(0), "300.00");
  EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();
  platform::forms::CloseForm(window.Form());
  platform::forms::ProcessEvents();
}

}  // namespace
