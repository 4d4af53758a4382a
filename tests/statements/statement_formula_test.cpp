// The statement cell texts, the arithmetic of their formulas and the format
// of computed cells.
#include "statements/statement_formula.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/text/number_text.h"
#include "statements/statement_arithmetic.h"
#include "statements/statement_passes.h"

namespace {

using statements::CellKind;
using statements::JoinBySign;
using statements::Products;

// Zero and empty texts show as blank. Grouping and two decimals start at 1000; smaller and
// negative values keep their text, so -5000 gets no comma.
TEST(StatementCellText, FormatsComputedValues) {
  struct Case {
    const char* computed;
    const char* shown;
  } cases[] = {
      {"0", ""},
      {"", ""},
      {"999", "999"},
      {"999.01", "999.01"},
      {"1000", "1,000.00"},
      {"1234.5", "1,234.50"},
      {"1234567.891", "1,234,567.89"},
      {"-5000", "-5000"},
      {"-0.5", "-0.5"},
      {"0.30000000000000004", "0.30000000000000004"},
  };
  for (const Case& c : cases) EXPECT_EQ(statements::StatementCellText(c.computed), c.shown) << c.computed;
}

// Failure has two forms: a known sign with an impossible result gives 0, while an unknown sign
// gives no value, which lets callers skip the term.
TEST(StatementArithmetic, JoinsBySign) {
  struct Case {
    double running;
    const char* sign;
    double value;
    Products products;
    std::optional<double> result;
  } cases[] = {
      {0.1, "+", 0.2, Products::AsComputed, 0.3},  // added as decimals
      {1, "-", 0.9, Products::AsComputed, 0.1},
      {1.15, "×", 2.04, Products::RoundedToCents, 2.35},  // 2.346 to cents
      {1.15, "×", 2.04, Products::AsComputed, 1.15 * 2.04},
      {1, "/", 3, Products::RoundedToCents, 0.33},
      {2, "/", 0, Products::RoundedToCents, 0},         // division by zero: 0
      {0, "×", 5, Products::AsComputed, 0},             // a first term with × gives 0
      {1e308, "×", 10, Products::AsComputed, 0},        // not finite: 0
      {3, "x", 2, Products::AsComputed, std::nullopt},  // the letter x is no sign
      {3, "", 2, Products::AsComputed, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> got = JoinBySign(c.running, c.sign, c.value, c.products);
    // Fatal, because both optionals are dereferenced below and must agree on holding a value.
    ASSERT_EQ(got.has_value(), c.result.has_value()) << c.running << c.sign << c.value;
    if (got) {
      // Compared as texts, the form in which computed cells are stored, so 0.1 + 0.2 has to print
      // like 0.3.
      EXPECT_EQ(platform::ToText(*got), platform::ToText(*c.result)) << c.running << c.sign << c.value;
    }
  }
}

// Known kinds lose their two-byte prefix; every other text is kept whole, including the unknown
// "5|". Trailing blanks in the content survive, since they can be a cell of the formula.
TEST(StatementFormula, ReadsTheKindFromTheFirstTwoBytes) {
  struct Case {
    const char* text;
    CellKind kind;
    const char* content;
  } cases[] = {
      {"1|资产", CellKind::FixedText, "资产"},
      {"1资产", CellKind::Plain, "1资产"},  // no "|": shown whole
      {"2|a**+*本月合计*借方* ", CellKind::Accounts, "a**+*本月合计*借方* "},
      {"3|1*2**1*+*2*3", CellKind::RowCalculation, "1*2**1*+*2*3"},
      {"4|1*+*3* ", CellKind::ColumnCalculation, "1*+*3* "},
      {"5|x", CellKind::Plain, "5|x"},
      {"2", CellKind::Plain, "2"},
      {"", CellKind::Plain, ""},
  };
  for (const Case& c : cases) {
    const statements::StatementCell cell = statements::ReadStatementCell(c.text);
    EXPECT_EQ(cell.kind, c.kind) << c.text;
    EXPECT_EQ(cell.content, c.content) << c.text;
  }
}

// Terms are separated by "#" and their cells by "*": account, detail, sign, period, side,
// direction. The doubled "**" in the first term is an empty detail.
TEST(StatementFormula, AccountTermsTakeTheirCellCountFromTheFirstTerm) {
  const auto terms = statements::ParseAccountTerms("银行存款**+*本年累计*余额*1#库存现金*零用金*-*上年结转*借方* ");
  ASSERT_TRUE(terms);
  // Fatal, since the checks below index both terms.
  ASSERT_EQ(terms->size(), 2u);
  EXPECT_EQ((*terms)[0].account, "银行存款");
  EXPECT_EQ((*terms)[0].detail, "");
  EXPECT_EQ((*terms)[0].direction, "1");
  EXPECT_EQ((*terms)[1].detail, "零用金");
  EXPECT_EQ((*terms)[1].sign, "-");
  EXPECT_EQ((*terms)[1].direction, " ");  // the stored blank: credit minus debit
  // A later term of five cells is padded; a first one of five makes the formula empty.
  EXPECT_TRUE(statements::ParseAccountTerms("a**+*本月合计*借方*1#b**+*本月合计"));
  EXPECT_FALSE(statements::ParseAccountTerms("a**+*本月合计*借方#b**+*本月合计*借方*1"));
  EXPECT_FALSE(statements::ParseAccountTerms(""));
}

// The row formula reads first row, last row, rows left out, left column, sign, right column,
// result column; the eighth cell, "extra", is ignored.
TEST(StatementFormula, RowAndColumnCalculations) {
  const statements::RowCalculation row = statements::ParseRowCalculation("5*9*7*2*-*3*4*extra");
  EXPECT_EQ(row.first, 5);
  EXPECT_EQ(row.last, 9);
  EXPECT_EQ(row.leftOut, (std::vector<double>{7}));
  EXPECT_EQ(row.sign, "-");
  EXPECT_EQ(row.result, 4);
  const statements::RowCalculation shortRow = statements::ParseRowCalculation("5*9");
  // Cells missing from a short formula read as no left-out rows and as column 0.
  EXPECT_TRUE(shortRow.leftOut.empty());
  EXPECT_EQ(shortRow.result, 0);

  // Column terms order their cells differently: first row, sign, last row, then the left-out rows
  // separated by "/".
  const auto terms = statements::ParseColumnTerms("5*+*9*7/9#12*-*12* ");
  ASSERT_EQ(terms.size(), 2u);
  EXPECT_EQ(terms[0].leftOut, (std::vector<double>{7, 9}));
  EXPECT_TRUE(terms[1].leftOut.empty());  // the stored blank names no row
  // Row numbers match within a small tolerance, so a value 1e-8 away from 9 still counts as row 9.
  EXPECT_TRUE(statements::IsLeftOut(9.00000001, terms[0].leftOut));
  EXPECT_FALSE(statements::IsLeftOut(8, terms[0].leftOut));
}

}  // namespace
