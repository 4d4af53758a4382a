// The one-pass consolidation and carry-forward against their literal,
// group-at-a-time forms on generated units: identical rows.
#include <gtest/gtest.h>

#include <random>

#include "ledger_fixture.h"
#include "ledgers/balance_consolidation.h"
#include "ledgers/carry_forward.h"
#include "platform/fs/file_io.h"

namespace {

using ledgerfixture::Line;
using ledgerfixture::Row;
using ledgers::BalanceRow;

// Draws test data from a seeded engine, so a seed named in a failure message repeats its data in
// the same build. Function arguments are evaluated in an unspecified order, so another compiler
// may draw other rows for that seed; both forms under comparison still get the same ones.
struct Generator {
  explicit Generator(unsigned seed) : random(seed) {}
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    // `items` must not be empty: size() - 1 would wrap around and the index would run past the
    // end.
    return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
  }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
  // One amount in four is zero; the others are whole cents from 0.01 to 10000.00.
  double Amount() { return Between(0, 3) == 0 ? 0 : Between(1, 1000000) / 100.0; }
  // Returns by value, because Pick gives a reference into a list that is gone once this statement
  // ends.
  std::string Direction() { return Pick(std::vector<std::string>{"真", "真", "假", "假", "", "x"}); }

  std::mt19937 random;
  // "abc" and "ABC" differ in case only, so both forms must agree on whether they are one account.
  const std::vector<std::string> accounts{"现金", "银行存款", "应收账款", "应付账款", "abc", "ABC", "实收资本"};
  const std::vector<std::string> details{"甲", "乙", "丙", ""};
};

TEST(LiteralOracle, ConsolidationGivesTheSameRows) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    Generator g(seed);
    for (bool byDetail : {false, true}) {
      ledgerfixture::Unit unit;
      const std::string file = byDetail ? "mxbb.edb" : "bb.edb";
      std::vector<BalanceRow> rows;
      // The count may be 0, which covers an empty table.
      for (int i = g.Between(0, 40); i > 0; --i)
        rows.push_back(Row(g.Between(2024, 2026), g.Between(1, 12), g.Pick(g.accounts),
                           byDetail ? g.Pick(g.details) : "", g.Amount(), g.Amount(), g.Direction(), g.Amount()));
      unit.AddBalances(file, rows);
      // The literal form rewrites the file in place, while the one-pass form below works on the
      // rows still in memory, so both start from the same input.
      ledgerfixture::LiteralConsolidate(unit.Path(file), unit.folder.path(), byDetail, 2026, 7);
      EXPECT_FALSE(platform::FileExists(unit.folder / "lsjg.edb"));
      const auto key = byDetail ? ledgers::BalanceKey::AccountAndDetail : ledgers::BalanceKey::Account;
      EXPECT_EQ(ledgers::ConsolidateBalances(rows, key, 2026, 7), unit.Balances(file)) << "seed " << seed;
    }
  }
}

TEST(LiteralOracle, CarryForwardGivesTheSameTables) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    Generator g(seed);
    std::vector<Line> lines;
    for (int i = g.Between(0, 60); i > 0; --i) {
      const std::string account = g.Pick(g.accounts);
      const int kind = g.Between(0, 2);  // account line, detail line, both named
      // Kind 0 leaves the detail empty, kind 1 leaves the first account name empty, and kind 2
      // fills both, though the detail picked may itself be "".
      lines.push_back({g.Between(2025, 2026), g.Between(1, 12), g.Between(1, 28), i, kind == 1 ? "" : account, account,
                       kind == 0 ? "" : g.Pick(g.details), g.Amount(), g.Amount(), g.Direction()});
    }
    std::vector<BalanceRow> accountRows, detailRows;
    for (int i = g.Between(0, 15); i > 0; --i) {
      // Balance months come from the same three values as the month carried forward, so earlier
      // balances often meet the run's own dates.
      accountRows.push_back(Row(g.Between(2025, 2026), g.Pick(std::vector<int>{3, 6, 12}), g.Pick(g.accounts), "",
                                g.Amount(), g.Amount(), g.Direction()));
      detailRows.push_back(Row(g.Between(2025, 2026), g.Pick(std::vector<int>{3, 6, 12}), g.Pick(g.accounts),
                               g.Pick(g.details), g.Amount(), g.Amount(), g.Direction()));
    }
    const int month = g.Pick(std::vector<int>{3, 6, 12});
    // Each form writes its results into its own books, so they need two units filled alike.
    ledgerfixture::Unit fast, literal;
    for (const ledgerfixture::Unit* unit : {&fast, &literal}) {
      unit->AddLines(lines);
      unit->AddBalances("bb.edb", accountRows);
      unit->AddBalances("mxbb.edb", detailRows);
    }
    // Without a successful run the comparison would mean nothing, so the test stops here.
    ASSERT_TRUE(ledgers::CarryForwardBalances(fast.Books(), 2026, month).ok);
    ledgerfixture::LiteralCarryForward(literal, literal.folder / "lsk", 2026, month);
    EXPECT_EQ(fast.Balances("bb.edb"), literal.Balances("bb.edb")) << "seed " << seed;
    EXPECT_EQ(fast.Balances("mxbb.edb"), literal.Balances("mxbb.edb")) << "seed " << seed;
  }
}

}  // namespace
