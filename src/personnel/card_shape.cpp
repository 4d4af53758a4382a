/*
 * Changes the card page and the reference page in step, so that a cell and its partner stay at the
 * same position. Positions come in counted from 1, are checked against the card page, and go to
 * the grid models counted from 0. Structural changes run through one helper that applies the same
 * change to both pages; binding writes the texts directly. Marking for use then reads the texts of
 * both pages to choose the format of each card cell.
 */
#include "personnel/card_shape.h"

namespace personnel::editing {

namespace {

using platform::grid::CellFormat;
using platform::grid::CellRange;
using platform::grid::GridModel;

// Both results are taken before they are joined: written as one && expression, a false from the
// card page would skip the reference page.
template <typename Change>
bool OnBothPages(CardPages& pages, Change change) {
  const bool card = change(pages.card);
  const bool reference = change(pages.reference);
  return card && reference;
}

// The card page's count stands for both pages, which relies on their having the same shape.
bool ValidRow(const CardPages& pages, int row) { return row >= 1 && row <= pages.card.rowCount(); }
bool ValidColumn(const CardPages& pages, int column) { return column >= 1 && column <= pages.card.columnCount(); }

// A new row or column takes the size of the one it was made beside, so the
// card's proportions hold.
bool InsertRowAt(CardPages& pages, int position, int likeRow) {
  // Read before inserting, because an insertion above moves the model row down: above row 3, the
  // height comes from index 2, and index 2 is then the new row.
  const int height = pages.card.rowHeight(likeRow - 1);
  return OnBothPages(
      pages, [&](GridModel& page) { return page.insertRows(position - 1) && page.setRowHeight(position - 1, height); });
}

bool InsertColumnAt(CardPages& pages, int position, int likeColumn) {
  const int width = pages.card.columnWidth(likeColumn - 1);
  return OnBothPages(pages, [&](GridModel& page) {
    return page.insertColumns(position - 1) && page.setColumnWidth(position - 1, width);
  });
}

// Unlike the functions below, this takes row and column from 0.
void SetCell(GridModel& page, int row, int column, bool readOnly, int cellType) {
  page.updateFormats(CellRange{row, column, row, column}, [&](CellFormat& f) {
    f.readOnly = readOnly;
    f.cellType = cellType;
  });
}

}  // namespace

bool InsertCardRowAbove(CardPages& pages, int row) { return ValidRow(pages, row) && InsertRowAt(pages, row, row); }

// Below the last row the position is one past the end: row 42 of 42 gives position 43, index 42,
// which appends.
bool InsertCardRowBelow(CardPages& pages, int row) { return ValidRow(pages, row) && InsertRowAt(pages, row + 1, row); }

bool DeleteCardRow(CardPages& pages, int row) {
  // The last row stays: a card without rows cannot be edited back.
  if (!ValidRow(pages, row) || pages.card.rowCount() <= 1) return false;
  return OnBothPages(pages, [&](GridModel& page) { return page.removeRows(row - 1); });
}

bool InsertCardColumnBefore(CardPages& pages, int column) {
  return ValidColumn(pages, column) && InsertColumnAt(pages, column, column);
}

bool InsertCardColumnAfter(CardPages& pages, int column) {
  return ValidColumn(pages, column) && InsertColumnAt(pages, column + 1, column);
}

bool DeleteCardColumn(CardPages& pages, int column) {
  if (!ValidColumn(pages, column) || pages.card.columnCount() <= 1) return false;
  return OnBothPages(pages, [&](GridModel& page) { return page.removeColumns(column - 1); });
}

bool MergeCardCells(CardPages& pages, int row, int column, int rows, int columns) {
  if (rows < 1 || columns < 1) return false;
  // Both ends are inclusive and count from 0: 2 rows by 3 columns from (2, 3) gives top 1, left 2,
  // bottom 2, right 4.
  const CellRange block{row - 1, column - 1, row + rows - 2, column + columns - 2};
  if (!pages.card.isValidRange(block) || block.isSingleCell()) return false;
  return OnBothPages(pages, [&](GridModel& page) { return page.merge(block); });
}

bool SplitCardCells(CardPages& pages, int row, int column) {
  if (!ValidRow(pages, row) || !ValidColumn(pages, column)) return false;
  return OnBothPages(pages, [&](GridModel& page) { return page.split(row - 1, column - 1); });
}

bool BindCardCell(CardPages& pages, int row, int column, const std::string& fieldName, const std::string& typeCode) {
  if (!ValidRow(pages, row) || !ValidColumn(pages, column)) return false;
  // An empty name drops the type code whatever the caller passed, so clearing a label also clears
  // the mark of its value cell.
  const std::string code = fieldName.empty() ? std::string() : typeCode;
  SetCellText(pages.card, row, column, fieldName);
  SetCellText(pages.reference, row, column, fieldName);
  // A label in the last column has no value cell on its right.
  if (column < pages.reference.columnCount()) SetCellText(pages.reference, row, column + 1, code);
  return true;
}

bool FieldBoundElsewhere(const CardPages& pages, const std::string& fieldName, int row, int column) {
  // Without this an empty name would match the first blank cell.
  if (fieldName.empty()) return false;
  const GridModel& reference = pages.reference;
  for (int r = 1; r <= reference.rowCount(); ++r)
    for (int c = 1; c <= reference.columnCount(); ++c)
      if ((r != row || c != column) && CellText(reference, r, c) == fieldName) return true;
  return false;
}

void MarkCardCellsForUse(CardPages& pages) {
  GridModel& card = pages.card;
  for (int r = 0; r < card.rowCount(); ++r)
    for (int c = 0; c < card.columnCount(); ++c) {
      const bool hasText = !card.text(r, c).empty();
      // The photo marker counts only where the card itself has text; over an empty card cell it
      // leaves a plain editable cell.
      if (hasText && pages.reference.text(r, c) == kPhotoMarker)
        SetCell(card, r, c, false, platform::grid::kPicture);
      else
        SetCell(card, r, c, hasText, 0);
    }
}

void MarkCardCellsForDesign(CardPages& pages) {
  GridModel& card = pages.card;
  for (int r = 0; r < card.rowCount(); ++r)
    for (int c = 0; c < card.columnCount(); ++c) SetCell(card, r, c, false, 0);
}

void CopyCardGeometry(CardPages& pages) {
  // The loops run by the card's counts, so the reference page needs at least as many rows and
  // columns.
  for (int r = 0; r < pages.card.rowCount(); ++r) pages.reference.setRowHeight(r, pages.card.rowHeight(r));
  for (int c = 0; c < pages.card.columnCount(); ++c) pages.reference.setColumnWidth(c, pages.card.columnWidth(c));
}

}  // namespace personnel::editing
