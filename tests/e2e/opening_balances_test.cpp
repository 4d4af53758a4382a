// Opening balances typed into 上年初始化 (reached from the main window's menu
// on the demo unit) reach the ledgers and the reports: last year's closing
// balance of an account and of a detail account become the carried lines
// "上年结转" of the three-column ledger, this year's movements up to last month
// join its "上月结转", the carry-forward of the balances takes both in, and
// the cumulative trial balance of 辅助报表 starts from them and still balances.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/main_window.h"
#include "core/module_table.h"
#include "core/program_lifetime.h"
#include "core/sign_in_state.h"
#include "e2e_program.h"
#include "form_driver.h"
#include "ledgers/carry_forward.h"
#include "ledgers/opening_balances_window.h"
#include "ledgers/three_column_ledger_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_operations.h"
#include "platform/report/report_viewer.h"
#include "program_fixture.h"
#include "statements/auxiliary_reports_window.h"
#include "support/test_support.h"
#include "support/whole_reading.h"

namespace {

using platform::forms::Form;

int IndexOf(const Form& form, const std::string& list, const std::string& item) {
  for (int i = 0; i < form.ListCount(list); ++i)
    if (form.ListItemText(list, i) == item) return i;
  return -1;
}

// The entry boxes and save button of one half of the general grid.
struct GridHalf {
  int accountColumn;
  const char* debitBox;
  const char* creditBox;
  const char* saveButton;
};
constexpr GridHalf kAssetHalf{0, "编辑框31", "编辑框32", "按钮6"};
constexpr GridHalf kLiabilityHalf{5, "编辑框34", "编辑框35", "按钮7"};

// Picks the account's row of the general grid (its number; -1 when absent).
int PickRow(Form& form, const GridHalf& half, const std::string& account) {
  platform::grid::GridControl* grid = form.Grid(ledgers::kOpeningGrid);
  int row = -1;
  for (int r = 1; r < grid->model().rowCount(); ++r)
    if (grid->model().text(r, half.accountColumn) == account) row = r;
  if (row < 0) return row;
  grid->model().setCurrent(row, half.accountColumn);
  emit grid->currentCellChanged(row, half.accountColumn);
  return row;
}

// Picks the account's row of the general grid and saves that half.
void SaveRow(Form& form, const GridHalf& half, const std::string& account, const char* debit, const char* credit) {
  ASSERT_GT(PickRow(form, half, account), 0) << account;
  form.SetText(half.debitBox, debit);
  form.SetText(half.creditBox, credit);
  form.Click(half.saveButton);
}

// Types the period and chooses the opening figures on the window.
void EnterOpenings(Form& form, std::string& taxDetail) {
  // Last year's closing balances of 库存现金 and 短期借款, which balance.
  form.Click("上总单选框");
  form.SetText("编辑框4", "2029");
  form.SetText("编辑框5", "12");
  form.Click("按钮9");
  SaveRow(form, kAssetHalf, "库存现金", "5000", "2000");
  SaveRow(form, kLiabilityHalf, "短期借款", "0", "3000");
  // The grid shows money as the ledgers do; a row picked again puts its amounts into the
  // entry boxes plain, ready for typing.
  const platform::grid::GridModel& grid = form.Grid(ledgers::kOpeningGrid)->model();
  const int cash = PickRow(form, kAssetHalf, "库存现金");
  ASSERT_GT(cash, 0);
  EXPECT_EQ(grid.shownText(cash, 1), "5,000.00");
  EXPECT_EQ(grid.shownText(cash, 3), "3,000.00");
  EXPECT_EQ(form.Text(kAssetHalf.debitBox), "5000.00");
  EXPECT_EQ(form.Text("编辑框6"), "3000.00");
  // This year's January movements of both, which balance too.
  form.Click("本总单选框");
  form.SetText("编辑框4", "2030");
  form.SetText("编辑框5", "1");
  form.Click("按钮9");
  SaveRow(form, kAssetHalf, "库存现金", "300", "100");
  SaveRow(form, kLiabilityHalf, "短期借款", "0", "200");
  platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/opening_general_tab.png");

  // Last year's closing balance of the first detail account of 应交税费.
  form.SetTabIndex(ledgers::kOpeningTabs, 1);
  form.Click("上明单选框");
  form.SetText("编辑框11", "2029");
  form.SetText("编辑框12", "12");
  form.Click("按钮15");
  const int owner = IndexOf(form, "总账列表框", "应交税费");
  ASSERT_GE(owner, 0);
  form.SetListIndex("总账列表框", owner);
  form.Click("总账列表框");
  ASSERT_GT(form.ListCount("明细列表框"), 0);
  EXPECT_TRUE(form.Checked("单选框4"));  // a credit-side account
  form.SetListIndex("明细列表框", 0);
  form.Click("明细列表框");
  taxDetail = form.ListItemText("明细列表框", 0);
  form.SetText("编辑框51", "0");
  form.SetText("编辑框52", "800");
  form.Click("按钮19");
  EXPECT_EQ(form.ListItemText("余额列表框", 0), "800.00");
  platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/opening_detail_tab.png");
}

std::string Laid(Form& form, const char* item) {
  platform::report::ReportViewer* viewer = form.ReportViewer(ledgers::kLedgerViewer);
  if (!viewer) return "(no viewer)";
  const auto items = viewer->Laid().ItemsNamed(0, item);
  return items.empty() ? "(none)" : items.front()->text;
}

// The three-column ledger of 库存现金 from January and from February, and of
// the tax detail account from January.
void CheckLedger(Form& form, const std::string& taxDetail) {
  form.SetText(ledgers::kYearBox, "2030");
  form.SetText(ledgers::kFromMonthBox, "1");
  form.SetText(ledgers::kToMonthBox, "1");
  const int cash = IndexOf(form, ledgers::kAccountListBox, "库存现金");
  ASSERT_GE(cash, 0);
  form.SetListIndex(ledgers::kAccountListBox, cash);
  form.Click(ledgers::kAccountListBox);
  EXPECT_EQ(Laid(form, "结转名"), "上年结转");
  EXPECT_EQ(Laid(form, "结转借"), "5,000.00");
  EXPECT_EQ(Laid(form, "结转贷"), "2,000.00");
  EXPECT_EQ(Laid(form, "结转余"), "3,000.00");

  form.SetText(ledgers::kFromMonthBox, "2");
  form.SetText(ledgers::kToMonthBox, "2");
  form.Click(ledgers::kOpenButton);
  EXPECT_EQ(Laid(form, "结转名"), "上月结转");
  EXPECT_EQ(Laid(form, "结转借"), "5,300.00");
  EXPECT_EQ(Laid(form, "结转贷"), "2,100.00");
  EXPECT_EQ(Laid(form, "结转余"), "3,200.00");

  const int tax = IndexOf(form, ledgers::kAccountListBox, "应交税费");
  ASSERT_GE(tax, 0);
  form.SetText(ledgers::kFromMonthBox, "1");
  form.SetListIndex(ledgers::kAccountListBox, tax);
  form.Click(ledgers::kAccountListBox);
  const int detail = IndexOf(form, ledgers::kDetailListBox, taxDetail);
  ASSERT_GE(detail, 0);
  form.SetListIndex(ledgers::kDetailListBox, detail);
  form.Click(ledgers::kDetailListBox);
  EXPECT_EQ(Laid(form, "结转名"), "上年结转");
  EXPECT_EQ(Laid(form, "结转余"), "800.00");
  platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/opening_in_ledger.png");
}

// The cumulative trial balance of January 2030: its rows under the header.
std::vector<std::vector<std::string>> CumulativeTrialBalance(Form& form) {
  form.SetText(statements::kYearBox, "2030");
  form.SetText(statements::kMonthBox, "1");
  form.SetTabIndex(statements::kReportTabs, 1);
  form.Click(statements::kCumulativeButton);
  std::vector<std::vector<std::string>> rows = e2e::GridRows(*form.Grid(statements::kBalanceGrid));
  platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("e2e") + "/opening_in_trial_balance.png");
  return rows;
}

