/*
 * Converts between separated text and a table of rows and cells. Splitting evens out the rows to
 * one width, while joining writes each row at the length it has.
 */
#include "core/text_table.h"

#include <algorithm>

#include "platform/text/text_ops.h"

namespace core {
namespace {

// Counts beyond this come from damaged settings, never from a real list.
constexpr int kMostIndex = 65535;

// Turns a highest index into a count: 3 gives 4, 100000 gives 65536, and 0 gives 0 for "not
// given". The cap comes before the addition, so the largest int cannot overflow.
int GivenCount(int lastIndex) { return lastIndex > 0 ? std::min(lastIndex, kMostIndex) + 1 : 0; }

}  // namespace

TextTable SplitTo2D(std::string_view text, std::string_view rowSeparator, std::string_view cellSeparator, int lastRow,
                    int lastColumn) {
  const int givenRows = GivenCount(lastRow);
  const int givenColumns = GivenCount(lastColumn);
  if (text.empty()) return TextTable(std::max(givenRows, 1), std::vector<std::string>(std::max(givenColumns, 1)));
  std::vector<std::string> rows = platform::SplitText(text, rowSeparator);
  if (givenRows > 0) rows.resize(givenRows);
  // A text that starts with the row separator has an empty first row: one cell.
  const int columns =
      givenColumns > 0 ? givenColumns : std::max<int>(1, platform::SplitText(rows.front(), cellSeparator).size());
  TextTable table;
  table.reserve(rows.size());
  for (const std::string& row : rows) {
    std::vector<std::string> cells = platform::SplitText(row, cellSeparator);
    // With "a!b&c!d!e" and no lastColumn the first row sets two cells, so "e" is dropped; a
    // shorter row is filled with empty texts.
    cells.resize(columns);
    table.push_back(std::move(cells));
  }
  return table;
}

std::string JoinFrom2D(const TextTable& table, std::string_view rowSeparator, std::string_view cellSeparator) {
  if (table.empty()) return " ";
  std::string text;
  for (std::size_t r = 0; r < table.size(); ++r) {
    if (r > 0) text += rowSeparator;
    std::string row;
    for (std::size_t c = 0; c < table[r].size(); ++c) {
      if (c > 0) row += cellSeparator;
      row += table[r][c];
    }
    // The cells "a" and "" give "a! ", so the last cell comes back as a blank, not as an empty
    // text.
    if (!cellSeparator.empty() && row.ends_with(cellSeparator)) row += ' ';
    text += row;
  }
  if (!rowSeparator.empty() && text.ends_with(rowSeparator)) text += ' ';
  return text;
}

}  // namespace core
