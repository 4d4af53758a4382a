// Computing a statement: the account terms by period, side and direction over
// a small unit, the order of the passes, and the fast evaluator against the
// literal one on generated units and layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_file.h"
#include "platform/table/table.h"
#include "statement_fixture.h"
#include "statements/statement_loading.h"
#include "statements/statement_passes.h"

namespace {

using statementfixture::Line;
using statementfixture::Row;
using Cells = std::vector<std::vector<std::string>>;

class AccountTermTest : public ::testing::Test {
 protected:
  // Year 2024, month 5. Last December: 库存现金 twice (the first row counts for
  // 本年累计, both for 上年结转), 应交税费/应交增值税 once.
  void SetUp() override {
    unit.AddLines("pz.edb", {{2024, 5, 1, "库存现金", "库存现金", "", 100, 0},
                             {2024, 5, 1, "库存现金", "库存现金", "", 0, 30},
                             {2024, 4, 2, "库存现金", "库存现金", "", 50, 0},
                             {2024, 6, 3, "库存现金", "库存现金", "", 1000, 0},  // after the month
                             {2023, 5, 4, "库存现金", "库存现金", "", 7, 0},     // another year
                             {2024, 5, 5, "应交税费", "应交税费", "", 0, 80, "假"},
                             {2024, 5, 5, "", "应交税费", "应交增值税", 0, 60, "假"},
                             {2024, 5, 5, "", "应交税费", "应交所得税", 0, 20, "假"},
                             {2024, 3, 6, "", "应交税费", "应交增值税", 5, 0, "假"}});
    unit.AddBalances("bb.edb", {Row(2023, 12, "库存现金", "", 500, 200), Row(2023, 12, "库存现金", "", 40, 0),
                                Row(2023, 11, "库存现金", "", 9999, 0), Row(2023, 12, "应交税费", "", 0, 300, "假")});
    unit.AddBalances("mxbb.edb", {Row(2023, 12, "应交税费", "应交增值税", 10, 250, "假")});
  }

  // The value a one-cell statement shows for the formula.
  std::string Shown(const std::string& formula,
                    statements::StatementSource source = statements::StatementSource::Vouchers,
                    statements::StatementPeriod period = {2024, 5}) {
    platform::grid::GridModel layout;
    layout.setRowCount(2);
    layout.setColumnCount(2);
    layout.setText(1, 1, formula);
    platform::CreateFolder(unit.folder / "grf");
    platform::grid::SaveGridFile(layout, unit.folder / "grf/t.egd");
    platform::grid::GridModel grid;
    std::string error;
    EXPECT_TRUE(statements::LoadStatement(grid, unit.Books(), {"t", period, source}, &error)) << error;
    return grid.text(1, 1);
  }

