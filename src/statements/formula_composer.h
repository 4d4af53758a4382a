#pragma once
// What the formula window of the statement designer writes into a cell and how
// it reads a cell back into its editors. The texts are those the statement
// evaluator reads (statement_formula.h): kind 1 a fixed text, kinds 2 to 4 the
// kind digit, "|" and the editor's rows below its title row, rows joined by
// "#" and cells by "*" (a blank after an empty last cell and after a trailing
// "#", so that nothing is lost on splitting).
#include <optional>
#include <string>
#include <utility>

#include "core/text_table.h"

namespace statements {

// The kinds as the window's kind box lists them (item index = kind - 1).
enum FormulaKind : int {
  kNoFormulaKind = 0,
  kFixedTextKind = 1,          // 固定文本
  kAccountTermsKind = 2,       // 科目计算
  kRowCalculationKind = 3,     // 表内横向计算
  kColumnCalculationKind = 4,  // 表内纵向计算
};

// The editor rows of kinds 2 to 4, below the title row, cells from column 0.
using FormulaRows = core::TextTable;

// The cell text of a kind. A fixed text is written as typed, without a prefix,
// unless the statement would read it as a formula ("2|…", or "1|…" which it
// would show without its first two bytes): then "1|" goes before it, so that
// the statement shows it unchanged. Kinds 2 to 4 with no rows give the kind
// digit and "|" alone. Another kind gives nothing.
std::optional<std::string> ComposeFormula(int kind, const std::string& fixedText, const FormulaRows& rows);

// A cell text opened in the editor of its kind. A text that is a formula of
// kinds 2 to 4 with no further "|" fills that kind's rows; "1|" and a text
// opens as the fixed text after the prefix (what the statement shows); every
// other text (plain text, another prefix, more "|") opens whole as fixed text.
// An empty text is kNoFormulaKind: the window keeps what it shows.
struct FormulaEditorContent {
  int kind = kNoFormulaKind;
  std::string fixedText;
  FormulaRows rows;  // none for an empty content
};
FormulaEditorContent ReadFormulaForEditor(const std::string& cellText);

// A row number given to a 排除行 cell joins the rows it holds: "3" and "5"
// give "3/5". A text that already starts with what the cell held (typed onto
// the list) and an empty text (the cell emptied) are taken as they are.
std::string JoinExcludedRow(const std::string& held, const std::string& given);

// The direction code of a kind-2 term: "1" for a debit-side account (方向
// "真"), "2" otherwise.
std::string DirectionCode(const std::string& direction);

// The four cursor moves of the formula window over the designer grid: up stops
// at row 1 (the title row is never entered from below), left at column 0, down
// and right at the last row and column. Gives the new (row, column).
enum class CursorMove { Up, Down, Left, Right };
std::pair<int, int> MoveDesignerCursor(CursorMove move, int row, int column, int rowCount, int columnCount);

}  // namespace statements
