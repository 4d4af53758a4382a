// The two-sided balance tables over small units: which lines and December rows
// each report takes, the order and sides of the accounts, the "累计：" row and
// the titles.
#include "statements/trial_balance.h"

#include <gtest/gtest.h>

#include "auxiliary_fixture.h"
#include "platform/table/table.h"
#include "support/table_damage.h"

namespace {

using auxfixture::Balance;
using AuxLine = auxfixture::Line;
using statements::BalanceReport;
using statements::BalanceTableRow;

// One report over its own small tables: what "pz.edb" and "bb.edb" hold, the period asked for, and
// the rows expected as displayed text.
struct Case {
  const char* name;
  BalanceReport report;
  // Text as a user types it, so that "05" can be tried beside "5"; each pair must be a readable
  // period, since the test dereferences what YearMonth::Read returns.
  std::string year, month;
  std::vector<AuxLine> lines;
  std::vector<ledgers::BalanceRow> balances;  // "bb.edb"
  // Nine texts a row: account, debit, credit and balance of the debit half, an empty divider, then
  // the same four for the credit half.
  std::vector<BalanceTableRow> rows;
  // Needed where a period has a fraction: 4.6 counts as month 5, while the lines with year 2024.5
  // or month 5.5 stay out of May 2024.
  bool periodsAsDoubles = false;  // "pz.edb" declares 年 and 月 as doubles
};

// A year of lines and last year's closing rows that every report reads differently.
const std::vector<AuxLine> kYear = {
    {2024, 5, "库存现金", "库存现金", "", 100, 0, "真"},
    {2024, 5, "库存现金", "库存现金", "", 0, 30, "真"},
    {2024, 5, "应付账款", "应付账款", "", 0, 80, "假"},
    {2024, 3, "银行存款", "银行存款", "", 200, 0, "真"},
    {2024, 7, "银行存款", "银行存款", "", 0, 50, "真"},
    {2023, 5, "库存现金", "库存现金", "", 999, 0, "真"},   // another year
    {2024, 5, "", "应收账款", "甲公司", 40, 0, "真"},      // a detail line: no 总账科目
    {2024, 5, "管理费用", "管理费用", "", 10, 0, "真假"},  // neither side
};
// For a report of 2024 only the first two rows count. Each of the others fails one condition, and
// its amount would show up in the totals if that condition were dropped.
const std::vector<ledgers::BalanceRow> kLastYear = {
    Balance(2023, 12, "库存现金", "", 1000, 400, "真"),
    Balance(2023, 12, "短期借款", "", 0, 500, "假"),
    Balance(2023, 11, "应付账款", "", 0, 7000, "假"),   // not December
    Balance(2022, 12, "应付账款", "", 0, 7000, "假"),   // not last year
    Balance(2023, 12, "", "", 3, 0, "真"),              // no account
    Balance(2023, 12, "其他应付款", "", 0, 3, "其他"),  // neither side
};

// Accounts stand in the order their lines are first met, those known only from last December after
// them. The shorter half is filled up with empty texts and the totals come last. The debit half's
// balance is debit less credit, the credit half's the reverse: 100 and 30 give 70.00 on one side
// and -70.00 on the other. Cash up to May is 100 + 1,000 debit and 30 + 400 credit, hence
// 1,100.00, 430.00 and 670.00; July's 50 from the bank enters only the year's actual movements.
const Case kCases[] = {
    {"an empty month gives the totals row alone",
     BalanceReport::Month,
     "2024",
     "6",
     kYear,
     kLastYear,
     {{"累计：", "0.00", "0.00", "0.00", "", "累计：", "0.00", "0.00", "0.00"}}},
    {"the month: its lines only, by each line's side, month typed as 05",
     BalanceReport::Month,
     "2024",
     "05",
     kYear,
     kLastYear,
     {{"库存现金", "100.00", "30.00", "70.00", "", "应付账款", "0.00", "80.00", "80.00"},
      {"累计：", "100.00", "30.00", "70.00", "", "累计：", "0.00", "80.00", "80.00"}}},
    {"the year's actual movements include months after the month",
     BalanceReport::YearActual,
     "2024",
     "3",
     kYear,
     kLastYear,
     {{"库存现金", "100.00", "30.00", "70.00", "", "应付账款", "0.00", "80.00", "80.00"},
      {"银行存款", "200.00", "50.00", "150.00", "", "", "", "", ""},
      {"累计：", "300.00", "80.00", "220.00", "", "累计：", "0.00", "80.00", "80.00"}}},
    {"cumulative: months up to M plus last December, carried-only accounts after",
     BalanceReport::Cumulative,
     "2024",
     "5",
     kYear,
     kLastYear,
     {{"库存现金", "1,100.00", "430.00", "670.00", "", "应付账款", "0.00", "80.00", "80.00"},
      {"银行存款", "200.00", "0.00", "200.00", "", "短期借款", "0.00", "500.00", "500.00"},
      {"累计：", "1,300.00", "430.00", "870.00", "", "累计：", "0.00", "580.00", "580.00"}}},
    {"cumulative in January: last year's closing totals",
     BalanceReport::Cumulative,
     "2024",
     "1",
     kYear,
     kLastYear,
     {{"库存现金", "1,000.00", "400.00", "600.00", "", "短期借款", "0.00", "500.00", "500.00"},
      {"累计：", "1,000.00", "400.00", "600.00", "", "累计：", "0.00", "500.00", "500.00"}}},
    {"one account on both sides shows in both halves, the credit side turning the sign",
     BalanceReport::Month,
     "2024",
     "5",
     {{2024, 5, "其他应收款", "", "", 100, 0, "真"},
      {2024, 5, "其他应收款", "", "", 0, 30, "真"},
      {2024, 5, "其他应收款", "", "", 100, 0, "假"},
      {2024, 5, "其他应收款", "", "", 0, 30, "假"}},
     {},
     {{"其他应收款", "100.00", "30.00", "70.00", "", "其他应收款", "100.00", "30.00", "-70.00"},
      {"累计：", "100.00", "30.00", "70.00", "", "累计：", "100.00", "30.00", "-70.00"}}},
    {"three debit-side accounts and one credit-side account",
     BalanceReport::Month,
     "2024",
     "5",
     {{2024, 5, "库存现金", "", "", 1, 0, "真"},
      {2024, 5, "银行存款", "", "", 2, 0, "真"},
      {2024, 5, "实收资本", "", "", 0, 6, "假"},
      {2024, 5, "原材料", "", "", 3, 0, "真"}},
     {},
     {{"库存现金", "1.00", "0.00", "1.00", "", "实收资本", "0.00", "6.00", "6.00"},
      {"银行存款", "2.00", "0.00", "2.00", "", "", "", "", ""},
      {"原材料", "3.00", "0.00", "3.00", "", "", "", "", ""},
      {"累计：", "6.00", "0.00", "6.00", "", "累计：", "0.00", "6.00", "6.00"}}},
    {"a hostile table's years and months count as their nearest whole numbers",
     BalanceReport::Month,
     "2024",
     "5",
     {{2024.0000002, 5, "库存现金", "", "", 100, 0, "真"},
      {2023.9999998, 5.0000003, "库存现金", "", "", 0, 30, "真"},
      {2024, 4.6, "应付账款", "", "", 0, 80, "假"},
      {2024.5, 5, "银行存款", "", "", 999, 0, "真"},
      {2024, 5.5, "银行存款", "", "", 999, 0, "真"}},
     {},
     {{"库存现金", "100.00", "30.00", "70.00", "", "应付账款", "0.00", "80.00", "80.00"},
      {"累计：", "100.00", "30.00", "70.00", "", "累计：", "0.00", "80.00", "80.00"}},
     true},
    {"amounts add exactly",
     BalanceReport::Month,
     "2024",
     "5",
     {{2024, 5, "库存现金", "", "", 0.1, 0, "真"}, {2024, 5, "库存现金", "", "", 0.2, 0.05, "真"}},
     {},
     {{"库存现金", "0.30", "0.05", "0.25", "", "", "", "", ""},
      {"累计：", "0.30", "0.05", "0.25", "", "累计：", "0.00", "0.00", "0.00"}}},
};

// Compares the displayed rows, so the order of accounts, the padding of the shorter half and the
// number format are checked along with the sums.
TEST(BalanceReports, RowsOfEachReport) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new unit for each case, so no lines or balances carry over from the one before.
    auxfixture::Unit unit;
    // Comes before the lines are added, so that the columns can take fractional years and months.
    if (c.periodsAsDoubles) unit.DeclareLinePeriodsAsDoubles();
    unit.AddLines(c.lines);
    unit.AddBalances("bb.edb", c.balances);
    statements::TwoSidedBalance balance;
    std::string error;
    ASSERT_TRUE(statements::ComputeBalanceReport(unit.Books(), c.report, *core::YearMonth::Read(c.year, c.month),
                                                 &balance, &error))
        << error;
    EXPECT_EQ(statements::BalanceTableRows(balance), c.rows);
  }
}

