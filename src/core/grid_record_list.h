#pragma once
// A grid's rows below its title row as one two-level separated text, and back:
// how statement formulas and other grid contents are kept in a table field.
#include <string>
#include <string_view>

#include "core/text_table.h"
#include "platform/grid/grid_control.h"

namespace core {

// The texts of rows 1 to the last, every column from 0.
TextTable GridTextRows(const platform::grid::GridControl& grid);

// Rows 1 to the last (row 0, the titles, is left out), each cell read as text,
// joined as JoinFrom2D joins them (a blank after a trailing separator). A grid
// with the title row only gives the empty text.
std::string GridToRecordList(const platform::grid::GridControl& grid, std::string_view rowSeparator,
                             std::string_view cellSeparator);

// Fills the grid from such a text: the title row stays, one grid row per row of
// the text below it, as many columns as the first row has cells; cells beyond
// that are dropped. An empty text leaves the title row only.
void RecordListToGrid(platform::grid::GridControl& grid, std::string_view text, std::string_view rowSeparator,
                      std::string_view cellSeparator);

}  // namespace core
