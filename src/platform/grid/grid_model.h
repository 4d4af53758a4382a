#pragma once
// The grid's content without any window: cells, formats, column formats,
// merged ranges, column formulas and sums, geometry, current cell and selection.
// Rows and columns count from 0. Every operation that names a cell, row or
// column outside the grid (-1 included) does nothing and returns false.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/grid/grid_types.h"

namespace platform::grid {

class GridModel {
 public:
  GridModel();

  // Called after every change; geometry is true when sizes or counts changed.
  std::function<void(bool geometry)> onChanged;

  // Counts. Growing adds empty rows or columns at the end; shrinking drops them.
  int rowCount() const { return static_cast<int>(rows_.size()); }
  int columnCount() const { return static_cast<int>(columns_.size()); }
  bool setRowCount(int count);
  bool setColumnCount(int count);
  int fixedRows() const { return fixedRows_; }
  int fixedColumns() const { return fixedColumns_; }
  bool setFixedRows(int count);
  bool setFixedColumns(int count);

  bool isValid(int row, int column) const;
  bool isValidRange(const CellRange& range) const;

  // Content. setText runs the column formulas of the row and the column sums.
  bool setText(int row, int column, const std::string& text);
  std::string text(int row, int column) const;  // empty for a cell outside
  double number(int row, int column) const;     // the text as a number, 0 when not one
  bool setPicture(int row, int column, const std::string& imageBytes);
  const std::string& picture(int row, int column) const;

  // Insert count rows before position (position = rowCount appends). Merged
  // ranges, sums and formulas follow.
  bool insertRows(int position, int count = 1);
  bool insertColumns(int position, int count = 1);
  bool removeRows(int position, int count = 1);
  bool removeColumns(int position, int count = 1);

  // Empties texts, pictures, cell and column formats, merges, protections,
  // formulas and sums; counts, sizes and settings stay.
  void clear();

  // Geometry in pixels.
  int rowHeight(int row) const;  // -1 for a row outside
  int columnWidth(int column) const;
  bool setRowHeight(int row, int height);
  bool setColumnWidth(int column, int width);
  void setAllRowHeights(int height);  // also the height of rows added later
  void setAllColumnWidths(int width);
  int rowTop(int row) const;  // offset from the grid's top; row = rowCount gives the total
  int columnLeft(int column) const;
  int totalHeight() const { return rowTop(rowCount()); }
  int totalWidth() const { return columnLeft(columnCount()); }
  int rowAt(int y) const;  // -1 outside
  int columnAt(int x) const;

  // Formats.
  const CellFormat& format(int row, int column) const;
  bool updateFormats(const CellRange& range, const std::function<void(CellFormat&)>& change);
  const ColumnFormat& columnFormat(int column) const;
  // The type the cell edits and shows as: its own cellType, else its column's.
  int cellType(int row, int column) const;
  // The text as the grid writes it: below the title rows a number, currency or
  // date cell is formatted by its type (so a cell given kText in a number
  // column shows its text as typed); title rows and other cells as they are.
  std::string shownText(int row, int column) const;
  bool updateColumnFormat(int column, const std::function<void(ColumnFormat&)>& change);
  // Items offered by list columns that have none of their own.
  std::vector<std::string>& gridListItems() { return gridListItems_; }
  const std::vector<std::string>& gridListItems() const { return gridListItems_; }
  const std::vector<std::string>& listItems(int column) const;
  bool isReadOnly(int row, int column) const;

  // Merged ranges; a merge replaces any merge it overlaps.
  bool merge(const CellRange& range);
  bool split(int row, int column);
  const std::vector<CellRange>& merges() const { return merges_; }
  CellRange spanAt(int row, int column) const;  // the merge holding the cell, else the cell
  bool isCovered(int row, int column) const;    // inside a merge but not its top-left cell

  // Column formula: column target := left (op) right, on every row below the titles.
  bool setColumnFormula(int target, int left, int right, int op);
  // Column sums follow later edits and row insertions and deletions.
  bool setColumnSum(int column, int first, int last, int result);
  bool clearColumnSum(int column);
  void recomputeSums();
  const std::vector<ColumnSum>& sums() const { return sums_; }

  // Current cell (-1, -1 when none) and selected block (all -1 when none).
  int currentRow() const { return currentRow_; }
  int currentColumn() const { return currentColumn_; }
  bool setCurrent(int row, int column);  // also selects that cell
  void clearCurrent();
  const CellRange& selection() const { return selection_; }
  bool select(const CellRange& range);
  bool selectAll();

  const GridSettings& settings() const { return settings_; }
  void updateSettings(const std::function<void(GridSettings&)>& change);
  const PrintSettings& printSettings() const { return print_; }
  void updatePrintSettings(const std::function<void(PrintSettings&)>& change);

  // The whole model compares equal after a save and load.
  bool sameContent(const GridModel& other) const;

  // Takes over everything of other but this model's onChanged (used by a file load).
  void assignContent(GridModel&& other);
  // Off while a file is read: texts are stored as they are, formulas and sums wait.
  void setFollowEdits(bool on) { followEdits_ = on; }

 private:
  Cell* cellAt(int row, int column);
  const Cell* cellAt(int row, int column) const;
  void storeText(int row, int column, const std::string& text);
  void applyFormulas(int row);
  void applySum(const ColumnSum& sum);
  void afterTextChange(int row, int column);
  void invalidateOffsets() { offsetsValid_ = false; }
  void rebuildOffsets() const;
  void rebuildMergeIndex() const;
  void clampCurrent();
  void changed(bool geometry);

  std::vector<std::vector<Cell>> rows_;
  std::vector<int> rowHeights_;
  std::vector<int> columnWidths_;
  std::vector<ColumnFormat> columns_;
  std::vector<std::string> gridListItems_;
  std::vector<CellRange> merges_;
  std::vector<ColumnSum> sums_;
  int fixedRows_ = 0;
  int fixedColumns_ = 0;
  int currentRow_ = -1;
  int currentColumn_ = -1;
  CellRange selection_;
  GridSettings settings_;
  PrintSettings print_;

  bool followEdits_ = true;
  mutable bool offsetsValid_ = false;
  mutable std::vector<int> rowTops_;
  mutable std::vector<int> columnLefts_;
  // Merge number of every cell inside a merge, so that a lookup does not walk
  // every merge (drawing asks for each visible cell).
  mutable bool mergeIndexValid_ = false;
  mutable std::unordered_map<std::uint64_t, int> mergeIndex_;
};

}  // namespace platform::grid