// The same tables through two reports, to show that last December's row enters one and not the
// other.
TEST(BalanceReports, CarriedDecemberRowPlusThisYearsLine) {
  auxfixture::Unit unit;
  unit.AddBalances("bb.edb", {Balance(2023, 12, "应收账款", "", 1000, 400, "真")});
  unit.AddLines({{2024, 2, "应收账款", "应收账款", "", 50, 0, "真"}});
  statements::TwoSidedBalance cumulative, actual;
  ASSERT_TRUE(statements::ComputeBalanceReport(unit.Books(), BalanceReport::Cumulative, *core::YearMonth::Of(2024, 12),
                                               &cumulative, nullptr));
  // Must hold before rows[0] is read; it also shows that the carried row and the new line are
  // joined into one account.
  ASSERT_EQ(cumulative.debitSide.rows.size(), 1u);
  // Debit 1000 carried + 50 of February = 1050, credit 400 carried alone, balance 650. February
  // counts because the cumulative report of December takes every month up to it.
  EXPECT_EQ(cumulative.debitSide.rows[0].debit, core::Money::Yuan(1050));
  EXPECT_EQ(cumulative.debitSide.rows[0].credit, core::Money::Yuan(400));
  EXPECT_EQ(cumulative.debitSide.rows[0].balance, core::Money::Yuan(650));
  // The year's actual movements leave last year's totals out.
  ASSERT_TRUE(statements::ComputeBalanceReport(unit.Books(), BalanceReport::YearActual, *core::YearMonth::Of(2024, 12),
                                               &actual, nullptr));
  ASSERT_EQ(actual.debitSide.rows.size(), 1u);
  // February's 50 alone; with the carried row it would be 650 again.
  EXPECT_EQ(actual.debitSide.rows[0].balance, core::Money::Yuan(50));
}

