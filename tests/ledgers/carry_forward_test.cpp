// The year-end carry-forward over a small unit: which lines and December rows
// count, which rows are replaced, repeatability, and failure keeping the tables.
#include "ledgers/carry_forward.h"

#include <gtest/gtest.h>

#include "ledger_fixture.h"
#include "platform/fs/file_ops.h"

namespace {

using ledgerfixture::Line;
using ledgerfixture::Row;
using ledgers::BalanceRow;
using Rows = std::vector<BalanceRow>;

// GoogleTest builds a new fixture for each test, so no test sees another's tables. Within one test
// the unit stays the same between calls of Run, which the test of repeated runs depends on.
class CarryForward : public ::testing::Test {
 protected:
  ledgers::CarryForwardResult Run(int year, int month) {
    return ledgers::CarryForwardBalances(unit.Books(), year, month);
  }
  ledgerfixture::Unit unit;
};

// 现金 shows which rows count: 500 from last December and 40 from February give 460, while the
// November row, the row of December 2024 and the stored balance of 1 add nothing. A line with an
// empty 总账科目 goes to the detail table alone, so 应收账款 is 100 among the accounts, not 200.
TEST_F(CarryForward, AddsTheLinesOfMonthsOneToMToLastDecember) {
  unit.AddBalances("bb.edb", {Row(2025, 12, "现金", "", 500, 0, "真", 1), Row(2025, 12, "实收资本", "", 0, 900, "假"),
                              Row(2025, 11, "现金", "", 7, 7, "真"), Row(2024, 12, "现金", "", 9, 9, "真")});
  unit.AddBalances("mxbb.edb", {Row(2025, 12, "应收账款", "甲", 80, 0, "真")});
  unit.AddLines({
      // an account line and its detail line (empty 总账科目, the account in 核算科目)
      {2026, 1, 3, 1, "应收账款", "应收账款", "", 100, 0, "真"},
      {2026, 1, 3, 1, "", "应收账款", "甲", 100, 0, "真"},
      {2026, 2, 5, 2, "现金", "现金", "", 0, 40, "真"},
      {2026, 4, 1, 3, "现金", "现金", "", 1000, 0, "真"},  // after month 3: ignored
      {2025, 2, 1, 1, "现金", "现金", "", 1000, 0, "真"},  // another year: ignored
      // a line with both accounts named counts once on each side
      {2026, 3, 9, 4, "应付账款", "应付账款", "乙", 0, 60, "假"},
  });
  const ledgers::CarryForwardResult result = Run(2026, 3);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.message, "结转完成");
  // Accounts found in the lines come first, in the order of the lines; 实收资本, known only from its
  // December row, follows them.
  const Rows month3Accounts{Row(2026, 3, "应收账款", "", 100, 0, "真", 100),
                            Row(2026, 3, "现金", "", 500, 40, "真", 460), Row(2026, 3, "应付账款", "", 0, 60, "假", 60),
                            Row(2026, 3, "实收资本", "", 0, 900, "假", 900)};
  Rows accounts = unit.Balances("bb.edb");
  // The four rows added above stay in front and the new month goes after them. Comparing
  // everything from the fifth row on also catches a surplus row.
  EXPECT_EQ(Rows(accounts.begin() + 4, accounts.end()), month3Accounts);
  // The detail's December 80 and its January line of 100 make 180. The line naming both 应付账款 and 乙
  // brings its 60 here as well as to the account table.
  EXPECT_EQ(unit.Balances("mxbb.edb"),
            (Rows{Row(2025, 12, "应收账款", "甲", 80, 0, "真"), Row(2026, 3, "应收账款", "甲", 180, 0, "真", 180),
                  Row(2026, 3, "应付账款", "乙", 0, 60, "假", 60)}));
}

