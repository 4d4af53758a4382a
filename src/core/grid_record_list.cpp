/*
 * Converts a grid to separated text and back, with row 0 kept out of the text both ways: reading
 * starts at row 1, and record r, counted from 0, is written to row r + 1.
 */
#include "core/grid_record_list.h"

#include "core/text_table.h"
#include "platform/grid/grid_operations.h"

namespace core {

using platform::grid::GridControl;

TextTable GridTextRows(const GridControl& grid) {
  TextTable rows;
  const int columns = platform::GridColumnCount(grid);
  for (int r = 1; r < platform::GridRowCount(grid); ++r) {
    std::vector<std::string>& cells = rows.emplace_back();
    for (int c = 0; c < columns; ++c) cells.push_back(platform::GridGetCell(grid, r, c));
  }
  return rows;
}

std::string GridToRecordList(const GridControl& grid, std::string_view rowSeparator, std::string_view cellSeparator) {
  const TextTable rows = GridTextRows(grid);
  if (rows.empty()) return {};
  return JoinFrom2D(rows, rowSeparator, cellSeparator);
}

void RecordListToGrid(GridControl& grid, std::string_view text, std::string_view rowSeparator,
                      std::string_view cellSeparator) {
  // Cuts the grid down to row 0 first, so that an empty text leaves it without records.
  platform::GridSetRowCount(grid, 1);
  if (text.empty()) return;
  const TextTable rows = SplitTo2D(text, rowSeparator, cellSeparator);
  // The first record sets the column count; the row count adds one for row 0, so three records
  // give four rows.
  platform::GridSetColumnCount(grid, static_cast<int>(rows.front().size()));
  platform::GridSetRowCount(grid, static_cast<int>(rows.size()) + 1);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      platform::GridSetCell(grid, static_cast<int>(r) + 1, static_cast<int>(c), rows[r][c]);
}

}  // namespace core
