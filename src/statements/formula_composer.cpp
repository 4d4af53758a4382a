/*
 * Turns the editors' contents into one cell text and back, and holds the small rules the formula
 * window applies to excluded rows, direction codes and cursor moves. Reading classifies a text
 * through ReadStatementCell and then splits or keeps it, while composing a fixed text calls that
 * reader again to learn whether the bare text would survive. No state is kept between calls.
 */
#include "statements/formula_composer.h"

#include "statements/statement_formula.h"

namespace statements {

namespace {

constexpr const char* kRowSeparator = "#";
constexpr const char* kCellSeparator = "*";

int KindOf(CellKind kind) {
  switch (kind) {
    case CellKind::Accounts: return kAccountTermsKind;
    case CellKind::RowCalculation: return kRowCalculationKind;
    case CellKind::ColumnCalculation: return kColumnCalculationKind;
    default: return kFixedTextKind;
  }
}

}  // namespace

std::optional<std::string> ComposeFormula(int kind, const std::string& fixedText, const FormulaRows& rows) {
  if (kind == kFixedTextKind) {
    // Written bare only when it reads back as this very text.
    const FormulaEditorContent back = ReadFormulaForEditor(fixedText);
    // Typing "1|abc" reads back as the fixed text "abc", which differs, so it is stored as
    // "1|1|abc" and opens again as "1|abc".
    const bool bare = fixedText.empty() || (back.kind == kFixedTextKind && back.fixedText == fixedText);
    return bare ? fixedText : "1|" + fixedText;
  }
  if (kind < kAccountTermsKind || kind > kColumnCalculationKind) return std::nullopt;
  std::string text = std::to_string(kind) + "|";
  if (!rows.empty()) text += core::JoinFrom2D(rows, kRowSeparator, kCellSeparator);
  return text;
}

FormulaEditorContent ReadFormulaForEditor(const std::string& cellText) {
  FormulaEditorContent content;
  if (cellText.empty()) return content;
  const StatementCell cell = ReadStatementCell(cellText);
  content.kind = KindOf(cell.kind);
  if (cell.kind == CellKind::FixedText) {
    // This case must come before the test for a further "|", because a fixed text may hold one.
    content.fixedText = cell.content;
  } else if (cell.kind == CellKind::Plain || cell.content.find('|') != std::string::npos) {
    content.kind = kFixedTextKind;
    content.fixedText = cellText;
  } else if (!cell.content.empty()) {
    content.rows = core::SplitTo2D(cell.content, kRowSeparator, kCellSeparator);
  }
  return content;
}

std::string JoinExcludedRow(const std::string& held, const std::string& given) {
  // The slash in the test matters: with "3" held, "3/5" is taken as it is, but "35" is a new row
  // and gives "3/35".
  if (held.empty() || given.empty() || given == held || given.starts_with(held + "/")) return given;
  return held + "/" + given;
}

std::string DirectionCode(const std::string& direction) { return direction == "真" ? "1" : "2"; }

std::pair<int, int> MoveDesignerCursor(CursorMove move, int row, int column, int rowCount, int columnCount) {
  switch (move) {
    case CursorMove::Up:
      if (row > 1) --row;
      break;
    case CursorMove::Down:
      if (row < rowCount - 1) ++row;
      break;
    case CursorMove::Left:
      if (column > 0) --column;
      break;
    case CursorMove::Right:
      if (column < columnCount - 1) ++column;
      break;
  }
  return {row, column};
}

}  // namespace statements
