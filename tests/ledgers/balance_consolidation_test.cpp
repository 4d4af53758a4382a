// Consolidation: one row per account, in first-occurrence order, dated with the
// caller's period, 方向 from the first row, balance from the sums.
#include "ledgers/balance_consolidation.h"

#include <gtest/gtest.h>

#include "ledger_fixture.h"

namespace {

using ledgerfixture::Row;
using ledgers::BalanceKey;
using ledgers::BalanceRow;

// A case passes its rows and key to the consolidation and holds the complete result, so a missing,
// extra or misplaced row fails it just as a wrong amount does.
struct Case {
  const char* name;
  BalanceKey key;
  // The sequence is part of the case: the first row of a group settles its place and its 方向, so
  // reordering rows here changes what is tested.
  std::vector<BalanceRow> input;
  std::vector<BalanceRow> expected;  // dated 2026/5
};

// 方向 sets the sign of the balance: 真 gives debit minus credit, 假 credit minus debit. B, with 1
// debit, 4 credit and 假 in its first row, therefore ends at 3, although its second row says 真.
// Under BalanceKey::Account the details 甲 and 乙 fold into one row with an empty detail, 10 + 20 =
// 30.
TEST(BalanceConsolidation, FoldsRowsPerAccount) {
  const std::vector<Case> cases{
      {"three rows of one detail account from different months",
       BalanceKey::AccountAndDetail,
       {Row(2025, 12, "应收账款", "甲公司", 500, 0, "真", 500), Row(2026, 1, "应收账款", "甲公司", 100, 0, "真"),
        Row(2026, 3, "应收账款", "甲公司", 0, 40.5, "真")},
       {Row(2026, 5, "应收账款", "甲公司", 600, 40.5, "真", 559.5)}},
      {"two details of one account: two rows by detail",
       BalanceKey::AccountAndDetail,
       {Row(2026, 1, "应收账款", "甲", 10, 0, "真"), Row(2026, 1, "应收账款", "乙", 20, 0, "真")},
       {Row(2026, 5, "应收账款", "甲", 10, 0, "真", 10), Row(2026, 5, "应收账款", "乙", 20, 0, "真", 20)}},
      {"two details of one account: one row by account",
       BalanceKey::Account,
       {Row(2026, 1, "应收账款", "甲", 10, 0, "真"), Row(2026, 1, "应收账款", "乙", 20, 0, "真")},
       {Row(2026, 5, "应收账款", "", 30, 0, "真", 30)}},
      {"debit side and credit side with the same totals",
       BalanceKey::Account,
       {Row(2026, 1, "现金", "", 500, 800, "真"), Row(2026, 1, "应付账款", "", 500, 800, "假")},
       {Row(2026, 5, "现金", "", 500, 800, "真", -300), Row(2026, 5, "应付账款", "", 500, 800, "假", 300)}},
      {"a group whose first row has no direction vanishes; later directions do not save it",
       BalanceKey::Account,
       {Row(2026, 1, "其他", "", 1, 0, ""), Row(2026, 1, "现金", "", 2, 0, "真"), Row(2026, 2, "其他", "", 3, 0, "真")},
       {Row(2026, 5, "现金", "", 2, 0, "真", 2)}},
      {"first occurrence decides the order and the direction; input balances ignored",
       BalanceKey::Account,
       {Row(2026, 1, "B", "", 1, 0, "假", 999), Row(2026, 1, "A", "", 5, 0, "真", -7),
        Row(2026, 2, "B", "", 0, 4, "真", 1)},
       {Row(2026, 5, "B", "", 1, 4, "假", 3), Row(2026, 5, "A", "", 5, 0, "真", 5)}},
      {"names that differ by letter case are different accounts",
       BalanceKey::Account,
       {Row(2026, 1, "abc", "", 1, 0, "真"), Row(2026, 1, "ABC", "", 2, 0, "真")},
       {Row(2026, 5, "abc", "", 1, 0, "真", 1), Row(2026, 5, "ABC", "", 2, 0, "真", 2)}},
      {"no rows", BalanceKey::AccountAndDetail, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ledgers::ConsolidateBalances(c.input, c.key, 2026, 5), c.expected) << c.name;
}

// Each amount can be stored by itself; only the group's sum, 9e14 + 9e14 = 1.8e15, is too large.
// The refusal must therefore come from the adding up, before the old rows are given up.
TEST(BalanceConsolidation, ASumBeyondTheRangeOfAmountsIsRefusedAndTheTableKept) {
  ledgerfixture::Unit unit;
  const double huge = 9e14;
  unit.AddBalances("bb.edb", {Row(2026, 1, "现金", "", huge, 0, "真"), Row(2026, 2, "现金", "", huge, 0, "真")});
  platform::TableHandle h = platform::TableOpen(unit.Path("bb.edb"), ledgerfixture::kPassword);
  EXPECT_FALSE(ledgers::ConsolidateBalanceTable(h, BalanceKey::Account, 2026, 2));
  std::size_t kept = 0;
  // A rewrite would have left one row for 现金, so two rows show that it did not happen. This checks
  // the number of rows, not their amounts.
  EXPECT_TRUE(platform::TableCount(h, kept));
  EXPECT_EQ(kept, 2u);
  platform::TableClose(h);
}

// The only row of 应付账款 has an empty 方向, so that account drops out of the table altogether. 应收账款
// takes 真 from its December row, which makes 500 - 30 = 470.
TEST(BalanceConsolidation, RewritesATableWithOnlyItsConsolidatedRows) {
  ledgerfixture::Unit unit;
  unit.AddBalances("mxbb.edb",
                   {Row(2025, 12, "应收账款", "甲", 500, 0, "真"), Row(2026, 2, "应收账款", "甲", 0, 30, "真"),
                    Row(2026, 2, "应付账款", "乙", 0, 30, "")});
  platform::TableHandle h = platform::TableOpen(unit.Path("mxbb.edb"), ledgerfixture::kPassword);
  ASSERT_TRUE(ledgers::ConsolidateBalanceTable(h, BalanceKey::AccountAndDetail, 2026, 2));
  platform::TableClose(h);
  // Comparing the whole table, not just its last row, also shows that none of the three source
  // rows stayed behind.
  EXPECT_EQ(unit.Balances("mxbb.edb"), std::vector<BalanceRow>{Row(2026, 2, "应收账款", "甲", 500, 30, "真", 470)});
}

}  // namespace
