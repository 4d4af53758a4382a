// A pay sheet saved over the demo books, whose month holds ten vouchers (the
// pay voucher of the demo set is number 7) summarised as 汇1 over 1-10: a
// first save numbers the set's voucher after the month's last, a save again
// keeps the number its voucher had. The month's numbers stay without a hole,
// and once the new numbers are summarised the general ledger (over the
// summaries), the three-column ledger, the carry-forward and the balance sheet
// from either source agree on the cash.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "datamgmt/demo_books.h"
#include "demo_books_fixture.h"
#include "ledgers/balance_tables.h"
#include "ledgers/carry_forward.h"
#include "ledgers/posted_lines.h"
#include "ledgers/running_ledger.h"
#include "payroll/pay_sheet.h"
#include "payroll/payroll_save.h"
#include "payroll/payroll_tables.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "statements/statement_loading.h"
#include "support/test_support.h"
#include "support/whole_reading.h"
#include "vouchers/summary_tables.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_summary.h"

namespace {

using core::Money;

constexpr int kYear = 2027, kMonth = 1, kDay = 9;
constexpr const char* kCash = "库存现金";
constexpr const char* kMaker = "张会计";
constexpr const char* kWorkshop = "车间";  // a set of the test's own

// The demo month with what a case does to it.
class DemoMonth {
 public:
  void Lay() {
    ASSERT_NO_FATAL_FAILURE(demobooks::LayDemoBooks(folder_.path(), platform::MakeDateTime(kYear, kMonth, kDay)));
    // What the voucher window has once it was opened on the month.
    ASSERT_TRUE(platform::CreateFolder(books_.AllocationWorkFolder()));
    ASSERT_TRUE(vouchers::BuildMonthTable(books_, kYear, kMonth).has_value());
    ASSERT_TRUE(payroll::SavePayrollSet(place_, {kWorkshop, "赵一!钱二", "计件", "", "", "", ""}));
  }

  // The month's sheet of the set as the payroll window lays it (the stored
  // one, else a blank one), its employees' first earning typed when given,
  // saved as of today; the voucher's number.
  int SaveSheet(const std::string& set, const std::vector<std::string>& firstEarnings = {}) {
    std::vector<payroll::PayrollSet> sets;
    EXPECT_TRUE(payroll::LoadPayrollSets(place_, sets));
    int row = 0;
    for (std::size_t i = 0; i < sets.size(); ++i)
      if (sets[i].name == set) row = static_cast<int>(i + 1);
    EXPECT_GT(row, 0) << set;
    if (row == 0) return 0;
    std::optional<payroll::PayrollMonth> stored;
    EXPECT_TRUE(payroll::FindPayrollMonth(place_, {std::to_string(kYear), std::to_string(kMonth), set}, stored));
    const payroll::PaySheetLayout layout =
        stored ? payroll::LayoutOfMonth(*stored) : payroll::LayoutOfSet(sets[static_cast<std::size_t>(row - 1)]);
    platform::grid::GridControl grid;
    payroll::LayPaySheet(grid, layout, stored ? &stored->data : nullptr);
    const int earnings = layout.EarningCount();
    payroll::ProtectPaySheet(grid);
    if (stored) payroll::RecomputePaySheet(grid, earnings);
    for (std::size_t i = 0; i < firstEarnings.size(); ++i) {
      const int sheetRow = payroll::kHeaderRows + static_cast<int>(i);
      platform::GridSetCell(grid, sheetRow, 1, firstEarnings[i]);
      payroll::RecomputePayrollRow(grid, sheetRow, earnings);
    }
    const payroll::PayrollSaveResult saved =
        payroll::SavePayrollMonth(place_, {std::to_string(kYear), kMonth, row, &grid, earnings, kMaker, kDay});
    EXPECT_TRUE(saved.saved) << (saved.messages.empty() ? "" : saved.messages.back());
    messages_ = saved.messages;
    return saved.voucherNumber;
  }

