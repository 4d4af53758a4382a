// A pay set's voucher stands on its accounts' sides in the chart, as every
// voucher line does: in the month's three trial balances, in the current
// account summary and in January's balance after the year is carried
// forward. Books written before (a pay set's lines stored on the debit side
// whatever the account) show the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/default_chart.h"
#include "core/typed_period.h"
#include "core/unit_tables.h"
#include "ledgers/carry_forward.h"
#include "payroll/pay_sheet.h"
#include "payroll/payroll_save.h"
#include "payroll_core_fixture.h"
#include "platform/table/table.h"
#include "statements/current_account_summary.h"
#include "statements/trial_balance.h"
#include "vouchers/voucher_tables.h"

namespace {

using core::Money;
using statements::BalanceReport;

constexpr int kYear = 2026;
// The last month of the year, so that carrying forward leads into January 2027.
constexpr int kMonth = 12;

// Cash and the accounts a pay set posts to; 应付职工薪酬 and 应交税费 stand on the credit side.
accounts::DefaultChart Chart() {
  // 真 marks an account on the debit side and 假 one on the credit side; the details carry the same
  // side as their account. 生产成本 has no detail, which covers the case of an account posted to
  // directly.
  return {{{"库存现金", "真", "kcxj", "1001", 1},
           {"管理费用", "真", "glfy", "5602", 2},
           {"应付职工薪酬", "假", "yfzgxc", "2211", 2},
           {"生产成本", "真", "sccb", "5001", 1},
           {"应交税费", "假", "yjsf", "2221", 2}},
          {{"管理费用", "工资", "真"}, {"应付职工薪酬", "工资", "假"}, {"应交税费", "应交个人所得税", "假"}}};
}

// The side is taken as given and not looked up in the chart, which lets a test store a line whose
// side disagrees with its account.
vouchers::VoucherLine StoredLine(int number, const std::string& account, const std::string& detail, Money debit,
                                 Money credit, const std::string& side) {
  vouchers::VoucherLine l;
  l.year = kYear;
  l.month = kMonth;
  l.day = 5;
  l.number = number;
  // A line without a debit counts as the credit line and gets number 2. The callers fill exactly
  // one of the two amounts, so the two lines of a voucher get different numbers.
  l.lineNo = debit == Money{} ? 2 : 1;
  l.kind = vouchers::kOrdinaryLine;
  l.narration = "工资";
  l.account = l.bookedAccount = account;
  l.detailAccount = detail;
  l.debit = debit;
  l.credit = credit;
  l.direction = side;
  return l;
}

// Appends straight to the voucher table, past the payroll save, so nothing corrects the stored
// side on the way.
void AppendStored(const payroll::PayrollPlace& place, const vouchers::VoucherLines& lines) {
  platform::TableHandle pz = platform::TableOpen(place.books.VoucherLines(), payrollcore::kTablePassword);
  ASSERT_NE(pz, 0);
  for (const vouchers::VoucherLine& l : lines) EXPECT_TRUE(platform::TableAppendRecord(pz, vouchers::LineToValues(l)));
  platform::TableClose(pz);
}

// The pay set's voucher of 800.00 as the pay window saves it.
void SavePaySet(const payroll::PayrollPlace& place, const payroll::PayrollSet& set) {
  std::optional<payroll::PayrollMonth> stored;
  ASSERT_TRUE(payroll::FindPayrollMonth(place, {std::to_string(kYear), std::to_string(kMonth), set.name}, stored));
  const payroll::PaySheetLayout layout = payroll::LayoutOfSet(set);
  platform::grid::GridControl grid;
  payroll::LayPaySheet(grid, layout, nullptr);
  payroll::ProtectPaySheet(grid);
  // Row 2 is the employee's row; the set's single item 基本 at 800 makes up the whole voucher
  // amount.
  payrollcore::FillRow(grid, 2, {"800"}, layout.EarningCount());
  const payroll::PayrollSaveResult r = payroll::SavePayrollMonth(
      place, {std::to_string(kYear), kMonth, 1, &grid, layout.EarningCount(), payrollcore::kOperator, 20});
  ASSERT_TRUE(r.saved) << r.messages.back();
}

// Where the account stands in a balance: "debit <balance>", "credit <balance>",
// both joined by " + ", "none" when it is on neither half.
std::string HalfOf(const statements::TwoSidedBalance& balance, const std::string& account) {
  std::string where;
  // Goes through both halves and adds each match, so an account wrongly listed twice or on both
  // halves gives a longer text and fails the comparison.
  const auto look = [&](const statements::BalanceSide& half, const char* name) {
    for (const statements::BalanceSideRow& row : half.rows)
      if (row.account == account)
        where += (where.empty() ? "" : " + ") + std::string(name) + " " + row.balance.ToText();
  };
  look(balance.debitSide, "debit");
  look(balance.creditSide, "credit");
  return where.empty() ? "none" : where;
}

// A report that cannot be computed comes back as text with its reason, so the comparison fails and
// shows why. The period is dereferenced unchecked: year and month must be valid.
std::string HalfIn(const core::UnitBooks& books, BalanceReport report, int year, int month,
                   const std::string& account) {
  statements::TwoSidedBalance balance;
  std::string error;
  if (!statements::ComputeBalanceReport(books, report, *core::YearMonth::Of(year, month), &balance, &error))
    return "failed: " + error;
  return HalfOf(balance, account);
}

TEST(PayrollVoucherSides, EveryLineStandsOnItsAccountsSideInTheReports) {
  struct Case {
    const char* account;
    const char* detail;
    const char* half;  // where the account stands: 1,000.00 accrued on its side, 800.00 paid against it
  };
  // The account is credited 1,000 and debited 800. On the debit side that is 800 - 1000 = -200, on
  // the credit side 1000 - 800 = 200. A line counted on the wrong side would change the half or
  // the sign.
  const Case cases[] = {
      {"管理费用", "工资", "debit -200"},
      {"应付职工薪酬", "工资", "credit 200"},
      {"生产成本", "", "debit -200"},
      {"应交税费", "应交个人所得税", "credit 200"},
  };
  // PaySet goes through the payroll save, while StoredBefore appends the same amounts with 真 on
  // both lines. The expected figures are identical, so the reports must not depend on the stored
  // side.
  enum class Writer { PaySet, StoredBefore };
  for (const Writer writer : {Writer::PaySet, Writer::StoredBefore}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(writer == Writer::PaySet ? "pay set: " : "stored before: ") + c.account);
      testsupport::ScopedProgramFolder folder;
      payroll::PayrollSet set = payrollcore::Set("车间", "甲", "基本", "");
      set.account = c.account;
      set.detailAccount = c.detail;
      const payroll::PayrollPlace place = payrollcore::MakePlace(folder, {set});
      std::string error;
      ASSERT_TRUE(accounts::WriteChartTables(place.books, Chart(), &error)) << error;
      // No opening balances are entered, so the figures below come from the vouchers alone.
      ASSERT_TRUE(place.books.CreateIfMissing(place.books.AccountBalances(), core::AccountBalanceTableDef()));
      ASSERT_TRUE(place.books.CreateIfMissing(place.books.DetailBalances(), core::DetailBalanceTableDef()));
      // Derived from the expected half, so a case cannot name one side here and another in its
      // result.
      const std::string chartSide = std::string(c.half).starts_with("debit") ? "真" : "假";
      // The month's accrual, entered on the account's side.
      AppendStored(place, {StoredLine(1, c.account, c.detail, Money{}, Money::Yuan(1000), chartSide),
                           StoredLine(1, "库存现金", "", Money::Yuan(1000), Money{}, "真")});
      if (writer == Writer::PaySet) {
        SavePaySet(place, set);
        // The accrual's lines are among these too; cash has to be 真 in either voucher.
        for (const vouchers::VoucherLine& l : payrollcore::StoredLines(place))
          EXPECT_EQ(l.direction, l.account == c.account ? chartSide : "真") << l.account;
      } else {
        // Number 2, because the accrual already holds voucher 1.
        AppendStored(place, {StoredLine(2, c.account, c.detail, Money::Yuan(800), Money{}, "真"),
                             StoredLine(2, "库存现金", "", Money{}, Money::Yuan(800), "真")});
      }

      for (const BalanceReport report : {BalanceReport::Month, BalanceReport::YearActual, BalanceReport::Cumulative})
        EXPECT_EQ(HalfIn(place.books, report, kYear, kMonth, c.account), c.half) << static_cast<int>(report);
      // The summary lists balances by detail, so 生产成本, posted without one, is left out.
      if (*c.detail != 0) {
        std::vector<statements::CurrentAccountBlock> blocks;
        ASSERT_TRUE(statements::ComputeCurrentAccountBlocks(place.books, {c.account},
                                                            *core::YearMonth::Of(kYear, kMonth), &blocks, &error))
            << error;
        ASSERT_EQ(blocks.size(), 1u);
        ASSERT_EQ(blocks[0].rows.size(), 1u);
        // The balance is signed from the account's own side: -200 for a debit account, 200 for a
        // credit account.
        EXPECT_EQ(blocks[0].rows[0].balance, chartSide == "真" ? Money::Yuan(-200) : Money::Yuan(200));
      }

      // Comes after the December checks because the next ones need the carried balances. January
      // 2027 has no vouchers, so its cumulative report shows just what was carried over.
      ASSERT_TRUE(ledgers::CarryForwardBalances(place.books, kYear, kMonth).ok);
      EXPECT_EQ(HalfIn(place.books, BalanceReport::Cumulative, kYear + 1, 1, c.account), c.half);
      // Cash took in 1,000 and paid out 800, which leaves 200 on the debit side whichever account
      // stood against it.
      EXPECT_EQ(HalfIn(place.books, BalanceReport::Cumulative, kYear + 1, 1, "库存现金"), "debit 200");
    }
  }
}

}  // namespace
