#pragma once
// Cell texts as numbers, and the text a cell shows for its column's type
// (decimals, currency symbol, date format).
#include <string>

#include "platform/grid/grid_types.h"

namespace platform::grid {

// A whole text as a number (blanks around it allowed). False for anything else.
bool ParseNumber(const std::string& text, double& value);

// The number a cell holds: its text as a number, 0 when empty or not a number.
double CellNumber(const std::string& text);

// decimals >= 0: fixed decimals; otherwise up to 15 significant digits, no exponent.
std::string NumberText(double value, int decimals);

// Date display formats 1..8:
//   1 2026-03-05   2 2026/03/05   3 2026.03.05   4 03/05/2026
//   5 03-05-2026   6 Mar 5, 2026  7 March 5, 2026   8 2026年3月5日
// A text that is not a date is shown unchanged.
std::string DateText(const std::string& text, int dateFormat);

// The date of a text in any of the forms above as "yyyy-MM-dd"; empty when none.
std::string NormalizedDate(const std::string& text);

std::string CurrencySymbol(const ColumnFormat& column);

// What a cell of this column shows for its text (check and picture cells show no text).
std::string DisplayText(const ColumnFormat& column, const std::string& text);

// Whether a typed text is acceptable for the column (numbers for number and
// currency columns, dates for date columns; anything for the other types).
bool AcceptsText(const ColumnFormat& column, const std::string& text);

}  // namespace platform::grid

namespace platform::grid {
// Whether a check cell's text means ticked ("1", "true", "真").
bool IsTicked(const std::string& text);
}  // namespace platform::grid