  // A voucher typed in the voucher window under the next number: cash drawn from the bank.
  void DrawCash(int yuan) {
    vouchers::VoucherLines lines(2);
    for (std::size_t i = 0; i < 2; ++i) {
      lines[i].kind = vouchers::kOrdinaryLine;
      lines[i].direction = "真";
      lines[i].lineNo = static_cast<int>(i + 1);
      lines[i].narration = "提取现金";
    }
    lines[0].account = lines[0].bookedAccount = kCash;
    lines[0].debit = Money::Yuan(yuan);
    lines[1].account = lines[1].bookedAccount = "银行存款";
    lines[1].credit = Money::Yuan(yuan);
    const std::string number = std::to_string(LastNumber() + 1);
    const vouchers::VoucherCommandResult r = vouchers::SaveVoucher(
        books_, {std::to_string(kYear), std::to_string(kMonth), std::to_string(kDay), number, "1", "", "", "", kMaker},
        lines, kMaker);
    EXPECT_TRUE(r.done) << (r.messages.empty() ? "" : r.messages.back());
  }

  // What the last SaveSheet said.
  const std::vector<std::string>& Messages() const { return messages_; }

  int LastNumber() const {
    const core::Reading<int> highest = vouchers::HighestVoucherNumber(books_, kYear, kMonth);
    return highest ? *highest : -1;
  }

  std::set<int> Numbers() const {
    std::set<int> numbers;
    if (const core::Reading<vouchers::SummaryLines> lines = vouchers::ReadMonthLines(books_, kYear, kMonth))
      for (const vouchers::SummaryLine& line : *lines) numbers.insert(line.number);
    return numbers;
  }

  // 凭证汇总 of the numbers after 汇1's (1-10) as 汇2.
  void SummariseTheRest() {
    const core::Reading<vouchers::SummaryLines> lines = vouchers::ReadMonthLines(books_, kYear, kMonth);
    ASSERT_TRUE(lines) << lines.Refusal();
    const vouchers::SummaryResult summary = vouchers::SummariseVouchers(
        {std::to_string(kYear), std::to_string(kMonth), "11", std::to_string(LastNumber()), "2", {"", "", "", kMaker}},
        *lines, kDay);
    ASSERT_EQ(summary.message, "");
    ASSERT_EQ(vouchers::SaveSummary(books_, summary.postings), vouchers::SummarySave::Saved);
  }

  // The cash at the month's end in the general ledger (over the summaries) or
  // the three-column ledger (over the voucher lines).
  Money LedgerCash(bool generalLedger) const {
    std::vector<ledgers::PostedLine> lines;
    std::vector<ledgers::BalanceRow> balances;
    std::string error;
    EXPECT_TRUE(books_.ReadIfPresent(
        generalLedger ? books_.Summaries() : books_.VoucherLines(),
        [&](platform::TableHandle h) { lines = testsupport::Whole(ledgers::ReadPostedLines(h)); }, &error))
        << error;
    EXPECT_TRUE(books_.ReadIfPresent(
        books_.AccountBalances(),
        [&](platform::TableHandle h) { balances = testsupport::Whole(ledgers::ReadBalanceRows(h)); }, &error))
        << error;
    const ledgers::LedgerRequest request{*ledgers::LedgerPeriod::Of(kYear, kMonth, kMonth), kCash, "", "真"};
    const ledgers::LedgerView view = generalLedger ? ledgers::BuildGeneralLedger(request, lines, balances)
                                                   : ledgers::BuildThreeColumnLedger(request, lines, balances);
    return view.rows.empty() ? Money::Invalid() : view.rows.back().balance;
  }

  // The cash 年末结转 stores for the month.
  Money CarriedCash() const {
    const ledgers::CarryForwardResult carried = ledgers::CarryForwardBalances(books_, kYear, kMonth);
    EXPECT_TRUE(carried.ok) << carried.message;
    std::vector<ledgers::BalanceRow> rows;
    books_.ReadIfPresent(books_.AccountBalances(),
                         [&](platform::TableHandle h) { rows = testsupport::Whole(ledgers::ReadBalanceRows(h)); });
    for (const ledgers::BalanceRow& row : rows)
      if (row.year == kYear && row.month == kMonth && row.account == kCash) return row.balance;
    return Money::Invalid();
  }

  // The balance sheet's 货币资金 (cash and bank) at the month's end.
  Money BalanceSheetMoney(statements::StatementSource source) const {
    platform::grid::GridModel grid;
    std::string error;
    EXPECT_TRUE(
        statements::LoadStatement(grid, books_, {"资产负债表", {double(kYear), double(kMonth)}, source}, &error))
        << error;
    EXPECT_EQ(grid.text(2, 1), "货币资金");
    return Money::Parse(grid.text(2, 3)).value_or(Money::Invalid());
  }