// Builds balanced books, checks them at two months, then adds a line with no counterpart.
TEST(BalanceReports, BalancedWhenTheTwoHalvesBalancesAgree) {
  auxfixture::Unit unit;
  unit.AddBalances(
      "bb.edb", {Balance(2023, 12, "银行存款", "", 5000, 0, "真"), Balance(2023, 12, "实收资本", "", 0, 5000, "假")});
  // January moves 300 between two debit-side accounts, which leaves that half's total as it was;
  // February raises both halves by 120.5.
  unit.AddLines({{2024, 1, "库存现金", "", "", 300, 0, "真"},
                 {2024, 1, "银行存款", "", "", 0, 300, "真"},
                 {2024, 2, "管理费用", "", "", 120.5, 0, "真"},
                 {2024, 2, "应付账款", "", "", 0, 120.5, "假"}});
  statements::TwoSidedBalance balance;
  ASSERT_TRUE(statements::ComputeBalanceReport(unit.Books(), BalanceReport::Cumulative, *core::YearMonth::Of(2024, 2),
                                               &balance, nullptr));
  EXPECT_TRUE(balance.Balanced());
  // Bank 5000 - 300 = 4700, cash 300 and expenses 120.50 make 5120.50, that is 512050 cents; the
  // credit half has 5000 + 120.50.
  EXPECT_EQ(balance.debitSide.balance, core::Money::Cents(512050));
  // Leaving out one side's line unbalances it.
  ASSERT_TRUE(statements::ComputeBalanceReport(unit.Books(), BalanceReport::Cumulative, *core::YearMonth::Of(2024, 1),
                                               &balance, nullptr));
  EXPECT_TRUE(balance.Balanced());
  // One yuan of expense with no credit against it: the halves now stand at 5001 and 5000.
  unit.AddLines({{2024, 1, "管理费用", "", "", 1, 0, "真"}});
  ASSERT_TRUE(statements::ComputeBalanceReport(unit.Books(), BalanceReport::Cumulative, *core::YearMonth::Of(2024, 1),
                                               &balance, nullptr));
  EXPECT_FALSE(balance.Balanced());
}

