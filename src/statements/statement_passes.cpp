/*
 * Computes the cells of a loaded statement grid where they stand, so the order of the work decides
 * what each formula sees. Run sorts the cells below row 0 and right of column 0 by kind, fills in
 * fixed texts and account values, and queues the calculations. The row calculations then read and
 * write the grid, and the column calculations add up what those left there. The passes share the
 * grid's texts and the computed_ marks, which Write sets and the last pass uses to pick the cells
 * to format.
 */
#include "statements/statement_passes.h"

#include <cmath>
#include <vector>

#include "core/money.h"
#include "platform/report/number_format.h"
#include "platform/text/number_text.h"
#include "statements/statement_arithmetic.h"
#include "statements/statement_formula.h"

namespace statements {

namespace {

constexpr double kPassTolerance = 1e-7;

// Numbers arrive as doubles, so a tiny error is forgiven: 3.00000004 counts as 3, while 2.5 names
// no row or column.
bool IsWhole(double number) { return std::fabs(number - std::round(number)) <= kPassTolerance; }

// A row or column number read from a formula as a grid index; -1 (no cell)
// when it is not a whole number or lies before the grid.
int Index(double number) {
  // The upper limit keeps the cast to int in range.
  if (!IsWhole(number) || number < -kPassTolerance || number > 1e9) return -1;
  return static_cast<int>(std::round(number));
}

// The rows first, first + 1, ..., last that exist in the grid (none when last
// is below first or first is not a whole number); rows outside the grid hold
// no cells to read or write.
template <typename Visit>
void ForEachRow(double first, double last, int rowCount, Visit visit) {
  // With first 3 and last 5.5 in a grid of five rows, the range is cut at index 4 and rows 3 and 4
  // are visited.
  if (!IsWhole(first) || last < first) return;
  const double from = std::max(0.0, std::round(first));
  const double to = std::min(std::floor(last + kPassTolerance), static_cast<double>(rowCount - 1));
  for (double r = from; r <= to; ++r) visit(static_cast<int>(r));
}

struct QueuedColumn {
  int row, column;
  std::string content;
};

class StatementPasses {
 public:
  // The marks are sized once here, so the grid must keep its row and column counts until Run ends.
  explicit StatementPasses(platform::grid::GridModel& grid)
      : grid_(grid), computed_(static_cast<std::size_t>(grid.rowCount() * grid.columnCount()), false) {}

  void Run(const std::function<std::string(const std::string&)>& accountFormula) {
    std::vector<std::string> rowCalculations;
    std::vector<QueuedColumn> columnCalculations;
    ForEachCell([&](int r, int c) {
      const StatementCell cell = ReadStatementCell(grid_.text(r, c));
      switch (cell.kind) {
        case CellKind::Plain: return;  // shown as it is
        case CellKind::FixedText: grid_.setText(r, c, cell.content); return;
        // Returns early because Write has just filled the cell, and the clearing below would wipe
        // it.
        case CellKind::Accounts: Write(r, c, accountFormula(cell.content)); return;
        case CellKind::RowCalculation: rowCalculations.push_back(cell.content); break;
        case CellKind::ColumnCalculation: columnCalculations.push_back({r, c, cell.content}); break;
      }
      grid_.setText(r, c, "");
    });
    for (const std::string& content : rowCalculations) RunRowCalculation(ParseRowCalculation(content));
    for (const QueuedColumn& q : columnCalculations) RunColumnCalculation(q);
    ForEachCell([&](int r, int c) {
      if (computed_[Slot(r, c)]) grid_.setText(r, c, StatementCellText(grid_.text(r, c)));
    });
  }

 private:
  template <typename Visit>
  void ForEachCell(Visit visit) {
    for (int r = 1; r < grid_.rowCount(); ++r)
      for (int c = 1; c < grid_.columnCount(); ++c) visit(r, c);
  }

  std::size_t Slot(int r, int c) const { return static_cast<std::size_t>(r * grid_.columnCount() + c); }

  void Write(int r, int c, const std::string& text) {
    if (!grid_.isValid(r, c)) return;
    grid_.setText(r, c, text);
    computed_[Slot(r, c)] = true;
  }

  double Number(int r, int c) const { return platform::ToNumber(grid_.text(r, c)); }

  void RunRowCalculation(const RowCalculation& calc) {
    const int left = Index(calc.left), right = Index(calc.right), result = Index(calc.result);
    ForEachRow(calc.first, calc.last, grid_.rowCount(), [&](int r) {
      if (IsLeftOut(r, calc.leftOut)) return;
      const std::optional<double> value =
          JoinBySign(Number(r, left), calc.sign, Number(r, right), Products::RoundedToCents);
      // Without a value the result cell stays as it was.
      if (value) Write(r, result, platform::ToText(*value));
    });
  }

  void RunColumnCalculation(const QueuedColumn& q) {
    core::Money total;
    for (const ColumnTerm& term : ParseColumnTerms(q.content)) {
      double sum = 0;
      ForEachRow(term.first, term.last, grid_.rowCount(), [&](int r) {
        if (IsLeftOut(r, term.leftOut)) return;
        // Each term starts again from 0, and a row that yields no value leaves the sum so far
        // unchanged.
        sum = JoinBySign(sum, term.sign, Number(r, q.column), Products::RoundedToCents).value_or(sum);
      });
      total += core::Money::FromDouble(sum);
    }
    // An invalid total is written as zero, so the cell still counts as computed.
    Write(q.row, q.column, platform::ToText(total.IsValid() ? total.ToDouble() : 0.0));
  }

  platform::grid::GridModel& grid_;
  std::vector<bool> computed_;
};

}  // namespace

// Only large positive values are reformatted. The limit carries the pass tolerance, so
// 999.00000001 keeps its text, and so does a negative value of any size.
std::string StatementCellText(const std::string& computed) {
  if (computed == "0") return {};
  const double value = platform::ToNumber(computed);
  if (value > 999 + kPassTolerance) return platform::report::FormatNumber(value, "#,##0.00");
  return computed;
}

void ComputeStatementGrid(platform::grid::GridModel& grid,
                          const std::function<std::string(const std::string& content)>& accountFormula) {
  StatementPasses(grid).Run(accountFormula);
}

}  // namespace statements
