#pragma once
// The text of a statement cell: plain text, or a formula of one of four kinds,
// "1|" fixed text, "2|" account terms, "3|" a row calculation, "4|" a column
// calculation, the content after the two-byte prefix. Rows and cells of the
// content are joined by "#" and "*".
#include <optional>
#include <string>
#include <vector>

namespace statements {

enum class CellKind { Plain, FixedText, Accounts, RowCalculation, ColumnCalculation };

struct StatementCell {
  CellKind kind = CellKind::Plain;
  std::string content;  // the whole text for plain cells
};

StatementCell ReadStatementCell(const std::string& text);

// Kind 2: one term, its six cells in order.
struct AccountTerm {
  std::string account;    // 一级科目: compared with 总账科目
  std::string detail;     // 明细科目; empty: the whole account
  std::string sign;       // "+", "-", "×" (U+00D7) or "/"
  std::string period;     // "本月合计", "本年累计" or "上年结转"
  std::string side;       // "借方", "贷方" or "余额"
  std::string direction;  // "1": balance is debit − credit; anything else credit − debit
};

// The terms of a kind-2 content; none when its first term has other than six
// cells (later terms are cut or padded to the first one's count).
std::optional<std::vector<AccountTerm>> ParseAccountTerms(const std::string& content);

// Kind 3: for rows first..last except the left-out ones, cell (row, result) =
// cell (row, left) sign cell (row, right).
struct RowCalculation {
  double first = 0, last = 0;
  std::vector<double> leftOut;
  double left = 0;
  std::string sign;
  double right = 0, result = 0;
};
RowCalculation ParseRowCalculation(const std::string& content);

// Kind 4: one term over the formula's own column.
struct ColumnTerm {
  double first = 0;
  std::string sign;
  double last = 0;
  std::vector<double> leftOut;
};
std::vector<ColumnTerm> ParseColumnTerms(const std::string& content);

// A row number equal (within 1e-7) to one of the left-out rows.
bool IsLeftOut(double row, const std::vector<double>& leftOut);

}  // namespace statements