// A wrong password stands for every table that will not open: the report must fail and name the
// file, not return an empty table that looks like a month without vouchers.
TEST(BalanceReports, ATableThatCannotBeOpenedIsReported) {
  auxfixture::Unit unit;
  const core::UnitBooks context = unit.Books("wrong password");
  statements::TwoSidedBalance balance;
  std::string error;
  EXPECT_FALSE(
      statements::ComputeBalanceReport(context, BalanceReport::Month, *core::YearMonth::Of(2024, 5), &balance, &error));
  // Looks only for the file's name, so the rest of the message may change freely.
  EXPECT_NE(error.find("pz.edb"), std::string::npos) << error;
}

// A damaged block of the voucher lines fails each report instead of leaving its
// lines out of the totals.
TEST(BalanceReports, ADamagedBlockOfTheLinesIsReported) {
  auxfixture::Unit unit;
  std::vector<AuxLine> lines;
  // Every line is a valid one of the month asked for, so each one left out would make the total
  // too small without any other sign.
  for (int i = 0; i < 600; ++i) lines.push_back({2024, 5, "库存现金", "", "", 1, 0, "真"});
  unit.AddLines(lines);
  // Closes the open tables before the file is changed underneath them, so that the reports read
  // the damaged blocks from the file again.
  platform::TableCloseAll();
  testsupport::DamageRecordBlocks(unit.Path("pz.edb"));
  // The three reports choose their lines differently, so each has to be shown to pass the read
  // error on.
  for (const BalanceReport report : {BalanceReport::Month, BalanceReport::YearActual, BalanceReport::Cumulative}) {
    statements::TwoSidedBalance balance;
    std::string error;
    EXPECT_FALSE(
        statements::ComputeBalanceReport(unit.Books(), report, *core::YearMonth::Of(2024, 5), &balance, &error));
    EXPECT_NE(error.find("pz.edb"), std::string::npos) << error;
  }
}

TEST(BalanceReports, SumsBeyondTheRangeOfAmountsAreRefused) {
  auxfixture::Unit unit;
  // The two debits fall on one account and add up to 1.8e15. The sum has to fail the report, as a
  // wrapped or cut-off total would look like an ordinary figure.
  unit.AddLines({{2024, 5, "库存现金", "", "", 9e14, 0, "真"}, {2024, 5, "库存现金", "", "", 9e14, 0, "真"}});
  statements::TwoSidedBalance balance;
  std::string error;
  EXPECT_FALSE(statements::ComputeBalanceReport(unit.Books(), BalanceReport::Month, *core::YearMonth::Of(2024, 5),
                                                &balance, &error));
  // Asks only that some reason is given, whatever its wording.
  EXPECT_FALSE(error.empty());
}

// The month appears in a title just as it was typed: "05" keeps its zero and "3" gets none. The
// titles are therefore made from the texts and not from a parsed period.
TEST(BalanceReports, Titles) {
  const struct {
    BalanceReport report;
    const char* year;
    const char* month;
    const char* title;
  } cases[] = {
      {BalanceReport::Month, "2024", "05", "2024年05月当月实际发生余额表(不含上年结转)"},
      {BalanceReport::YearActual, "2024", "3", "2024年3月本年实际发生平衡表"},
      {BalanceReport::Cumulative, "2024", "12", "2024年12月本年累计试算平衡表"},
  };
  for (const auto& c : cases) EXPECT_EQ(statements::BalanceReportTitle(c.report, c.year, c.month), c.title);
  // The headings have the same nine places as a row of figures, with the fifth empty as the
  // divider between the halves, so headings and figures line up column by column.
  const BalanceTableRow titles = statements::BalanceTableTitles();
  EXPECT_EQ(titles, (BalanceTableRow{"资产科目", "借方金额", "贷方金额", "余额", "", "负债权益科目", "借方金额",
                                     "贷方金额", "余额"}));
}

}  // namespace