  statementfixture::Unit unit;
};

TEST_F(AccountTermTest, PeriodsSidesAndDirections) {
  struct Case {
    const char* formula;
    const char* shown;
  } cases[] = {
      {"2|库存现金**+*本月合计*借方*1", "100"},
      {"2|库存现金**+*本月合计*贷方*1", "30"},
      {"2|库存现金**+*本月合计*余额*1", "70"},
      {"2|库存现金**+*本月合计*余额*2", "-70"},
      {"2|库存现金**+*本月合计*余额* ", "-70"},  // any flag but "1": credit minus debit
      // This year to May plus the first of last December's rows only.
      {"2|库存现金**+*本年累计*借方*1", "650"},
      {"2|库存现金**+*本年累计*贷方*1", "230"},
      {"2|库存现金**+*本年累计*余额*1", "420"},
      // All of last December's rows.
      {"2|库存现金**+*上年结转*借方*1", "540"},
      {"2|库存现金**+*上年结转*余额*1", "340"},
      // A year-to-date figure: 本年累计 less 上年结转 (one December row: this year's).
      {"2|应交税费**+*本年累计*贷方*2#应交税费**-*上年结转*贷方*2", "80"},
      // The account without a detail sums its own lines (总账科目), not its detail lines.
      {"2|应交税费**+*本月合计*贷方*2", "80"},
      // Detail terms: 核算科目 + 明细科目, and "mxbb.edb".
      {"2|应交税费*应交增值税*+*本月合计*贷方*2", "60"},
      {"2|应交税费*应交增值税*+*本年累计*余额*2", "295"},  // 250 - 10 + 60 - 5
      {"2|应交税费*应交增值税*+*上年结转*余额*2", "240"},
      // Unknown period or side: 0, shown empty; with × the running result becomes 0.
      {"2|库存现金**+*本季合计*借方*1", ""},
      {"2|库存现金**+*本月合计*发生额*1", ""},
      {"2|库存现金**×*本月合计*借方*1#库存现金**+*本月合计*贷方*1", "30"},
      {"2|库存现金**+*本月合计*借方*1#库存现金**×*本月合计*本季*1", ""},
      // Signs: "+", "+", "-"; a first "-" negates; an unknown sign is left out.
      {"2|库存现金**+*本月合计*借方*1#库存现金**+*本月合计*贷方*1#库存现金**-*本月合计*借方*1", "30"},
      {"2|库存现金**-*本月合计*借方*1", "-100"},
      {"2|库存现金**x*本月合计*借方*1#库存现金**+*本月合计*贷方*1", "30"},
      {"2|库存现金**+*本月合计*借方*1#库存现金**/*本月合计*贷方*1", "3.3333333333333335"},
      {"2|库存现金**+*本月合计*借方*1#库存现金**/*上年结转*本季*1", ""},  // division by zero: 0
      // Malformed: five cells in the first term.
      {"2|库存现金**+*本月合计*借方", ""},
      {"2|没有的科目**+*本年累计*借方*1", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.formula), c.shown) << c.formula;
}

TEST_F(AccountTermTest, SourcesAndPeriodBoxes) {
  unit.AddLines("zzk.edb", {{2024, 5, 1, "库存现金", "", "", 11, 0}});
  EXPECT_EQ(Shown("2|库存现金**+*本月合计*借方*1", statements::StatementSource::Summaries), "11");
  // The summaries carry no detail accounts: a detail term sees only mxbb.
  EXPECT_EQ(Shown("2|应交税费*应交增值税*+*本年累计*余额*2", statements::StatementSource::Summaries), "240");
  // Boxes that hold no number: no record matches.
  EXPECT_EQ(Shown("2|库存现金**+*本年累计*借方*1", statements::StatementSource::Vouchers, {0, 0}), "");
  // December: the whole year; a year without last December's rows.
  EXPECT_EQ(Shown("2|库存现金**+*本年累计*借方*1", statements::StatementSource::Vouchers, {2024, 12}), "1,650.00");
  EXPECT_EQ(Shown("2|库存现金**+*本年累计*借方*1", statements::StatementSource::Vouchers, {2023, 12}), "7");
}

TEST_F(AccountTermTest, TablesNotThereReadAsEmptyAndADamagedLayoutIsSaid) {
  std::filesystem::remove(unit.Path("zzk.edb"));
  EXPECT_EQ(Shown("2|库存现金**+*上年结转*借方*1", statements::StatementSource::Summaries), "540");
  platform::grid::GridModel grid;
  std::string error;
  EXPECT_TRUE(statements::LoadStatement(grid, unit.Books(), {"没有的报表", {2024, 5}, {}}, &error));
  EXPECT_EQ(grid.rowCount(), 1);
  EXPECT_EQ(grid.columnCount(), 2);
  EXPECT_TRUE(statements::LoadStatement(grid, unit.Books(), {"../pz", {2024, 5}, {}}, &error));
  EXPECT_EQ(grid.rowCount(), 1);

  std::string text = platform::grid::GridFileText(grid);
  text[text.size() / 2] ^= 1;
  ASSERT_TRUE(platform::WriteFileBytes(unit.folder / "grf/坏.egd", text));
  EXPECT_FALSE(statements::LoadStatement(grid, unit.Books(), {"坏", {2024, 5}, {}}, &error));
  EXPECT_NE(error.find("坏.egd"), std::string::npos);
  EXPECT_EQ(grid.rowCount(), 1);
}

// The passes over a grid of texts, without account formulas.
Cells Passes(const Cells& texts) {
  platform::grid::GridModel grid;
  grid.setRowCount(static_cast<int>(texts.size()));
  grid.setColumnCount(static_cast<int>(texts[0].size()));
  for (std::size_t r = 0; r < texts.size(); ++r)
    for (std::size_t c = 0; c < texts[r].size(); ++c) grid.setText(r, c, texts[r][c]);
  statements::ComputeStatementGrid(grid, [](const std::string&) { return "5"; });
  return statementfixture::CellTexts(grid);
}

TEST(StatementPasses, OrderAndEdges) {
  // Column 3 = column 1 × column 2 on rows 1-4 except 3; row 5 sums column 3
  // (seeing the row results); row 6 sums row 5 (an earlier column result).
  const Cells shown = Passes({{"", "a", "b", "c", "d"},
                              {"", "1.15", "2.04", "", "3|1*4*3*1*×*2*3"},
                              {"", "1000", "1", "", "1|固定"},
                              {"", "7", "7", "x", "2024年5月"},
                              {"", "0.1", "0.2", "", "0"},
                              {"", "", "", "4|1*+*4* ", "2|x"},
                              {"", "", "", "4|5*+*5* #1*-*1* ", "3|9*1**1*+*2*3"}});
  EXPECT_EQ(shown[1][3], "2.35");      // 2.346 to cents
  EXPECT_EQ(shown[2][3], "1,000.00");  // a computed cell above 999
  EXPECT_EQ(shown[3][3], "x");         // left out
  EXPECT_EQ(shown[4][3], "0.02");
  EXPECT_EQ(shown[5][3], "1,002.37");
  EXPECT_EQ(shown[6][3], "1,000.02");  // 1002.37 - 2.35
  EXPECT_EQ(shown[1][4], "");          // a queued formula's own cell
  EXPECT_EQ(shown[2][4], "固定");
  EXPECT_EQ(shown[3][4], "2024年5月");  // plain texts are never formatted
  EXPECT_EQ(shown[4][4], "0");
  EXPECT_EQ(shown[2][1], "1000");
  EXPECT_EQ(shown[5][4], "5");
  EXPECT_EQ(shown[6][4], "");  // first row after the last: nothing

  // A horizontal formula reads a vertical cell before the vertical pass; a
  // vertical total over an earlier vertical result, and a later one it cannot see.
  const Cells order = Passes({{"", "a", "b", "c"},
                              {"", "4|2*+*3* ", "1", "3|1*1**1*+*2*3"},
                              {"", "10", "", "4|1*+*1* "},
                              {"", "20", "", ""},
                              {"", "4|1*+*3* ", "", "4|4*+*4* "}});
  EXPECT_EQ(order[1][1], "30");
  EXPECT_EQ(order[1][3], "1");  // the horizontal result saw an empty (0) cell
  EXPECT_EQ(order[2][3], "1");
  EXPECT_EQ(order[4][1], "60");  // row 1's total came first
  EXPECT_EQ(order[4][3], "");    // its own cell, 0 then, shown empty
}

// Generated units and layouts: the fast evaluator shows what the literal one does.
TEST(StatementOracle, TheFastEvaluatorAgreesWithTheLiteralOne) {
  const std::vector<std::string> accounts = {"库存现金", "银行存款", "应交税费", "主营业务收入"};
  const std::vector<std::string> details = {"甲", "乙"};
  const std::vector<std::string> periods = {"本月合计", "本年累计", "上年结转", "别的"};
  const std::vector<std::string> sides = {"借方", "贷方", "余额", "别的"};
  const std::vector<std::string> signs = {"+", "-", "×", "/", "x"};
  std::mt19937 random(20240513);
  auto pick = [&](const auto& list) { return list[random() % list.size()]; };
  auto amount = [&] { return static_cast<double>(random() % 200000) / 100.0; };
  for (int round = 0; round < 6; ++round) {
    statementfixture::Unit unit;
    std::vector<Line> lines;
    for (int i = 0; i < 300; ++i) {
      const std::string account = pick(accounts);
      const bool detail = random() % 3 == 0;
      lines.push_back({2023 + static_cast<int>(random() % 3), 1 + static_cast<int>(random() % 12), i,
                       detail ? "" : account, account, detail ? pick(details) : "", amount(), amount()});
    }
    unit.AddLines("pz.edb", lines);
    unit.AddLines("zzk.edb", std::vector<Line>(lines.begin(), lines.begin() + 100));
    std::vector<ledgers::BalanceRow> bb, mxbb;
    for (int i = 0; i < 12; ++i) {
      bb.push_back(Row(2023 + static_cast<int>(random() % 2), 11 + static_cast<int>(random() % 2), pick(accounts), "",
                       amount(), amount()));
      mxbb.push_back(Row(2023, 12, pick(accounts), pick(details), amount(), amount()));
    }
    unit.AddBalances("bb.edb", bb);
    unit.AddBalances("mxbb.edb", mxbb);

    platform::grid::GridModel layout;
    layout.setRowCount(12);
    layout.setColumnCount(5);
    for (int r = 1; r < 12; ++r)
      for (int c = 1; c < 5; ++c) {
        std::string text;
        const int kind = static_cast<int>(random() % 6);
        if (kind <= 2) {
          text = "2|";
          for (int t = 0, n = 1 + static_cast<int>(random() % 4); t < n; ++t)
            text += (t ? "#" : "") + pick(accounts) + "*" + (random() % 4 == 0 ? pick(details) : "") + "*" +
                    pick(signs) + "*" + pick(periods) + "*" + pick(sides) + "*" + (random() % 2 ? "1" : "2");
        } else if (kind == 3) {
          text = "3|" + std::to_string(1 + random() % 11) + "*" + std::to_string(1 + random() % 11) + "*" +
                 std::to_string(random() % 12) + "*" + std::to_string(1 + random() % 4) + "*" + pick(signs) + "*" +
                 std::to_string(1 + random() % 4) + "*" + std::to_string(1 + random() % 4);
        } else if (kind == 4) {
          text = "4|" + std::to_string(1 + random() % 11) + "*" + pick(signs) + "*" +
                 std::to_string(1 + random() % 11) + "*" + std::to_string(random() % 12) + "/" +
                 std::to_string(random() % 12);
        } else {
          text = std::to_string(random() % 3000);
        }
        layout.setText(r, c, text);
      }
    platform::CreateFolder(unit.folder / "grf");
    platform::grid::SaveGridFile(layout, unit.folder / "grf/随机.egd");
    for (const statements::StatementPeriod period :
         {statements::StatementPeriod{2024, 5}, statements::StatementPeriod{2024, 12},
          statements::StatementPeriod{2025, 1}})
      for (const auto source : {statements::StatementSource::Vouchers, statements::StatementSource::Summaries}) {
        platform::grid::GridModel grid;
        std::string error;
        ASSERT_TRUE(statements::LoadStatement(grid, unit.Books(), {"随机", period, source}, &error)) << error;
        const std::string file = source == statements::StatementSource::Vouchers ? "pz.edb" : "zzk.edb";
        const Cells expected = statementfixture::LiteralStatement(
            statementfixture::CellTexts(layout), statementfixture::ReadLines(unit, file),
            statementfixture::ReadBalances(unit, "bb.edb"), statementfixture::ReadBalances(unit, "mxbb.edb"), period);
        EXPECT_EQ(statementfixture::CellTexts(grid), expected) << "round " << round << " month " << period.month;
      }
  }
}

}  // namespace
