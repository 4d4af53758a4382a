#pragma once
// Two-level separated texts ("a!b&c!d": rows at one separator, cells at the
// other), as the settings files and tables keep lists of rows, and the
// two-dimensional text arrays the modules work on. Every module uses these two.
#include <string>
#include <string_view>
#include <vector>

namespace core {

using TextTable = std::vector<std::vector<std::string>>;  // [row][cell], from 0

// Splits `text` into rows at `rowSeparator` and each row into cells at
// `cellSeparator`. `lastRow` and `lastColumn` are the highest indexes wanted
// (counted from 0, so lastColumn 3 gives four cells a row); 0 or less means not
// given. Without lastRow there are as many rows as pieces; without lastColumn
// every row has as many cells as the first row (at least one). Rows are cut or
// padded with empty rows, cells with empty texts, to those counts. An empty text
// gives lastRow + 1 rows of lastColumn + 1 empty cells. The table always has at
// least one row and one cell; a given count is held to 65536 (a larger one can
// only come from a damaged file).
TextTable SplitTo2D(std::string_view text, std::string_view rowSeparator, std::string_view cellSeparator,
                    int lastRow = 0, int lastColumn = 0);

// The inverse: cells joined by `cellSeparator`, rows by `rowSeparator`. A row
// text that ends with the cell separator (its last cell is empty) gets a blank
// after it, and so does the whole text when it ends with the row separator, so
// that splitting it again gives as many cells and rows. No rows: " ".
std::string JoinFrom2D(const TextTable& table, std::string_view rowSeparator, std::string_view cellSeparator);

}  // namespace core
