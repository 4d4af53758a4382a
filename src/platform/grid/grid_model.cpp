/*
 * Holds a grid's cells, row and column sizes, formats, merges, column formulas and sums, and keeps
 * them consistent as rows and columns come and go. Edits check their arguments first and return
 * false with nothing altered when these don't fit. A text edit stores the text, reruns the
 * formulas of its row, then the sums, and reports through onChanged. Offsets and the merge index
 * are caches which const lookups rebuild on demand, so an edit that moves rows, columns or merges
 * must mark them stale. While followEdits_ is off, as during file loading, results stay as stored,
 * and assignContent turns it on again.
 */
#include "platform/grid/grid_model.h"

#include <algorithm>

#include "platform/grid/cell_text.h"
#include "platform/text/number_text.h"

namespace platform::grid {

namespace {

const CellFormat kDefaultFormat{};
// picture() returns a reference, so its answer for an invalid cell must be an object that outlives
// the call.
const std::string kNoPicture;

// Where index i goes when count rows (or columns) are inserted before position.
int ShiftedForInsert(int i, int position, int count) { return i >= position ? i + count : i; }

// Where the first and last index of a span go when [position, position + count)
// is removed; the span is empty afterwards when last < first.
void ShrinkForRemove(int& first, int& last, int position, int count) {
  // The removed range ends before end. With position 4 and count 2, a span 2..6 becomes 2..4: the
  // first index lies before the cut and stays, the last moves up by 2. An end inside the cut snaps
  // to the nearest survivor, the first to position and the last to position - 1, so a span 4..5
  // becomes 4..3, which callers read as empty.
  const int end = position + count;
  auto moveFirst = [&](int i) { return i >= end ? i - count : (i >= position ? position : i); };
  auto moveLast = [&](int i) { return i >= end ? i - count : (i >= position ? position - 1 : i); };
  first = moveFirst(first);
  last = moveLast(last);
}

}  // namespace

GridModel::GridModel() = default;

// Pass true when sizes, counts or positions may have moved. The caches are marked stale before
// onChanged runs, so a handler that asks for offsets or spans gets them rebuilt from the new
// state. Passing false leaves both caches alone, so code that edits merges_ that way must reset
// mergeIndexValid_ itself.
void GridModel::changed(bool geometry) {
  if (geometry) {
    invalidateOffsets();
    mergeIndexValid_ = false;  // insertions and deletions move merges
  }
  if (onChanged) onChanged(geometry);
}

bool GridModel::isValid(int row, int column) const {
  return row >= 0 && column >= 0 && row < rowCount() && column < columnCount();
}

// Two valid corners in the right order are enough, since every cell between them is then valid
// too.
bool GridModel::isValidRange(const CellRange& r) const {
  return isValid(r.top, r.left) && isValid(r.bottom, r.right) && r.top <= r.bottom && r.left <= r.right;
}

Cell* GridModel::cellAt(int row, int column) { return isValid(row, column) ? &rows_[row][column] : nullptr; }

const Cell* GridModel::cellAt(int row, int column) const {
  return isValid(row, column) ? &rows_[row][column] : nullptr;
}

// ---- counts ----

bool GridModel::setRowCount(int count) {
  // Growing and shrinking happen at the end and go through insertRows and removeRows, so the size
  // limits apply and merges, sums and the current cell are adjusted as for any other insertion or
  // removal.
  if (count < 0) return false;
  if (count > rowCount()) return insertRows(rowCount(), count - rowCount());
  if (count < rowCount()) return removeRows(count, rowCount() - count);
  return true;
}

bool GridModel::setColumnCount(int count) {
  if (count < 0) return false;
  if (count > columnCount()) return insertColumns(columnCount(), count - columnCount());
  if (count < columnCount()) return removeColumns(count, columnCount() - count);
  return true;
}

bool GridModel::setFixedRows(int count) {
  if (count < 0) return false;
  // The count isn't capped at the number of rows. Rows with an index below it are left out by
  // applyFormulas and shown unformatted by shownText.
  fixedRows_ = count;
  changed(true);
  return true;
}

bool GridModel::setFixedColumns(int count) {
  if (count < 0) return false;
  fixedColumns_ = count;
  changed(true);
  return true;
}

// ---- content ----

void GridModel::storeText(int row, int column, const std::string& text) { rows_[row][column].text = text; }

bool GridModel::setText(int row, int column, const std::string& text) {
  if (!isValid(row, column)) return false;
  storeText(row, column, text);
  afterTextChange(row, column);
  changed(false);
  return true;
}

// Returns a copy, and an empty text for a cell outside the grid, so callers can't tell that apart
// from an empty cell.
std::string GridModel::text(int row, int column) const {
  const Cell* c = cellAt(row, column);
  return c ? c->text : std::string();
}

double GridModel::number(int row, int column) const { return CellNumber(text(row, column)); }

bool GridModel::setPicture(int row, int column, const std::string& imageBytes) {
  Cell* c = cellAt(row, column);
  if (!c) return false;
  c->picture = imageBytes;
  changed(false);
  return true;
}

const std::string& GridModel::picture(int row, int column) const {
  const Cell* c = cellAt(row, column);
  return c ? c->picture : kNoPicture;
}

void GridModel::afterTextChange(int row, int column) {
  // With followEdits_ off, texts read from a file are kept exactly as saved and aren't
  // recalculated cell by cell.
  if (!followEdits_) return;
  // Formulas run before the sums, because a sum may add up a formula column and would otherwise
  // total the old results.
  applyFormulas(row);
  // A sum may read this column or a formula column fed by it; sums are few and short.
  for (const ColumnSum& s : sums_) applySum(s);
}

// Recomputes each formula column of one row from left to right. A formula can therefore use the
// fresh result of a formula column to its left: with column 2 = 0 + 1 and column 3 = 2 * 1, an
// edit in column 0 updates column 2 first and then column 3. Results are stored as text and
// replace whatever the cell held.
void GridModel::applyFormulas(int row) {
  if (row < fixedRows_) return;
  for (int c = 0; c < columnCount(); ++c) {
    const ColumnFormula& f = columns_[c].formula;
    if (f.op == 0 || f.left >= columnCount() || f.right >= columnCount()) continue;
    const std::string& a = rows_[row][f.left].text;
    const std::string& b = rows_[row][f.right].text;
    // Two empty operands give an empty result, so unused rows stay blank instead of filling with
    // zeros. One empty operand is still calculated.
    if (a.empty() && b.empty()) {
      storeText(row, c, "");
      continue;
    }
    // Both numbers are taken before the result is stored, as a and b refer to texts inside the
    // same row.
    const double x = CellNumber(a), y = CellNumber(b);
    double v = 0;
    switch (f.op) {
      case 1: v = AddExactly(x, y); break;
      case 2: v = AddExactly(x, -y); break;
      case 3: v = x * y; break;
      default: v = y == 0 ? 0 : x / y; break;  // a division by zero shows 0, not inf
    }
    storeText(row, c, NumberText(v, columns_[c].decimals));
  }
}

void GridModel::applySum(const ColumnSum& s) {
  // A sum whose column or result row lies outside the grid is passed over, which keeps the
  // indexing below within bounds.
  if (s.column >= columnCount() || s.result >= rowCount()) return;
  double total = 0;
  // The end of the range may lie beyond the last row, so the loop also stops at rowCount(). The
  // result row is skipped even when it lies inside the range; otherwise each recalculation would
  // add the previous total to the new one.
  for (int r = std::max(0, s.first); r <= s.last && r < rowCount(); ++r)
    if (r != s.result) total = AddExactly(total, CellNumber(rows_[r][s.column].text));
  storeText(s.result, s.column, NumberText(total, columns_[s.column].decimals));
}

// ---- insert and remove ----

bool GridModel::insertRows(int position, int count) {
  if (position < 0 || position > rowCount() || count < 0) return false;
  // The additions and the product are done in long long, so a large count can't overflow int and
  // slip under the limits. The second test bounds the total number of cells, not just the rows.
  if (rowCount() + static_cast<long long>(count) > kMaxRows ||
      (rowCount() + static_cast<long long>(count)) * columnCount() > kMaxCells)
    return false;
  if (count == 0) return true;
  rows_.insert(rows_.begin() + position, count, std::vector<Cell>(columnCount()));
  rowHeights_.insert(rowHeights_.begin() + position, count, settings_.defaultRowHeight);
  for (CellRange& m : merges_) {
    // An insertion exactly at the top moves the whole merge down; one further inside moves only
    // the bottom. For a merge over rows 2..4, one row inserted at 2 gives 3..5, at 3 gives 2..5,
    // and at 5 changes nothing.
    if (m.top >= position) m.top += count;
    if (m.bottom >= position) m.bottom += count;  // a row inserted inside a merge widens it
  }
  for (ColumnSum& s : sums_) {
    // A row added inside the summed rows, or right after them above the result
    // row, is summed too; a row added before them moves them down.
    const bool grows = position > s.first && position <= s.last + 1 && s.result > s.last;
    // Rows 1..3 with the result in row 4, and one row inserted at 4, become 1..4 with the result
    // in row 5: the last row grows although it lies before the insertion. The same insertion at 1
    // only moves the range, to 2..4. grows must be worked out first, since these lines change the
    // values it compares.
    if (s.first >= position) s.first += count;
    if (grows || s.last >= position) s.last += count;
    s.result = ShiftedForInsert(s.result, position, count);
  }
  // Without a current cell the row is -1, which is below every valid position and so stays -1. The
  // selection then shrinks to the current cell, or to the default range if there is none.
  if (currentRow_ >= position) currentRow_ += count;
  selection_ = currentRow_ >= 0 ? CellRange{currentRow_, currentColumn_, currentRow_, currentColumn_} : CellRange{};
  if (followEdits_) {
    for (int r = position; r < position + count; ++r) applyFormulas(r);
    recomputeSums();
  }
  changed(true);
  return true;
}

bool GridModel::insertColumns(int position, int count) {
  if (position < 0 || position > columnCount() || count < 0) return false;
  if (columnCount() + static_cast<long long>(count) > kMaxColumns ||
      (columnCount() + static_cast<long long>(count)) * rowCount() > kMaxCells)
    return false;
  if (count == 0) return true;
  // Each row, columnWidths_ and columns_ must gain the same entries at the same place, because all
  // three are indexed by the same column number.
  for (auto& row : rows_) row.insert(row.begin() + position, count, Cell{});
  columnWidths_.insert(columnWidths_.begin() + position, count, settings_.defaultColumnWidth);
  columns_.insert(columns_.begin() + position, count, ColumnFormat{});
  for (ColumnFormat& f : columns_) {
    // Operand indexes count only while op is not 0, so a column without a formula keeps its
    // operands untouched.
    if (f.formula.op == 0) continue;
    // Formulas refer to columns by index, so operands at or after the insertion must move with
    // their cells. With one column inserted at 1, a formula over columns 0 and 2 then reads 0 and
    // 3.
    f.formula.left = ShiftedForInsert(f.formula.left, position, count);
    f.formula.right = ShiftedForInsert(f.formula.right, position, count);
  }
  for (CellRange& m : merges_) {
    if (m.left >= position) m.left += count;
    if (m.right >= position) m.right += count;
  }
  for (ColumnSum& s : sums_) s.column = ShiftedForInsert(s.column, position, count);
  if (currentColumn_ >= position) currentColumn_ += count;
  selection_ = currentRow_ >= 0 ? CellRange{currentRow_, currentColumn_, currentRow_, currentColumn_} : CellRange{};
  changed(true);
  return true;
}

bool GridModel::removeRows(int position, int count) {
  if (position < 0 || count < 0 || position + count > rowCount()) return false;
  if (count == 0) return true;
  rows_.erase(rows_.begin() + position, rows_.begin() + position + count);
  rowHeights_.erase(rowHeights_.begin() + position, rowHeights_.begin() + position + count);
  std::vector<CellRange> kept;
  for (CellRange m : merges_) {
    ShrinkForRemove(m.top, m.bottom, position, count);
    // A merge cut down to one cell is dropped, as merges_ holds only ranges of at least two cells.
    if (m.top <= m.bottom && !m.isSingleCell()) kept.push_back(m);
  }
  merges_ = std::move(kept);
  std::vector<ColumnSum> keptSums;
  for (ColumnSum s : sums_) {
    // This test uses the old row numbers and must come before the shift of s.result below.
    if (s.result >= position && s.result < position + count) continue;  // its result row is gone
    ShrinkForRemove(s.first, s.last, position, count);
    if (s.result >= position + count) s.result -= count;
    keptSums.push_back(s);
  }
  sums_ = std::move(keptSums);
  // Removal may leave the current cell beyond the last row, so it's pulled back before the change
  // is reported.
  clampCurrent();
  if (followEdits_) recomputeSums();
  changed(true);
  return true;
}

bool GridModel::removeColumns(int position, int count) {
  if (position < 0 || count < 0 || position + count > columnCount()) return false;
  if (count == 0) return true;
  for (auto& row : rows_) row.erase(row.begin() + position, row.begin() + position + count);
  columnWidths_.erase(columnWidths_.begin() + position, columnWidths_.begin() + position + count);
  columns_.erase(columns_.begin() + position, columns_.begin() + position + count);
  const int end = position + count;
  for (ColumnFormat& f : columns_) {
    if (f.formula.op == 0) continue;
    if ((f.formula.left >= position && f.formula.left < end) ||
        (f.formula.right >= position && f.formula.right < end)) {
      // The formula is reset to none, while the results already calculated stay in the column as
      // ordinary text.
      f.formula = ColumnFormula{};  // an operand is gone
      continue;
    }
    // Neither operand was removed, so each is either before the cut and keeps its index, or after
    // it and moves left by count. Removing column 1 turns operands 0 and 3 into 0 and 2.
    if (f.formula.left >= end) f.formula.left -= count;
    if (f.formula.right >= end) f.formula.right -= count;
  }
  std::vector<CellRange> kept;
  for (CellRange m : merges_) {
    ShrinkForRemove(m.left, m.right, position, count);
    if (m.left <= m.right && !m.isSingleCell()) kept.push_back(m);
  }
  merges_ = std::move(kept);
  std::vector<ColumnSum> keptSums;
  for (ColumnSum s : sums_) {
    // A sum lives in its own column, result cell included, so it goes when that column goes.
    if (s.column >= position && s.column < end) continue;
    if (s.column >= end) s.column -= count;
    keptSums.push_back(s);
  }
  sums_ = std::move(keptSums);
  clampCurrent();
  changed(true);
  return true;
}

// Pulls the current cell back to the last row or column when it lies beyond, and reduces the
// selection to that cell. In a grid with no rows or no columns there can be no current cell, so
// it's cleared.
void GridModel::clampCurrent() {
  if (rowCount() == 0 || columnCount() == 0) {
    clearCurrent();
    return;
  }
  if (currentRow_ >= rowCount()) currentRow_ = rowCount() - 1;
  if (currentColumn_ >= columnCount()) currentColumn_ = columnCount() - 1;
  selection_ = currentRow_ >= 0 && currentColumn_ >= 0
                   ? CellRange{currentRow_, currentColumn_, currentRow_, currentColumn_}
                   : CellRange{};
}

// Empties the cells, column formats, list items, merges and sums, but keeps the counts, the row
// and column sizes, the fixed rows and columns and the settings.
void GridModel::clear() {
  for (auto& row : rows_)
    for (Cell& c : row) c = Cell{};
  for (ColumnFormat& f : columns_) f = ColumnFormat{};
  gridListItems_.clear();
  merges_.clear();
  // changed(false) below doesn't touch the merge index, so it has to be marked stale here.
  mergeIndexValid_ = false;
  sums_.clear();
  changed(false);
}

// ---- geometry ----

int GridModel::rowHeight(int row) const { return row >= 0 && row < rowCount() ? rowHeights_[row] : -1; }

int GridModel::columnWidth(int column) const {
  return column >= 0 && column < columnCount() ? columnWidths_[column] : -1;
}

// A height of 0 is allowed; such a row takes no space and rowAt never returns it.
bool GridModel::setRowHeight(int row, int height) {
  if (row < 0 || row >= rowCount() || height < 0 || height > kMaxCellSize) return false;
  rowHeights_[row] = height;
  changed(true);
  return true;
}

bool GridModel::setColumnWidth(int column, int width) {
  if (column < 0 || column >= columnCount() || width < 0 || width > kMaxCellSize) return false;
  columnWidths_[column] = width;
  changed(true);
  return true;
}

void GridModel::setAllRowHeights(int height) {
  if (height < 0 || height > kMaxCellSize) return;
  // The height also becomes the default, so rows inserted later match the existing ones.
  settings_.defaultRowHeight = height;
  std::fill(rowHeights_.begin(), rowHeights_.end(), height);
  changed(true);
}

void GridModel::setAllColumnWidths(int width) {
  if (width < 0 || width > kMaxCellSize) return;
  settings_.defaultColumnWidth = width;
  std::fill(columnWidths_.begin(), columnWidths_.end(), width);
  changed(true);
}

void GridModel::rebuildOffsets() const {
  if (offsetsValid_) return;
  // One entry more than there are rows: entry i is the top of row i and the last is the total
  // height. Heights 20, 0, 30 give 0, 20, 20, 50.
  rowTops_.assign(rowHeights_.size() + 1, 0);
  for (size_t i = 0; i < rowHeights_.size(); ++i) rowTops_[i + 1] = rowTops_[i] + rowHeights_[i];
  columnLefts_.assign(columnWidths_.size() + 1, 0);
  for (size_t i = 0; i < columnWidths_.size(); ++i) columnLefts_[i + 1] = columnLefts_[i] + columnWidths_[i];
  offsetsValid_ = true;
}

// row may equal rowCount(), which gives the bottom edge of the grid; anything outside that gives
// -1.
int GridModel::rowTop(int row) const {
  rebuildOffsets();
  return row >= 0 && row <= rowCount() ? rowTops_[row] : -1;
}

int GridModel::columnLeft(int column) const {
  rebuildOffsets();
  return column >= 0 && column <= columnCount() ? columnLefts_[column] : -1;
}

namespace {
// The index whose [start[i], start[i+1]) holds offset, skipping zero-sized entries.
int IndexAt(const std::vector<int>& starts, int offset) {
  // Offsets before the start, at the total size or beyond belong to no entry, and a list with
  // fewer than two starts has no entries.
  if (starts.size() < 2 || offset < 0 || offset >= starts.back()) return -1;
  // upper_bound finds the first start beyond offset, and the entry before it holds the offset.
  // With starts 0, 20, 20, 50, offset 20 finds 50 at index 3 and gives 2, passing over the
  // zero-sized entry 1.
  auto it = std::upper_bound(starts.begin(), starts.end(), offset);
  return static_cast<int>(it - starts.begin()) - 1;
}
}  // namespace

int GridModel::rowAt(int y) const {
  rebuildOffsets();
  return IndexAt(rowTops_, y);
}

int GridModel::columnAt(int x) const {
  rebuildOffsets();
  return IndexAt(columnLefts_, x);
}

// ---- formats ----

const CellFormat& GridModel::format(int row, int column) const {
  const Cell* c = cellAt(row, column);
  return c && c->format ? *c->format : kDefaultFormat;
}

// change is called once for each cell on a copy of that cell's own format, so a function that sets
// one field leaves the others as they differ from cell to cell.
bool GridModel::updateFormats(const CellRange& range, const std::function<void(CellFormat&)>& change) {
  if (!isValidRange(range)) return false;
  for (int r = range.top; r <= range.bottom; ++r)
    for (int c = range.left; c <= range.right; ++c) {
      Cell& cell = rows_[r][c];
      CellFormat f = cell.format ? *cell.format : kDefaultFormat;
      change(f);
      // A format equal to the default is stored as null, so plain cells need no format object.
      // Stored formats are const because copied cells can share one; a change must install a new
      // object, as here.
      cell.format = f == kDefaultFormat ? nullptr : std::make_shared<const CellFormat>(std::move(f));
    }
  changed(false);
  return true;
}

const ColumnFormat& GridModel::columnFormat(int column) const {
  static const ColumnFormat kDefaultColumn{};
  return column >= 0 && column < columnCount() ? columns_[column] : kDefaultColumn;
}

bool GridModel::updateColumnFormat(int column, const std::function<void(ColumnFormat&)>& change) {
  if (column < 0 || column >= columnCount()) return false;
  change(columns_[column]);
  changed(false);
  return true;
}

// A column's own list replaces the grid-wide one entirely; the two are never joined.
const std::vector<std::string>& GridModel::listItems(int column) const {
  const ColumnFormat& f = columnFormat(column);
  return f.listItems.empty() ? gridListItems_ : f.listItems;
}

bool GridModel::isReadOnly(int row, int column) const { return format(row, column).readOnly; }

// ---- merges ----

bool GridModel::merge(const CellRange& range) {
  if (!isValidRange(range)) return false;
  auto overlaps = [&](const CellRange& m) {
    return !(m.right < range.left || m.left > range.right || m.bottom < range.top || m.top > range.bottom);
  };
  // Existing merges that touch the new range are removed whole, not trimmed. This keeps merges
  // free of overlap, so each cell belongs to one merge at most and the index needs a single entry
  // per cell. A single-cell range is not stored and therefore just undoes the merges over it.
  merges_.erase(std::remove_if(merges_.begin(), merges_.end(), overlaps), merges_.end());
  if (!range.isSingleCell()) merges_.push_back(range);
  mergeIndexValid_ = false;
  changed(false);
  return true;
}

bool GridModel::split(int row, int column) {
  if (!isValid(row, column)) return false;
  auto it = std::find_if(merges_.begin(), merges_.end(), [&](const CellRange& m) { return m.contains(row, column); });
  if (it == merges_.end()) return false;
  merges_.erase(it);
  mergeIndexValid_ = false;
  changed(false);
  return true;
}

namespace {
std::uint64_t CellKey(int row, int column) {
  // The row fills the upper 32 bits and the column the lower, so row 2, column 3 gives
  // 0x0000000200000003. Converting to 32 bits unsigned first keeps a negative column from
  // spreading its sign into the row half.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(column);
}
}  // namespace

void GridModel::rebuildMergeIndex() const {
  if (mergeIndexValid_) return;
  mergeIndex_.clear();
  for (size_t i = 0; i < merges_.size(); ++i) {
    const CellRange& m = merges_[i];
    // Every cell of a merge gets an entry holding the position in merges_, so any reordering or
    // removal there makes the index stale.
    for (int r = m.top; r <= m.bottom; ++r)
      for (int c = m.left; c <= m.right; ++c) mergeIndex_[CellKey(r, c)] = static_cast<int>(i);
  }
  mergeIndexValid_ = true;
}

// A cell in no merge, even one outside the grid, is its own one-cell span, so callers need no
// special case.
CellRange GridModel::spanAt(int row, int column) const {
  if (!merges_.empty()) {
    rebuildMergeIndex();
    auto it = mergeIndex_.find(CellKey(row, column));
    if (it != mergeIndex_.end()) return merges_[it->second];
  }
  return CellRange{row, column, row, column};
}

bool GridModel::isCovered(int row, int column) const {
  const CellRange s = spanAt(row, column);
  // True for the cells of a merge other than its top left one.
  return s.top != row || s.left != column;
}

// ---- formulas and sums ----

bool GridModel::setColumnFormula(int target, int left, int right, int op) {
  const int n = columnCount();
  if (target < 0 || target >= n || left < 0 || left >= n || right < 0 || right >= n || op < 1 || op > 4) return false;
  columns_[target].formula = ColumnFormula{left, right, op};
  if (followEdits_) {
    // Fixed rows are headings to the formulas, so the recalculation starts below them; the sums
    // follow because they may read the target column.
    for (int r = fixedRows_; r < rowCount(); ++r) applyFormulas(r);
    recomputeSums();
  }
  changed(false);
  return true;
}

bool GridModel::setColumnSum(int column, int first, int last, int result) {
  if (column < 0 || column >= columnCount() || first < 0 || last < first || result < 0 || result >= rowCount())
    return false;
  // The old sum is removed first, which keeps at most one sum per column. last is not checked
  // against the row count, since applySum stops at the last row.
  clearColumnSum(column);
  sums_.push_back(ColumnSum{column, first, last, result});
  if (followEdits_) applySum(sums_.back());
  changed(false);
  return true;
}

bool GridModel::clearColumnSum(int column) {
  if (column < 0 || column >= columnCount()) return false;
  sums_.erase(std::remove_if(sums_.begin(), sums_.end(), [&](const ColumnSum& s) { return s.column == column; }),
              sums_.end());
  return true;
}

void GridModel::recomputeSums() {
  for (const ColumnSum& s : sums_) applySum(s);
  changed(false);
}

// ---- current cell and selection ----

bool GridModel::setCurrent(int row, int column) {
  if (!isValid(row, column)) return false;
  // Any cell of a merge leads to its top left cell, which becomes the current one.
  const CellRange span = spanAt(row, column);
  currentRow_ = span.top;
  currentColumn_ = span.left;
  selection_ = CellRange{currentRow_, currentColumn_, currentRow_, currentColumn_};
  changed(false);
  return true;
}

void GridModel::clearCurrent() {
  currentRow_ = currentColumn_ = -1;
  selection_ = CellRange{};
  changed(false);
}

bool GridModel::select(const CellRange& range) {
  // The corners may come in any order, as when dragging upwards: top 5, bottom 2 becomes 2..5. The
  // current cell stays where it is.
  CellRange r{std::min(range.top, range.bottom), std::min(range.left, range.right), std::max(range.top, range.bottom),
              std::max(range.left, range.right)};
  if (!isValidRange(r)) return false;
  selection_ = r;
  changed(false);
  return true;
}

bool GridModel::selectAll() {
  if (rowCount() == 0 || columnCount() == 0) return false;
  return select(CellRange{0, 0, rowCount() - 1, columnCount() - 1});
}

void GridModel::updateSettings(const std::function<void(GridSettings&)>& change) {
  change(settings_);
  changed(true);
}

void GridModel::updatePrintSettings(const std::function<void(PrintSettings&)>& change) { change(print_); }

// ---- whole model ----

void GridModel::assignContent(GridModel&& other) {
  // The move replaces every member, the callback included, so this model's own onChanged is set
  // aside and put back. Otherwise whoever listens to this model would be cut off by a load.
  auto keep = std::move(onChanged);
  *this = std::move(other);
  onChanged = std::move(keep);
  // The reader fills its model with followEdits_ off, and that value arrives with the move.
  // Without this line later edits would no longer update formulas and sums.
  followEdits_ = true;
  changed(true);
}

// Compares what belongs to the table; the current cell, the selection and followEdits_ don't
// count. The sizes are compared first so that the same indexes are valid in both models.
bool GridModel::sameContent(const GridModel& o) const {
  if (rowCount() != o.rowCount() || columnCount() != o.columnCount()) return false;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) {
      const Cell& a = rows_[r][c];
      const Cell& b = o.rows_[r][c];
      if (a.text != b.text || a.picture != b.picture || format(r, c) != o.format(r, c)) return false;
    }
  return rowHeights_ == o.rowHeights_ && columnWidths_ == o.columnWidths_ && columns_ == o.columns_ &&
         gridListItems_ == o.gridListItems_ && merges_ == o.merges_ && sums_ == o.sums_ && fixedRows_ == o.fixedRows_ &&
         fixedColumns_ == o.fixedColumns_ && settings_ == o.settings_ && print_ == o.print_;
}

}  // namespace platform::grid

namespace platform::grid {

int GridModel::cellType(int row, int column) const {
  // 0 means the cell has no type of its own and takes that of its column.
  const int own = format(row, column).cellType;
  return own != 0 ? own : columnFormat(column).type;
}

std::string GridModel::shownText(int row, int column) const {
  const std::string cell = text(row, column);
  if (row < fixedRows_) return cell;
  ColumnFormat shownAs = columnFormat(column);
  // Works on a copy of the column format, so the cell's own type can replace the column's while
  // decimals, date format and currency still come from the column.
  shownAs.type = cellType(row, column);
  switch (shownAs.type) {
    case kNumber:
    case kCurrency:
    case kDate: return DisplayText(shownAs, cell);
    default: return cell;
  }
}

}  // namespace platform::grid
