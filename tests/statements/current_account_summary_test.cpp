// The current-account summaries over a small unit: which lines and carried
// rows make each detail account's balance, the order of the rows, the 合计
// row, the continuous run's blocks, and the account lists.
#include "statements/current_account_summary.h"

#include <gtest/gtest.h>

#include "auxiliary_fixture.h"
#include "platform/table/table.h"
#include "statements/auxiliary_accounts.h"
#include "support/table_damage.h"

namespace {

using auxfixture::Balance;
using statements::SummaryGridRow;

class CurrentAccountSummary : public ::testing::Test {
 protected:
  void SetUp() override {
    unit.AddLines({
        {2024, 5, "", "应收账款", "甲公司", 100, 0, "真"},
        {2024, 3, "", "应收账款", "乙公司", 0, 40, "真"},     // an earlier month counts
        {2024, 6, "", "应收账款", "甲公司", 500, 0, "真"},    // a later month does not
        {2024, 5, "应收账款", "应收账款", "", 100, 0, "真"},  // no detail account
        {2023, 5, "", "应收账款", "甲公司", 7, 0, "真"},      // another year
        {2024, 5, "", "应付账款", "A公司", 0, 60, "假"},
        {2024, 5, "", "其他应收款", "甲", 100, 0, "真"},
        {2024, 5, "", "其他应收款", "乙", 0, 100, "真"},
        {2024, 4, "", "预付账款", "X公司", 0, 50, "假"},  // first row of its group: credit side
    });
    unit.AddBalances(
        "mxbb.edb",
        {
            Balance(2023, 12, "应收账款", "丙公司", 30, 0, "真"), Balance(2023, 12, "应收账款", "乙公司", 100, 0, "真"),
            Balance(2023, 11, "应收账款", "甲公司", 999, 0, "真"),  // not December
            Balance(2023, 12, "应付账款", "A公司", 0, 40, "假"), Balance(2023, 12, "应付账款", "B公司", 0, 0, "假"),
            Balance(2023, 12, "预付账款", "X公司", 20, 0, "真"),
            Balance(2023, 12, "预付账款", "Y公司", 5, 0, "其他"),  // neither side
        });
  }

  std::vector<SummaryGridRow> Run(const std::vector<std::string>& accounts, const std::string& month = "5") {
    std::vector<statements::CurrentAccountBlock> blocks;
    std::string error;
    EXPECT_TRUE(statements::ComputeCurrentAccountBlocks(unit.Books(), accounts, *core::YearMonth::Read("2024", month),
                                                        &blocks, &error))
        << error;
    EXPECT_EQ(blocks.size(), accounts.size());
    std::vector<SummaryGridRow> rows;
    for (const auto& block : blocks)
      for (const SummaryGridRow& row : statements::CurrentAccountGridRows(block)) rows.push_back(row);
    return rows;
  }

  auxfixture::Unit unit;
};

}  // namespace

namespace statements {
void PrintTo(const SummaryGridRow& r, std::ostream* os) {
  *os << r.cells[0] << "|" << r.cells[1] << "|" << r.cells[2] << (r.total ? " (total)" : "");
}
}  // namespace statements