// The February row of the same year is neither changed nor used as a start: 现金 gets 10 from its
// line, not 11. 旧科目 has no line and no December row behind it, so its March row disappears.
TEST_F(CarryForward, ReplacesOnlyTheMonthItRunsForAndRepeatsIdentically) {
  unit.AddBalances("bb.edb", {Row(2026, 2, "现金", "", 1, 1, "真"), Row(2026, 3, "旧科目", "", 5, 0, "真")});
  unit.AddLines({{2026, 1, 1, 1, "现金", "现金", "", 10, 0, "真"}});
  ASSERT_TRUE(Run(2026, 3).ok);
  const Rows once = unit.Balances("bb.edb");
  EXPECT_EQ(once, (Rows{Row(2026, 2, "现金", "", 1, 1, "真"), Row(2026, 3, "现金", "", 10, 0, "真", 10)}));
  // If the second run added to the March rows instead of replacing them, 现金 would show 20 or
  // appear twice.
  ASSERT_TRUE(Run(2026, 3).ok);
  EXPECT_EQ(unit.Balances("bb.edb"), once);
}

// 往来 is 假 in December but 真 in its first line, and the line wins: 30 - 100 = -70, where 假 would
// have given 70. 存货 has no line and so keeps December's 真.
TEST_F(CarryForward, TheDirectionComesFromTheFirstLineElseFromTheDecemberRow) {
  unit.AddBalances("bb.edb", {Row(2025, 12, "往来", "", 0, 100, "假"), Row(2025, 12, "存货", "", 50, 0, "真")});
  unit.AddLines({{2026, 1, 1, 1, "往来", "往来", "", 30, 0, "真"}});
  ASSERT_TRUE(Run(2026, 1).ok);
  const Rows rows = unit.Balances("bb.edb");
  EXPECT_EQ(Rows(rows.begin() + 2, rows.end()),
            (Rows{Row(2026, 1, "往来", "", 30, 100, "真", -70), Row(2026, 1, "存货", "", 50, 0, "真", 50)}));
}

TEST_F(CarryForward, AFailedWriteIsReportedAndKeepsBothTables) {
  // A detail balance table whose 明细科目 is too narrow for the detail name.
  platform::TableCreate(unit.Path("mxbb.edb"),
                        {{"年", platform::FieldType::Integer},
                         {"月", platform::FieldType::Integer},
                         {"总账科目", platform::FieldType::Text, 18},
                         {"明细科目", platform::FieldType::Text, 2},
                         {"借方金额", platform::FieldType::Double},
                         {"贷方金额", platform::FieldType::Double},
                         {"余额", platform::FieldType::Double},
                         {"方向", platform::FieldType::Text, 4}},
                        ledgerfixture::kPassword);
  // This row is for the very month being run, so a successful run would replace its debit of 1
  // with 10. Finding the 1 afterwards proves that the account table was kept too.
  unit.AddBalances("bb.edb", {Row(2026, 1, "现金", "", 1, 0, "真")});
  // The first line alone could be stored; the second has a detail name of seven characters for a
  // column of width 2, so the failure comes from the detail table.
  unit.AddLines(
      {{2026, 1, 1, 1, "现金", "现金", "", 10, 0, "真"}, {2026, 1, 1, 1, "", "现金", "很长的明细科目", 10, 0, "真"}});
  const ledgers::CarryForwardResult result = Run(2026, 1);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message, "结转完成");
  EXPECT_EQ(unit.Balances("bb.edb"), Rows{Row(2026, 1, "现金", "", 1, 0, "真")});
  EXPECT_TRUE(unit.Balances("mxbb.edb").empty());
}

TEST_F(CarryForward, RefusesAMonthOutsideOneToTwelveAndAMissingTable) {
  EXPECT_FALSE(Run(2026, 0).ok);
  EXPECT_FALSE(Run(2026, 13).ok);
  ASSERT_TRUE(platform::DeleteFileAt(unit.Path("bb.edb")));
  // The period is a valid one here, so the refusal can only be due to the deleted table, and the
  // message has to name it.
  ledgers::CarryForwardResult missing = ledgers::CarryForwardBalances(unit.Books(), 2026, 1);
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.message.find("bb.edb"), std::string::npos) << missing.message;
}

}  // namespace
