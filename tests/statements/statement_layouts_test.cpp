// The four shipped statements: their sources read, every account they name is
// one of the shipped chart's with its direction flag, the balance sheet
// balances for balanced vouchers, and the fast evaluator agrees with the
// literal one on them.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "accounts/default_chart.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_file.h"
#include "platform/text/gbk.h"
#include "platform/text/number_text.h"
#include "statement_fixture.h"
#include "statements/statement_formula.h"
#include "statements/statement_layout_source.h"
#include "statements/statement_passes.h"
#include "statements/statement_table.h"

namespace {

using statementfixture::Line;

// The order counts: the names read from these files are gathered in it and compared as a list with
// DefaultStatementNames().
const char* const kSources[] = {"balance_sheet", "cash_flow_statement", "income_statement", "profit_distribution"};

// Reads from the resources folder of the source tree, not from a unit's folder, so the tests judge
// the statement sources as they are kept there.
std::string ReadSourceFile(const std::string& relative) {
  std::string text;
  platform::ReadFileBytes(std::string(TAVRIN_SOURCE_DIR) + "/resources/" + relative, text);
  return text;
}

// Looks up every account term of every statement cell in tables built from the chart: direction
// flags by account, and pairs of account and detail name.
TEST(StatementLayouts, TheSourcesAreTheFourStatementsOverTheShippedChart) {
  testsupport::ScopedProgramFolder folder;
  std::string gbk;
  // The chart is kept as UTF-8 and is handed to ReadDefaultChart as a GBK file, so it is converted
  // first. Everything below rests on this chart, hence the ASSERT.
  ASSERT_TRUE(platform::Utf8ToGbk(ReadSourceFile("program/cspz.ini"), gbk));
  platform::WriteFileBytes(folder / "cspz.ini", gbk);
  const accounts::DefaultChart chart = accounts::ReadDefaultChart(folder / "cspz.ini");
  std::map<std::string, std::string> flags;
  // A formula term carries its direction as "1" or "2", the chart as a word: "真" becomes "1",
  // everything else "2".
  for (const accounts::DefaultAccount& a : chart.accounts) flags[a.name] = a.direction == "真" ? "1" : "2";
  // Kept as pairs, so a detail name that exists only under another account does not pass.
  std::set<std::pair<std::string, std::string>> details;
  for (const accounts::DefaultDetail& d : chart.details) details.insert({d.account, d.name});

  std::vector<std::string> names;
  for (const char* source : kSources) {
    statements::StatementLayout layout;
    std::string error;
    ASSERT_TRUE(statements::ReadStatementLayoutSource(ReadSourceFile(std::string("statements/") + source + ".txt"),
                                                      layout, &error))
        << source << ": " << error;
    names.push_back(layout.name);
    const platform::grid::GridModel& grid = layout.grid;
    EXPECT_EQ(grid.fixedRows(), 1);
    // Row 0 is the fixed heading row; column 0 of the others holds the row's own number, so row 7
    // must read "7" or the formulas would address the wrong row.
    for (int r = 1; r < grid.rowCount(); ++r) {
      EXPECT_EQ(grid.text(r, 0), std::to_string(r)) << source;  // the row numbers the formulas address
      for (int c = 1; c < grid.columnCount(); ++c) {
        const statements::StatementCell cell = statements::ReadStatementCell(grid.text(r, c));
        // Only cells of this kind hold account terms to be parsed.
        if (cell.kind != statements::CellKind::Accounts) continue;
        const auto terms = statements::ParseAccountTerms(cell.content);
        ASSERT_TRUE(terms) << source << " " << r << "," << c;
        for (const statements::AccountTerm& t : *terms) {
          // Must stop the test here: flags[...] below would insert an unknown account with an
          // empty flag, and the size of the map is counted again at the end.
          ASSERT_TRUE(flags.count(t.account)) << source << ": " << t.account;
          EXPECT_EQ(t.direction, flags[t.account]) << source << ": " << t.account;
          // An empty detail means the term takes the account as a whole, so there is no detail
          // name to look up.
          if (!t.detail.empty()) {
            EXPECT_TRUE(details.count({t.account, t.detail})) << t.detail;
          }
        }
      }
    }
  }
  EXPECT_EQ(names, statements::DefaultStatementNames());

  // Every account of the chart is on the balance sheet exactly once per column.
  statements::StatementLayout sheet;
  // Needs no error text, as the loop above has already read the same source with an ASSERT.
  statements::ReadStatementLayoutSource(ReadSourceFile("statements/balance_sheet.txt"), sheet, nullptr);
  // The sheet has two halves four columns apart: 3 is taken together with 7, the figures of the
  // period's end, and 4 with 8, those of the year's start.
  for (int c : {3, 4}) {
    // A multiset keeps repeats, so an account named in two rows counts 2 and fails.
    std::multiset<std::string> named;
    for (int r = 1; r < sheet.grid.rowCount(); ++r)
      for (int side : {0, 4})
        if (const auto terms =
                statements::ParseAccountTerms(statements::ReadStatementCell(sheet.grid.text(r, c + side)).content))
          for (const auto& t : *terms) named.insert(t.account);
    for (const auto& [name, flag] : flags) EXPECT_EQ(named.count(name), 1u) << name;
    // With each chart account found once, an equal total proves that no name from outside the
    // chart is there.
    EXPECT_EQ(named.size(), flags.size());
  }
}

TEST(StatementLayouts, SourceErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"row\ta\n", "no name"},
      {"name\tx\n", "no rows"},
      {"name\tx\nrow\ta\nwidths\t10\t-1\n", "line 3: width \"-1\""},
      {"name\tx\nrow\ta\nmerge\t0\t0\t5\t5\n", "line 3: merge outside the grid"},
      {"name\tx\nrow\ta\nbold\n", "line 3: bold needs 1 numbers"},
      {"name\tx\nfont\ta\n", "line 2: unknown word \"font\""},
  };
  for (const Case& c : cases) {
    statements::StatementLayout layout;
    std::string error;
    EXPECT_FALSE(statements::ReadStatementLayoutSource(c.text, layout, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// A year of random balanced vouchers over every account of the chart, with
// detail lines under 应交税费, after last December's balanced rows.
class ShippedStatementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unit.InstallShippedLayouts();
    std::string gbk;
    platform::Utf8ToGbk(ReadSourceFile("program/cspz.ini"), gbk);
    platform::WriteFileBytes(unit.folder / "cspz.ini", gbk);
    for (const accounts::DefaultAccount& a : accounts::ReadDefaultChart(unit.folder / "cspz.ini").accounts)
      chart.push_back(a);
    // The fixed seed gives the same vouchers on every run, so a failing month can be reproduced.
    std::mt19937 random(7);
    // Whole cents from 0.01 to 50,000.00, never zero.
    auto amount = [&] { return static_cast<double>(1 + random() % 5000000) / 100.0; };
    auto account = [&]() -> const accounts::DefaultAccount& { return chart[random() % chart.size()]; };
    // Last December: balanced cumulative totals per account.
    std::map<std::string, std::pair<double, double>> december;
    // Each round adds one amount to the debit of one account and to the credit of another, or of
    // the same one, so the totals of both sides stay equal whatever is drawn.
    for (int i = 0; i < 60; ++i) {
      const double a = amount();
      december[account().name].first += a;
      december[account().name].second += a;
    }
    std::vector<ledgers::BalanceRow> rows;
    for (const auto& [name, dc] : december)
      rows.push_back(statementfixture::Row(2023, 12, name, "", dc.first, dc.second));
    unit.AddBalances("bb.edb", rows);
    for (int number = 1; number <= 400; ++number) {
      // Spreads the vouchers over all months: number 11 falls in month 12, number 12 in month 1,
      // which gives every month 33 or 34 of them.
      const int month = 1 + number % 12;
      const double a = amount(), b = amount();
      const accounts::DefaultAccount& debit = account();
      const accounts::DefaultAccount& credit1 = account();
      const accounts::DefaultAccount& credit2 = account();
      std::vector<Line> voucher = {{2024, month, number, debit.name, debit.name, "", a + b, 0},
                                   {2024, month, number, credit1.name, credit1.name, "", 0, a},
                                   {2024, month, number, credit2.name, credit2.name, "", 0, b}};
      // The detail line repeats the debit of its account line, and the bank's credit offsets that
      // amount once. An evaluator that counted both lines would put the balance sheet out by a.
      if (number % 10 == 0) {  // an account line with its detail lines (总账科目 empty)
        voucher.push_back({2024, month, number, "应交税费", "应交税费", "", a, 0, "假"});
        voucher.push_back({2024, month, number, "", "应交税费", "应交增值税", a, 0, "假"});
        voucher.push_back({2024, month, number, "银行存款", "银行存款", "", 0, a});
      }
      lines.insert(lines.end(), voucher.begin(), voucher.end());
    }
    unit.AddLines("pz.edb", lines);
  }

  // Computes a statement straight from the vouchers. A failure is recorded with EXPECT, since
  // ASSERT cannot be used in a function that returns a value, and the caller goes on with the grid
  // as it is.
  platform::grid::GridModel Load(const std::string& name, int month) {
    platform::grid::GridModel grid;
    std::string error;
    EXPECT_TRUE(statements::LoadStatement(
        grid, unit.Books(), {name, {2024, static_cast<double>(month)}, statements::StatementSource::Vouchers}, &error))
        << error;
    return grid;
  }

  // Puts an expected amount through the statements' own cell formatting, so that it can be
  // compared with a grid cell as text.
  static std::string Amount(double v) { return statements::StatementCellText(platform::ToText(v)); }

  statementfixture::Unit unit;
  std::vector<accounts::DefaultAccount> chart;
  // Kept after being written to "pz.edb", so that a test can add up its expected figures from the
  // same lines.
  std::vector<Line> lines;
};

TEST_F(ShippedStatementsTest, TheBalanceSheetBalancesEveryMonth) {
  for (int month = 1; month <= 12; ++month) {
    const platform::grid::GridModel sheet = Load("资产负债表", month);
    // The captions are checked first, so that a shifted layout is not mistaken for a wrong total.
    ASSERT_EQ(sheet.text(28, 1), "资产总计");
    ASSERT_EQ(sheet.text(28, 5), "负债和所有者权益总计");
    // Two empty cells would also be equal, so a total must be there before the halves are
    // compared.
    EXPECT_FALSE(sheet.text(28, 3).empty());
    EXPECT_EQ(sheet.text(28, 3), sheet.text(28, 7)) << "month " << month;
    EXPECT_EQ(sheet.text(28, 4), sheet.text(28, 8)) << "month " << month;
  }
}

TEST_F(ShippedStatementsTest, TheIncomeStatementMatchesTheLedgers) {
  core::Money revenue, cost, yearRevenue;
  for (const Line& l : lines) {
    if (l.year != 2024) continue;
    const bool sales = l.account == "主营业务收入" || l.account == "其他业务收入";
    // Comes before the month filter because the year's figure takes January to June, while the
    // others take June alone.
    if (sales && l.month <= 6) yearRevenue += core::Money::FromDouble(l.credit);
    if (l.month != 6) continue;
    // The random vouchers post to either side of an account; revenue takes its credits only and
    // cost its debits only.
    if (sales) revenue += core::Money::FromDouble(l.credit);
    if (l.account == "主营业务成本" || l.account == "其他业务成本") cost += core::Money::FromDouble(l.debit);
  }
  const platform::grid::GridModel income = Load("利润表", 6);
  EXPECT_EQ(income.text(1, 1), "一、营业收入");
  // Column 4 is the month's figure, column 3 the year's up to that month.
  EXPECT_EQ(income.text(1, 4), Amount(revenue.ToDouble()));
  EXPECT_EQ(income.text(2, 4), Amount(cost.ToDouble()));
  EXPECT_EQ(income.text(1, 3), Amount(yearRevenue.ToDouble()));
}

// Two layouts reach the same cash by different ways, one by movements and one by balances. Month
// 12 is taken so that the whole year lies between opening and closing cash.
TEST_F(ShippedStatementsTest, TheCashFlowStatementReconcilesTheCashAccounts) {
  const platform::grid::GridModel cash = Load("现金流量表", 12);
  const platform::grid::GridModel sheet = Load("资产负债表", 12);
  EXPECT_EQ(cash.text(25, 1), "五、期末现金余额");
  EXPECT_EQ(cash.text(25, 3), sheet.text(2, 3));  // 货币资金 at the year's end
  EXPECT_EQ(cash.text(24, 3), sheet.text(2, 4));  // and at its start
}

TEST_F(ShippedStatementsTest, TheFastEvaluatorAgreesWithTheLiteralOne) {
  for (const std::string& name : statements::DefaultStatementNames())
    for (int month : {1, 7, 12}) {
      const platform::grid::GridModel grid = Load(name, month);
      platform::grid::GridModel layout;
      // Loads the stored layout with its formulas still in the cells; the literal evaluator starts
      // from these, as the grid above already holds results.
      platform::grid::LoadGridFile(layout, unit.folder / ("grf/" + name + ".egd"));
      // Compares every cell of the grid, captions included, not just the totals.
      EXPECT_EQ(statementfixture::CellTexts(grid),
                statementfixture::LiteralStatement(
                    statementfixture::CellTexts(layout), statementfixture::ReadLines(unit, "pz.edb"),
                    statementfixture::ReadBalances(unit, "bb.edb"), statementfixture::ReadBalances(unit, "mxbb.edb"),
                    {2024, static_cast<double>(month)}))
          << name << " " << month;
    }
}

}  // namespace