using OpeningBalancesFromTheMainWindow = e2e::ProgramTest;

TEST_F(OpeningBalancesFromTheMainWindow, EnteredBalancesBecomeTheLedgersCarriedLines) {
  std::string taxDetail;
  std::vector<std::vector<std::string>> trialBalance;
  driver.DriveForm(ledgers::kOpeningBalancesWindowName, [&](Form& form) { EnterOpenings(form, taxDetail); });
  driver.DriveForm(ledgers::kThreeColumnLedgerWindowName, [&](Form& form) { CheckLedger(form, taxDetail); });
  driver.DriveForm(statements::kAuxiliaryReportsWindowName,
                   [&](Form& form) { trialBalance = CumulativeTrialBalance(form); });

  ASSERT_NO_FATAL_FAILURE(Start());
  main->Form()->TriggerMenu("余额初始化");
  main->Form()->TriggerMenu("三栏科目分类账");
  main->Form()->TriggerMenu("辅助报表");
  EXPECT_EQ(driver.driven, (std::vector<std::string>{"上年初始化", "三栏明细账", "辅助报表"}));
  EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();

  // The trial balance: last December's balances plus January's opening lines,
  // each account on its own side, and the two halves agree.
  using Row = std::vector<std::string>;
  const auto money = [](const std::string& text) { return core::Money::Parse(text).value_or(core::Money::Invalid()); };
  const auto amounts = [&](const Row& row, int first) {
    return std::vector<core::Money>{money(row[first + 1]), money(row[first + 2]), money(row[first + 3])};
  };
  ASSERT_EQ(trialBalance.size(), 2u);
  const Row& accounts = trialBalance[0];
  const Row& totals = trialBalance[1];
  EXPECT_EQ(accounts[0], "库存现金");
  EXPECT_EQ(amounts(accounts, 0),
            (std::vector<core::Money>{core::Money::Yuan(5300), core::Money::Yuan(2100), core::Money::Yuan(3200)}));
  EXPECT_EQ(accounts[5], "短期借款");
  EXPECT_EQ(amounts(accounts, 5),
            (std::vector<core::Money>{core::Money::Yuan(0), core::Money::Yuan(3200), core::Money::Yuan(3200)}));
  EXPECT_EQ(totals[0], "累计：");
  EXPECT_EQ(totals[5], "累计：");
  EXPECT_EQ(money(totals[3]), core::Money::Yuan(3200));
  EXPECT_EQ(totals[3], totals[8]);

  // The carry-forward of January takes last December's balance and the opening line.
  const core::SignInState& signIn = core::SignIn();
  const ledgers::CarryForwardResult carried = ledgers::CarryForwardBalances(signIn.books, 2030, 1);
  EXPECT_TRUE(carried.ok) << carried.message;
  const core::ScopedTable balances = signIn.books.Open(signIn.books.AccountBalances());
  ASSERT_TRUE(balances);
  const std::vector<ledgers::BalanceRow> rows = testsupport::Whole(ledgers::ReadBalanceRows(*balances));
  const auto cash = std::find_if(rows.begin(), rows.end(), [](const ledgers::BalanceRow& row) {
    return row.year == 2030 && row.month == 1 && row.account == "库存现金";
  });
  ASSERT_NE(cash, rows.end());
  EXPECT_EQ(cash->debit, core::Money::Yuan(5300));
  EXPECT_EQ(cash->credit, core::Money::Yuan(2100));
  EXPECT_EQ(cash->balance, core::Money::Yuan(3200));

  platform::forms::CloseForm(main->Form());
  platform::forms::ProcessEvents();
}

}  // namespace
