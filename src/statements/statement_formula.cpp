/*
 * Splits cell texts into typed formulas and computes nothing itself. ReadStatementCell strips the
 * prefix and names the kind, and the content it returns is what the parser for that kind expects.
 */
#include "statements/statement_formula.h"

#include <cmath>

#include "core/text_table.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace statements {

namespace {

constexpr double kTolerance = 1e-7;

// "7/9" gives rows 7 and 9; blank pieces (an empty list, the blank the
// designer adds after an empty last cell) name no row.
std::vector<double> RowList(const std::string& text) {
  std::vector<double> rows;
  for (const std::string& piece : platform::SplitText(text, "/"))
    if (!platform::Trim(piece).empty()) rows.push_back(platform::ToNumber(piece));
  return rows;
}

}  // namespace

StatementCell ReadStatementCell(const std::string& text) {
  // The length test comes first so that text[1] exists. "2|" alone is an account formula with
  // empty content, while "5|x" stays plain and keeps its prefix.
  if (text.size() >= 2 && text[1] == '|') {
    switch (text[0]) {
      case '1': return {CellKind::FixedText, text.substr(2)};
      case '2': return {CellKind::Accounts, text.substr(2)};
      case '3': return {CellKind::RowCalculation, text.substr(2)};
      case '4': return {CellKind::ColumnCalculation, text.substr(2)};
      default: break;
    }
  }
  return {CellKind::Plain, text};
}

std::optional<std::vector<AccountTerm>> ParseAccountTerms(const std::string& content) {
  const core::TextTable table = core::SplitTo2D(content, "#", "*");
  // Later rows take the first row's width, so this one test keeps c[0] to c[5] in range for each
  // term below.
  if (table.front().size() != 6) return std::nullopt;
  std::vector<AccountTerm> terms;
  terms.reserve(table.size());
  for (const std::vector<std::string>& c : table) terms.push_back({c[0], c[1], c[2], c[3], c[4], c[5]});
  return terms;
}

// "2*5*3*1*+*2*4" means: for rows 2 to 5 without row 3, column 4 is column 1 plus column 2.
RowCalculation ParseRowCalculation(const std::string& content) {
  std::vector<std::string> c = platform::SplitText(content, "*");
  c.resize(7);  // extra cells dropped, missing ones empty
  RowCalculation calc;
  calc.first = platform::ToNumber(c[0]);
  calc.last = platform::ToNumber(c[1]);
  calc.leftOut = RowList(c[2]);
  calc.left = platform::ToNumber(c[3]);
  calc.sign = c[4];
  calc.right = platform::ToNumber(c[5]);
  calc.result = platform::ToNumber(c[6]);
  return calc;
}

std::vector<ColumnTerm> ParseColumnTerms(const std::string& content) {
  std::vector<ColumnTerm> terms;
  // "1*+*5*3/4" gives first 1, sign "+", last 5 and the left-out rows 3 and 4.
  for (const std::vector<std::string>& c : core::SplitTo2D(content, "#", "*", 0, 3))
    terms.push_back({platform::ToNumber(c[0]), c[1], platform::ToNumber(c[2]), RowList(c[3])});
  return terms;
}

bool IsLeftOut(double row, const std::vector<double>& leftOut) {
  for (double r : leftOut)
    if (std::fabs(row - r) <= kTolerance) return true;
  return false;
}

}  // namespace statements
