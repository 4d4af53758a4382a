// Vouchers saved on the demo unit, then 辅助报表 opened from the main window's
// menu: the cumulative trial balance's debit and credit totals are equal, its
// two halves balance, each account agrees with the balances the ledgers carry
// forward, and a detail account's lines reach the current-account summary.
#include <gtest/gtest.h>

#include <map>

#include "core/module_table.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/balance_tables.h"
#include "ledgers/carry_forward.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/fs/program_folder.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "program_fixture.h"
#include "statements/auxiliary_reports_window.h"
#include "support/test_support.h"
#include "support/whole_reading.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_tables.h"

namespace {

using core::Money;

// An empty detail gives one voucher line, a filled one gives two. Amounts are whole cents, so
// 5000000 is 50,000.00.
struct Entry {  // one line as typed: account, detail account under it, debit, credit (cents)
  std::string account, detail;
  std::int64_t debit, credit;
};

// The voucher's lines; a detail account comes as its account line followed by the detail line.
vouchers::VoucherLines Lines(int month, int number, const std::vector<Entry>& entries) {
  const core::AccountList& chart = core::SignIn().accountList;
  // The lambda returns a value, so a fatal assertion cannot be used in it. An unknown account is
  // recorded as a failure and the voucher is still built, with an empty direction.
  auto directionOf = [&](const std::string& account) {
    for (const core::AccountRow& row : chart)
      if (row[0] == account) return row[1];
    ADD_FAILURE() << account << " is not in the demo chart";
    return std::string();
  };
  vouchers::VoucherLines lines;
  // Takes its argument by value, so the caller's line stays free of these fields and can be
  // reused. The line number is taken before the push, which numbers lines from 1 without gaps,
  // account and detail lines alike.
  auto add = [&](vouchers::VoucherLine line) {
    line.year = 2026;
    line.month = month;
    line.day = 10;
    line.number = number;
    line.lineNo = static_cast<int>(lines.size()) + 1;
    line.narration = "业务" + std::to_string(number);
    lines.push_back(line);
  };
  for (const Entry& e : entries) {
    vouchers::VoucherLine line;
    line.kind = vouchers::kOrdinaryLine;
    line.account = e.account;
    line.bookedAccount = e.account;
    line.direction = directionOf(e.account);
    line.debit = Money::Cents(e.debit);
    line.credit = Money::Cents(e.credit);
    if (e.detail.empty()) {
      add(line);
      continue;
    }
    vouchers::VoucherLine accountLine = line;
    accountLine.kind = vouchers::kAccountLine;
    accountLine.amountColour = vouchers::kAccountLineColour;
    add(accountLine);
    // Cleared only after the account line has been copied. The detail line keeps its
    // bookedAccount, which still ties it to the account above it.
    line.account.clear();
    line.detailAccount = e.detail;
    add(line);
  }
  return lines;
}

using TrialBalanceFromVouchers = e2e::ProgramTest;

TEST_F(TrialBalanceFromVouchers, SavedVouchersGiveABalancedTrialBalanceThatAgreesWithTheLedgers) {
  std::vector<std::vector<std::string>> trialBalance, summary;
  std::string title;
  // Only registered here; it runs when the menu opens the window, after the vouchers are saved. It
  // copies the grids into the test's variables, so the checks do not need the window any more.
  driver.DriveForm(statements::kAuxiliaryReportsWindowName, [&](platform::forms::Form& form) {
    form.SetText(statements::kYearBox, "2026");
    form.SetText(statements::kMonthBox, "3");
    form.SetTabIndex(statements::kReportTabs, 1);
    form.Click(statements::kCumulativeButton);
    title = form.Text(statements::kBalanceTitle);
    trialBalance = e2e::GridRows(*form.Grid(statements::kBalanceGrid));
    platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/辅助报表_本年累计.png");
    form.SetTabIndex(statements::kReportTabs, 0);
    // The account is looked up by its text, so the order of the combo's items does not matter.
    // Selecting it must fill the summary grid, which is read right after.
    for (int i = 0; i < form.ListCount(statements::kAccountCombo); ++i)
      if (form.ListItemText(statements::kAccountCombo, i) == "应付职工薪酬")
        form.SetListIndex(statements::kAccountCombo, i);
    summary = e2e::GridRows(*form.Grid(statements::kSummaryGrid));
  });

  // The test's own vouchers are the unit's only figures.
  ASSERT_NO_FATAL_FAILURE(Start({.demo = false}));
  const core::SignInState& signIn = core::SignIn();
  const core::UnitBooks& place = signIn.books;
  ASSERT_TRUE(platform::CreateFolder(place.AllocationWorkFolder()));

  // Each voucher balances by itself, as 1130000 = 1000000 + 130000 in the last one of March. The
  // single cent in April would show in the totals if the report ran past its month.
  const std::vector<std::pair<int, std::vector<Entry>>> vouchersTyped = {
      {1, {{"银行存款", "", 5000000, 0}, {"实收资本", "", 0, 5000000}}},
      {1, {{"库存现金", "", 100000, 0}, {"银行存款", "", 0, 100000}}},
      {2, {{"管理费用", "", 25050, 0}, {"库存现金", "", 0, 25050}}},
      {3, {{"管理费用", "", 800000, 0}, {"应付职工薪酬", "工资", 0, 800000}}},
      {3, {{"应收账款", "", 1130000, 0}, {"主营业务收入", "", 0, 1000000}, {"应交税费", "应交增值税", 0, 130000}}},
      {4, {{"库存现金", "", 1, 0}, {"银行存款", "", 0, 1}}},  // after the month: not counted
  };
  std::map<int, int> numbers;
  for (const auto& [month, entries] : vouchersTyped) {
    ASSERT_TRUE(vouchers::BuildMonthTable(place, 2026, month));
    // A month not yet in the map starts at 0, so numbering begins at 1 in each month: 1 and 2 in
    // January, 1 in February, 1 and 2 in March, 1 in April.
    const int number = ++numbers[month];
    vouchers::VoucherLines lines = Lines(month, number, entries);
    // Year, month, day 10 and number repeat what Lines puts in every line; change them in both
    // places together.
    const vouchers::VoucherHeaderBoxes header{"2026", std::to_string(month), "10", std::to_string(number), "1", "", "",
                                              "",     signIn.operatorName};
    const vouchers::VoucherCommandResult saved = vouchers::SaveVoucher(place, header, lines, signIn.operatorName);
    ASSERT_TRUE(saved.done) << (saved.messages.empty() ? "" : saved.messages.back());
  }
  platform::TableCloseAll();

  // The results are read right after this call without any wait, so the driver's callback must
  // have finished by the time it returns.
  main->Form()->TriggerMenu("辅助报表");
  EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();
  EXPECT_EQ(title, "2026年3月本年累计试算平衡表");
  ASSERT_FALSE(trialBalance.empty());

  // The totals row: debit equals credit over both halves, and the halves balance.
  const std::vector<std::string>& totals = trialBalance.back();
  // Each row holds two halves of the same layout, from columns 0 and 5: account, debit, credit,
  // balance.
  ASSERT_EQ(totals[0], "累计：");
  ASSERT_EQ(totals[5], "累计：");
  const auto money = [](const std::string& text) { return Money::Parse(text).value_or(Money::Invalid()); };
  EXPECT_EQ(money(totals[1]) + money(totals[6]), money(totals[2]) + money(totals[7]));
  // The sum is 7055050 cents, or 70,550.50. A detail amount counted a second time beside its
  // account line would raise it.
  EXPECT_EQ(money(totals[1]) + money(totals[6]), Money::Cents(5000000 + 100000 + 25050 + 800000 + 1130000));
  // Worked from the vouchers: 49,000.00 + 749.50 + 8,250.50 + 11,300.00 on the left and 50,000.00
  // + 8,000.00 + 10,000.00 + 1,300.00 on the right, 69,300.00 each.
  EXPECT_EQ(totals[3], totals[8]);

  // Each account as the ledgers carry it forward to the end of March.
  const ledgers::CarryForwardResult carried = ledgers::CarryForwardBalances(signIn.books, 2026, 3);
  ASSERT_TRUE(carried.ok) << carried.message;
  platform::TableHandle bb =
      core::OpenModuleTable(signIn.unitFolder + "/bb.edb", core::CopyTablePassword(signIn.passwords));
  ASSERT_TRUE(bb);
  std::map<std::string, ledgers::BalanceRow> ledger;
  for (const ledgers::BalanceRow& row : testsupport::Whole(ledgers::ReadBalanceRows(bb)))
    if (row.year == 2026 && row.month == 3) ledger[row.account] = row;
  platform::TableClose(bb);
  std::size_t accounts = 0;
  // The bound leaves out the last row, which holds the totals.
  for (std::size_t r = 0; r + 1 < trialBalance.size(); ++r) {
    for (int first : {0, 5}) {
      const std::string& account = trialBalance[r][first];
      if (account.empty()) continue;
      ++accounts;
      SCOPED_TRACE(account);
      // Must stay ahead of the lookups below: operator[] would insert an empty row for an unknown
      // account, and that would also raise the ledger size compared after the loop.
      ASSERT_TRUE(ledger.count(account));
      EXPECT_EQ(ledger[account].direction, first == 0 ? "真" : "假");
      EXPECT_EQ(money(trialBalance[r][first + 1]), ledger[account].debit);
      EXPECT_EQ(money(trialBalance[r][first + 2]), ledger[account].credit);
      EXPECT_EQ(money(trialBalance[r][first + 3]), ledger[account].balance);
    }
  }
  // The loop only proves that the report's accounts are in the ledger. Equal counts cover the
  // other direction, and the fixed 8 is the number of different accounts the vouchers up to March
  // name.
  EXPECT_EQ(accounts, ledger.size());
  EXPECT_EQ(accounts, 8u);

  // The detail line, saved under its carrying account, reaches the current-account summary.
  EXPECT_EQ(summary,
            (std::vector<std::vector<std::string>>{{"应付职工薪酬", "工资", "8,000.00"}, {"", "合计", "8,000.00"}}));

  platform::forms::CloseForm(main->Form());
  platform::forms::ProcessEvents();
}

}  // namespace