 private:
  testsupport::ScopedProgramFolder folder_;
  core::UnitBooks books_ = demobooks::BooksOf(folder_.path());
  payroll::PayrollPlace place_{books_, folder_.path() + "/gzk"};
  std::vector<std::string> messages_;
};

TEST(PaySheetSavedAgain, KeepsItsVoucherNumberAndTheBooksAgreeOnTheCash) {
  const Money demoCash = Money::Cents(926250), demoMoney = Money::Cents(75401200), demoPay = Money::Cents(2487750);
  struct Case {
    const char* what;
    std::function<int(DemoMonth&)> saves;  // the number of the voucher saved last
    int number;
    int lastNumber;
    Money cashChange;  // against the demo month; the bank gives what the cash drew
    Money pay;         // the month's pay, all sets
  };
  const Case cases[] = {
      {"a first save of a set follows the month's last number",
       [](DemoMonth& m) {
         return m.SaveSheet(kWorkshop, {"600", "400"});
       },
       11, 11, Money::Yuan(-1000), demoPay + Money::Yuan(1000)},
      {"a save again after another voucher was added keeps number 7",
       [](DemoMonth& m) {
         m.DrawCash(500);
         return m.SaveSheet(datamgmt::kDemoPayrollSet);
       },
       7, 11, Money::Yuan(500), demoPay},
      {"another set saved again keeps its own number",
       [](DemoMonth& m) {
         EXPECT_EQ(m.SaveSheet(kWorkshop, {"600", "400"}), 11);
         m.DrawCash(500);
         return m.SaveSheet(kWorkshop, {"700", "500"});
       },
       11, 12, Money::Yuan(500 - 1200), demoPay + Money::Yuan(1200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DemoMonth month;
    ASSERT_NO_FATAL_FAILURE(month.Lay());
    EXPECT_EQ(c.saves(month), c.number);
    // "共有凭证N张" counts them: no number left unused.
    EXPECT_EQ(month.LastNumber(), c.lastNumber);
    std::set<int> expected;
    for (int n = 1; n <= c.lastNumber; ++n) expected.insert(n);
    EXPECT_EQ(month.Numbers(), expected);

    ASSERT_NO_FATAL_FAILURE(month.SummariseTheRest());
    // Compared as text: a wrong figure reads as one.
    const std::string cash = (demoCash + c.cashChange).ToText();
    EXPECT_EQ(month.LedgerCash(true).ToText(), cash) << "总分类账";
    EXPECT_EQ(month.LedgerCash(false).ToText(), cash) << "三栏明细账";
    EXPECT_EQ(month.CarriedCash().ToText(), cash) << "年末结转";
    const std::string money = (demoMoney + demoPay - c.pay).ToText();
    EXPECT_EQ(month.BalanceSheetMoney(statements::StatementSource::Summaries).ToText(), money) << "资产负债表 (汇总)";
    EXPECT_EQ(month.BalanceSheetMoney(statements::StatementSource::Vouchers).ToText(), money) << "资产负债表 (凭证)";
  }
}

}  // namespace

namespace {

// 汇1 (1-10) holds the demo set's voucher 7: a save again with other amounts
// leaves it no longer given by its vouchers, and the save says so.
TEST(PaySheetSavedAgain, WithOtherAmountsInsideASummarySaysToSummariseAgain) {
  using Texts = std::vector<std::string>;
  DemoMonth month;
  ASSERT_NO_FATAL_FAILURE(month.Lay());
  EXPECT_EQ(month.SaveSheet(datamgmt::kDemoPayrollSet), 7);
  EXPECT_EQ(month.Messages(), Texts{"保持成功"}) << "the same amounts: the summary still holds";
  EXPECT_EQ(month.SaveSheet(datamgmt::kDemoPayrollSet, {"1"}), 7);
  EXPECT_EQ(month.Messages(), (Texts{"保持成功", "该凭证已在汇1号中汇总，请重新汇总"}));
  // A set whose voucher lies beyond every stored range.
  EXPECT_EQ(month.SaveSheet(kWorkshop, {"600", "400"}), 11);
  EXPECT_EQ(month.Messages(), Texts{"保持成功"});
}

}  // namespace