namespace {

TEST_F(CurrentAccountSummary, OneAccountsBlocks) {
  const struct {
    const char* name;
    std::string account, month;
    std::vector<SummaryGridRow> rows;
  } cases[] = {
      {"lines of months 1 to M plus last December, carried-only details last",
       "应收账款",
       "5",
       {{{"应收账款", "甲公司", "100.00"}},
        {{"应收账款", "乙公司", "60.00"}},
        {{"应收账款", "丙公司", "30.00"}},
        {{"", "合计", "190.00"}, true}}},
      {"credit-side details, a zero balance listed",
       "应付账款",
       "5",
       {{{"应付账款", "A公司", "100.00"}}, {{"应付账款", "B公司", "0.00"}}, {{"", "合计", "100.00"}, true}}},
      {"balances adding up to zero: no 合计 row",
       "其他应收款",
       "5",
       {{{"其他应收款", "甲", "100.00"}}, {{"其他应收款", "乙", "-100.00"}}}},
      {"the side of a detail follows its first row, a line before the December row",
       "预付账款",
       "5",
       {{{"预付账款", "X公司", "30.00"}}, {{"", "合计", "30.00"}, true}}},
      {"before its first line the December row decides",
       "预付账款",
       "3",
       {{{"预付账款", "X公司", "20.00"}}, {{"", "合计", "20.00"}, true}}},
      {"an account with no lines and no carried rows", "短期借款", "5", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run({c.account}, c.month), c.rows);
  }
}

TEST_F(CurrentAccountSummary, ContinuousRunGivesBlocksInListOrder) {
  const std::vector<SummaryGridRow> rows = Run({"其他应收款", "应付账款", "短期借款", "应收账款"});
  const std::vector<SummaryGridRow> expected = {
      {{"其他应收款", "甲", "100.00"}},  {{"其他应收款", "乙", "-100.00"}}, {{"应付账款", "A公司", "100.00"}},
      {{"应付账款", "B公司", "0.00"}},   {{"", "合计", "100.00"}, true},    {{"应收账款", "甲公司", "100.00"}},
      {{"应收账款", "乙公司", "60.00"}}, {{"应收账款", "丙公司", "30.00"}}, {{"", "合计", "190.00"}, true},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(Run({}).empty());
}

TEST(CurrentAccountChecks, MessagesAndTitles) {
  EXPECT_EQ(statements::CheckCurrentAccountRequest("", "5", "应收账款"), "请填写会计时间");
  EXPECT_EQ(statements::CheckCurrentAccountRequest("2024", "", "应收账款"), "请填写会计时间");
  EXPECT_EQ(statements::CheckCurrentAccountRequest("2024", "5", ""), "请选择会计科目");
  EXPECT_EQ(statements::CheckCurrentAccountRequest("2024", "5", "应收账款"), "");
  EXPECT_EQ(statements::CurrentAccountTitle("2024", "05", "应收账款"), "2024年05月应收账款明细报表");
  EXPECT_EQ(statements::ContinuousSummaryTitle("2024", "5"), "2024年5月往来综合明细表");
}

TEST(AuxiliaryAccounts, ListedOnceEachInAscendingOrder) {
  auxfixture::Unit unit;
  unit.AddDetailAccounts(
      {{"应收账款", "甲"}, {"应付账款", "A"}, {"应收账款", "乙"}, {"应收账款", "丙"}, {"应付账款", "B"}, {"", "无主"}});
  std::vector<std::string> accounts;
  ASSERT_TRUE(statements::ReadCurrentAccounts(unit.Books(), &accounts, nullptr));
  EXPECT_EQ(accounts, (std::vector<std::string>{"应付账款", "应收账款"}));
  // Sorted as the table layer sorts texts: by their GBK bytes (pinyin order
  // for common characters), ASCII first.
  EXPECT_EQ(statements::SortedDistinctAccounts({"银行存款", "其他应收款", "Z", "应付账款", "其他应收款", "A"}),
            (std::vector<std::string>{"A", "Z", "其他应收款", "银行存款", "应付账款"}));
}

// The reports show money as the other windows do, exactly from the cents: the
// largest amount a table keeps is not rounded up the way its double would be.
TEST(AuxiliaryAccounts, AmountsShowTwoDecimalsWithThousandsSeparators) {
  using core::Money;
  const struct {
    Money amount;
    const char* shown;
  } cases[] = {
      {Money::Cents(2415050), "24,150.50"},
      {Money::Yuan(-1000), "-1,000.00"},
      {Money{}, "0.00"},
      {Money::Cents(-5), "-0.05"},
      {Money::FromUnits(-40), "0.00"},     // below half a fen: no "-0.00"
      {Money::FromUnits(99995), "10.00"},  // a half fen goes away from zero
      {Money::FromUnits(-1234567891250), "-123,456,789.13"},
      {Money::Yuan(999999), "999,999.00"},
      {core::kLargestStoredAmount, "9,999,999,999,999.99"},
      {-core::kLargestStoredAmount, "-9,999,999,999,999.99"},
      {Money::Invalid(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(statements::AuxiliaryAmountText(c.amount), c.shown) << c.shown;
}

// A damaged block of the voucher lines fails the summary instead of leaving its lines out.
TEST(CurrentAccountSummaryRead, ADamagedBlockOfTheLinesIsReported) {
  auxfixture::Unit unit;
  unit.AddLines(std::vector<auxfixture::Line>(600, {2024, 5, "", "应收账款", "甲公司", 1, 0, "真"}));
  platform::TableCloseAll();
  testsupport::DamageRecordBlocks(unit.Path("pz.edb"));
  std::vector<statements::CurrentAccountBlock> blocks;
  std::string error;
  EXPECT_FALSE(statements::ComputeCurrentAccountBlocks(unit.Books(), {"应收账款"}, *core::YearMonth::Of(2024, 5),
                                                       &blocks, &error));
  EXPECT_NE(error.find("pz.edb"), std::string::npos) << error;
}

TEST(AuxiliaryAccounts, PickAndGiveBack) {
  std::vector<std::string> all{"应付账款", "应收账款", "预付账款"}, picked;
  int current = 0;
  EXPECT_FALSE(statements::MoveListItem(all, picked, -1, &current));
  EXPECT_FALSE(statements::MoveListItem(all, picked, 3, &current));
  ASSERT_TRUE(statements::MoveListItem(all, picked, 2, &current));  // the last item: the new last is current
  EXPECT_EQ(current, 1);
  ASSERT_TRUE(statements::MoveListItem(all, picked, 0, &current));
  EXPECT_EQ(current, 0);
  ASSERT_TRUE(statements::MoveListItem(all, picked, 0, &current));
  EXPECT_EQ(current, -1);
  EXPECT_TRUE(all.empty());
  EXPECT_EQ(picked, (std::vector<std::string>{"预付账款", "应付账款", "应收账款"}));
  // Given back to the end of the list, not to its sorted place.
  ASSERT_TRUE(statements::MoveListItem(picked, all, 1, &current));
  ASSERT_TRUE(statements::MoveListItem(picked, all, 0, &current));
  EXPECT_EQ(all, (std::vector<std::string>{"应付账款", "预付账款"}));
}

}  // namespace
