/*
 * Gives callers plain functions on a GridControl, most of which reach the control's GridModel
 * through M and pass the work on. Functions that change a format or setting first check the new
 * value where it has limits, then hand the model a small callback that edits the stored structure
 * in place; UpdateRange and UpdateColumn carry this for cells and columns. Positions are left to
 * the model, whose false comes back to the caller. Several format getters replace an unset value
 * with the grid's default, so they report the value in effect. Calls that touch an open edit, the
 * scroll position or a window use the control as well.
 */
#include "platform/grid/grid_operations.h"

#include <algorithm>
#include <functional>

#include "platform/grid/cell_text.h"
#include "platform/grid/grid_file.h"
#include "platform/grid/grid_painter.h"
#include "platform/grid/grid_print.h"

namespace platform {

using grid::CellFormat;
using grid::CellRange;
using grid::ColumnFormat;
using grid::GridModel;

namespace {

GridModel& M(GridControl& g) { return g.model(); }
const GridModel& M(const GridControl& g) { return g.model(); }

// Takes any two opposite corners: (5,3) and (2,7) become top 2, left 3, bottom 5, right 7. A
// corner of -1 stays the minimum, so the range still lies outside and the model refuses it. The
// callbacks passed here capture their caller's arguments by reference, so change must run before
// this returns and must not be kept.
bool UpdateRange(GridControl& g, int r1, int c1, int r2, int c2, const std::function<void(CellFormat&)>& change) {
  const CellRange range{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
  return M(g).updateFormats(range, change);
}

bool UpdateColumn(GridControl& g, int column, const std::function<void(ColumnFormat&)>& change) {
  return M(g).updateColumnFormat(column, change);
}

}  // namespace

// ---- content ----

void GridClear(GridControl& g) { M(g).clear(); }
bool GridSetCell(GridControl& g, int r, int c, const std::string& text) { return M(g).setText(r, c, text); }
std::string GridGetCell(const GridControl& g, int r, int c) { return M(g).text(r, c); }
// A result of 0 does not tell a real zero from text that is no number; GridGetCell shows which it
// is.
double GridCellNumber(const GridControl& g, int r, int c) { return M(g).number(r, c); }
// A tick is ordinary cell text, so setting one runs the same formulas and sums as typing, and a
// ticked cell counts as 1 in them.
bool GridSetCheck(GridControl& g, int r, int c, bool ticked) { return M(g).setText(r, c, ticked ? "1" : "0"); }
bool GridGetCheck(const GridControl& g, int r, int c) { return grid::IsTicked(M(g).text(r, c)); }
bool GridSetCellPicture(GridControl& g, int r, int c, const std::string& bytes) { return M(g).setPicture(r, c, bytes); }
int GridRowCount(const GridControl& g) { return M(g).rowCount(); }
int GridColumnCount(const GridControl& g) { return M(g).columnCount(); }
bool GridSetRowCount(GridControl& g, int count) { return M(g).setRowCount(count); }
bool GridSetColumnCount(GridControl& g, int count) { return M(g).setColumnCount(count); }
int GridFixedRows(const GridControl& g) { return M(g).fixedRows(); }
int GridFixedColumns(const GridControl& g) { return M(g).fixedColumns(); }
bool GridSetFixedRows(GridControl& g, int count) { return M(g).setFixedRows(count); }
bool GridSetFixedColumns(GridControl& g, int count) { return M(g).setFixedColumns(count); }

// The append mark is turned into the row count before the insertion, which makes it the index of
// the new row afterwards: with 5 rows, position becomes 5 and the title goes to row 5, column 0.
// The result speaks for the insertion alone; a title the model refuses, as in a grid without
// columns, still gives true.
bool GridInsertRow(GridControl& g, const std::string& title, int position) {
  if (position == kGridAppend) position = M(g).rowCount();
  if (!M(g).insertRows(position, 1)) return false;
  if (!title.empty()) M(g).setText(position, 0, title);
  return true;
}

// Mirrors GridInsertRow, with the title going to row 0 of the new column. In a grid without rows
// the column is added and the title is dropped.
bool GridInsertColumn(GridControl& g, const std::string& title, int position) {
  if (position == kGridAppend) position = M(g).columnCount();
  if (!M(g).insertColumns(position, 1)) return false;
  if (!title.empty()) M(g).setText(0, position, title);
  return true;
}

bool GridDeleteRow(GridControl& g, int row) { return M(g).removeRows(row, 1); }
bool GridDeleteColumn(GridControl& g, int column) { return M(g).removeColumns(column, 1); }

int GridCurrentRow(const GridControl& g) { return M(g).currentRow(); }
int GridCurrentColumn(const GridControl& g) { return M(g).currentColumn(); }
// Scrolls only once the model has accepted the cell, so a refused position leaves the view where
// it was. An earlier block selection is lost, because setCurrent selects the single cell.
bool GridSetCurrentCell(GridControl& g, int r, int c) {
  if (!M(g).setCurrent(r, c)) return false;
  g.scrollToCell(r, c);
  return true;
}

int GridRowHeight(const GridControl& g, int row) { return M(g).rowHeight(row); }
bool GridSetRowHeight(GridControl& g, int row, int height) { return M(g).setRowHeight(row, height); }
int GridColumnWidth(const GridControl& g, int column) { return M(g).columnWidth(column); }
bool GridSetColumnWidth(GridControl& g, int column, int width) { return M(g).setColumnWidth(column, width); }
void GridSetCommonRowHeight(GridControl& g, int height) { M(g).setAllRowHeights(height); }
void GridSetCommonColumnWidth(GridControl& g, int width) { M(g).setAllColumnWidths(width); }
// The width of the control itself, whereas GridContentWidth adds up the columns: columns totalling
// 900 pixels in a control 600 wide give 600 here and 900 there.
int GridWidth(const GridControl& g) { return g.width(); }
int GridContentWidth(const GridControl& g) { return M(g).totalWidth(); }

// The corners go on in the order given, without the sorting UpdateRange does.
bool GridSelectRange(GridControl& g, int r1, int c1, int r2, int c2) { return M(g).select(CellRange{r1, c1, r2, c2}); }
bool GridSelectAll(GridControl& g) { return M(g).selectAll(); }
int GridSelectionStartRow(const GridControl& g) { return M(g).selection().top; }
int GridSelectionStartColumn(const GridControl& g) { return M(g).selection().left; }
int GridSelectionEndRow(const GridControl& g) { return M(g).selection().bottom; }
int GridSelectionEndColumn(const GridControl& g) { return M(g).selection().right; }

// ---- column formats ----

bool GridColumnType(GridControl& g, int column, int type) {
  // The test relies on the type constants forming one run from kText to kFixedList. Cells with a
  // cellType of their own keep it when the column's type changes.
  if (type < grid::kText || type > grid::kFixedList) return false;
  return UpdateColumn(g, column, [&](ColumnFormat& f) { f.type = type; });
}
int GridGetColumnType(const GridControl& g, int column) {
  // columnFormat returns a reference and has no way to report failure, so the column is checked
  // first and -1 stands for one outside.
  return column >= 0 && column < M(g).columnCount() ? M(g).columnFormat(column).type : -1;
}
bool GridColumnDecimals(GridControl& g, int column, int decimals) {
  if (decimals < 0 || decimals > 15) return false;
  return UpdateColumn(g, column, [&](ColumnFormat& f) { f.decimals = decimals; });
}
bool GridColumnDateFormat(GridControl& g, int column, int format) {
  if (format < 1 || format > 8) return false;
  return UpdateColumn(g, column, [&](ColumnFormat& f) { f.dateFormat = format; });
}
bool GridColumnCurrency(GridControl& g, int column, int code, const std::string& symbol) {
  // kRmb is accepted by a test of its own, next to the run from kUsd to kCustomCurrency.
  if (code != grid::kRmb && (code < grid::kUsd || code > grid::kCustomCurrency)) return false;
  return UpdateColumn(g, column, [&](ColumnFormat& f) {
    f.currency = code;
    // The symbol is kept for a custom currency only. Any other code empties it, so going from a
    // custom "pts" to kUsd leaves no old symbol behind.
    f.currencyText = code == grid::kCustomCurrency ? symbol : std::string();
  });
}
bool GridColumnPictureMode(GridControl& g, int column, int mode) {
  if (mode < grid::kStretch || mode > grid::kTile) return false;
  return UpdateColumn(g, column, [&](ColumnFormat& f) { f.pictureMode = mode; });
}
// Items are appended without a check for duplicates. The first item a column gets also stops it
// from offering the grid-wide list.
bool GridColumnAddListItem(GridControl& g, int column, const std::string& item) {
  return UpdateColumn(g, column, [&](ColumnFormat& f) { f.listItems.push_back(item); });
}
// With its own items gone, a list column offers the grid-wide items again.
bool GridClearColumnListItems(GridControl& g, int column) {
  return UpdateColumn(g, column, [&](ColumnFormat& f) { f.listItems.clear(); });
}
// This and GridAddListItem edit the model's vector directly, so onChanged is not called for them.
void GridClearListItems(GridControl& g) { M(g).gridListItems().clear(); }
void GridAddListItem(GridControl& g, const std::string& item) { M(g).gridListItems().push_back(item); }
bool GridColumnFormula(GridControl& g, int target, int left, int right, int op) {
  return M(g).setColumnFormula(target, left, right, op);
}
bool GridSetColumnSum(GridControl& g, int column, int first, int last, int result) {
  return M(g).setColumnSum(column, first, last, result);
}
bool GridClearColumnSum(GridControl& g, int column) { return M(g).clearColumnSum(column); }
void GridRecomputeSums(GridControl& g) { M(g).recomputeSums(); }

// ---- cell and range formats ----

std::string GridCellFontName(const GridControl& g, int r, int c) {
  // The cell is checked before format is called, since a reference cannot signal a cell outside.
  // An empty stored name means the grid's font.
  if (!M(g).isValid(r, c)) return {};
  const std::string& name = M(g).format(r, c).fontName;
  return name.empty() ? M(g).settings().fontName : name;
}
// An empty name is accepted and puts the cells back on the grid's font, as GridCellFontName reads
// it.
bool GridRangeFontName(GridControl& g, int r1, int c1, int r2, int c2, const std::string& name) {
  return UpdateRange(g, r1, c1, r2, c2, [&](CellFormat& f) { f.fontName = name; });
}
int GridCellFontSize(const GridControl& g, int r, int c) {
  if (!M(g).isValid(r, c)) return -1;
  const int size = M(g).format(r, c).fontSize;
  // A stored size of 0 or less means none was set. GridRangeFontSize refuses such values, so it
  // cannot put a cell back on the grid's size.
  return size > 0 ? size : M(g).settings().fontSize;
}
bool GridRangeFontSize(GridControl& g, int r1, int c1, int r2, int c2, int size) {
  if (size <= 0 || size > grid::kMaxFontPoints) return false;
  return UpdateRange(g, r1, c1, r2, c2, [&](CellFormat& f) { f.fontSize = size; });
}
int GridCellFontStyle(const GridControl& g, int r, int c) {
  return M(g).isValid(r, c) ? M(g).format(r, c).fontStyle : -1;
}
bool GridRangeFontStyle(GridControl& g, int r1, int c1, int r2, int c2, int flags) {
  // 15 is binary 1111, so any mix of four flags passes. The flags replace the old style rather
  // than add to it: 1 set on a cell holding 2 leaves 1.
  if (flags < 0 || flags > 15) return false;
  return UpdateRange(g, r1, c1, r2, c2, [&](CellFormat& f) { f.fontStyle = flags; });
}
Colour GridCellTextColour(const GridControl& g, int r, int c) {
  if (!M(g).isValid(r, c)) return -1;
  const Colour colour = M(g).format(r, c).textColour;
  // Negative marks an unset colour. The test must include 0, which is a real colour, or such text
  // would take the grid's colour instead.
  return colour >= 0 ? colour : M(g).settings().textColour;
}
bool GridRangeTextColour(GridControl& g, int r1, int c1, int r2, int c2, Colour colour) {
  if (colour < 0 || colour > 0xFFFFFF) return false;
  return UpdateRange(g, r1, c1, r2, c2, [&](CellFormat& f) { f.textColour = colour; });
}
Colour GridCellBackColour(const GridControl& g, int r, int c) { return grid::CellBackColour(M(g), r, c); }
bool GridRangeBackColour(GridControl& g, int r1, int c1, int r2, int c2, Colour colour) {
  if (colour < 0 || colour > 0xFFFFFF) return false;
  return UpdateRange(g, r1, c1, r2, c2, [&](CellFormat& f) { f.backColour = colour; });
}
int GridCellAlignment(const GridControl& g, int r, int c) {
  if (!M(g).isValid(r, c)) return -1;
  const int a = M(g).format(r, c).alignment;
  // An alignment set on the cell wins. kAlignAuto is resolved below, so callers never receive it.
  if (a != grid::kAlignAuto) return a;
  switch (M(g).columnFormat(c).type) {  // as drawn: numbers right, checks and pictures centred
    case grid::kNumber:
    case grid::kCurrency: return grid::kAlignRight;
    case grid::kCheck:
    case grid::kPicture: return grid::kAlignCentre;
    default: return grid::kAlignLeft;
  }
}
bool GridRangeAlignment(GridControl& g, int r1, int c1, int r2, int c2, int alignment) {
  if (alignment < grid::kAlignLeft || alignment > grid::kAlignRight) return false;
  return UpdateRange(g, r1, c1, r2, c2, [&](CellFormat& f) { f.alignment = alignment; });
}
int GridCellMargin(const GridControl& g, int r, int c) {
  if (!M(g).isValid(r, c)) return -1;
  const int m = M(g).format(r, c).margin;
  // 0 is a margin in its own right, so only a negative value falls back to the grid's.
  return m >= 0 ? m : M(g).settings().margin;
}
bool GridRangeMargin(GridControl& g, int r1, int c1, int r2, int c2, int margin) {
  if (margin < 0) return false;
  return UpdateRange(g, r1, c1, r2, c2, [&](CellFormat& f) { f.margin = margin; });
}
bool GridRangeReadOnly(GridControl& g, int r1, int c1, int r2, int c2, bool readOnly) {
  return UpdateRange(g, r1, c1, r2, c2, [&](CellFormat& f) { f.readOnly = readOnly; });
}
bool GridCellReadOnly(const GridControl& g, int r, int c) { return M(g).isReadOnly(r, c); }
bool GridAddCellLine(GridControl& g, int r, int c, int line) {
  if (line < grid::kDiagonal || line > grid::kCross) return false;
  // A cell holds one line value, so a later call replaces the earlier line instead of drawing
  // both.
  return UpdateRange(g, r, c, r, c, [&](CellFormat& f) { f.line = line; });
}
bool GridRemoveCellLine(GridControl& g, int r, int c) {
  return UpdateRange(g, r, c, r, c, [&](CellFormat& f) { f.line = grid::kNoLine; });
}
bool GridMergeRange(GridControl& g, int r1, int c1, int r2, int c2) {
  // Sorts the corners as UpdateRange does, so they may be given in any order.
  return M(g).merge(CellRange{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)});
}
bool GridSplitCell(GridControl& g, int r, int c) { return M(g).split(r, c); }
bool GridZebraStripes(GridControl& g, int mode, Colour odd, Colour even) {
  if (mode < 0 || mode > 2) return false;
  M(g).updateSettings([&](grid::GridSettings& s) { s.zebra = grid::ZebraStripes{mode, odd, even}; });
  return true;
}

// ---- settings ----

const grid::GridSettings& GridGetSettings(const GridControl& g) { return M(g).settings(); }
// Overwrites the whole structure, without the checks made by functions such as GridZebraStripes.
// To change one field, copy what GridGetSettings returns, alter the copy and pass it here.
void GridSetSettings(GridControl& g, const grid::GridSettings& settings) {
  M(g).updateSettings([&](grid::GridSettings& s) { s = settings; });
}
bool GridSetEditable(GridControl& g, bool on) {
  // An edit under way is cancelled before editing is switched off, so that no editor stays open on
  // a grid that no longer allows it.
  if (!on) g.cancelEdit();
  M(g).updateSettings([&](grid::GridSettings& s) { s.editable = on; });
  return true;
}
bool GridSetBlockSelection(GridControl& g, bool on) {
  M(g).updateSettings([&](grid::GridSettings& s) { s.blockSelection = on; });
  return true;
}

// ---- files ----

bool GridSaveFile(const GridControl& g, const std::string& path) { return grid::SaveGridFile(M(g), path); }
bool GridLoadFile(GridControl& g, const std::string& path) {
  // Loading replaces the cells, so an open edit would otherwise refer to content that is gone. The
  // edit is lost even when the load then fails.
  g.cancelEdit();
  return grid::LoadGridFile(M(g), path);
}
// Takes no grid, so read it straight after the call that failed, before another file operation.
const std::string& GridFileError() { return grid::GridFileLastError(); }

// ---- printing ----

void GridPrintHeading(GridControl& g, const std::string& text, const std::string& fontName, int size, bool bold,
                      int alignment) {
  // Text, boldness and alignment are written on every call, while an empty font name or a size out
  // of range keeps the earlier one: size 0 after 16 leaves 16. An alignment outside 0 to 3 becomes
  // 0.
  M(g).updatePrintSettings([&](grid::PrintSettings& p) {
    p.headingText = text;
    if (!fontName.empty()) p.headingFont = fontName;
    if (size > 0 && size <= grid::kMaxFontPoints) p.headingSize = size;
    p.headingBold = bold;
    p.headingAlignment = alignment >= 0 && alignment <= 3 ? alignment : 0;
  });
}

bool GridPrintMargin(GridControl& g, int side, int mm) {
  // The limit is divided by 10 instead of multiplying mm, so a huge mm is refused before the
  // multiplication below could overflow.
  if (side < kMarginLeft || side > kMarginBottom || mm > grid::kMaxPrintDistance / 10) return false;
  // Distances are stored in tenths of a millimetre: 25 mm becomes 250. The side doubles as the
  // parameter number, so the margin constants must keep the order of the first four entries in
  // GridPrintParameter.
  return GridPrintParameter(g, side, mm * 10);
}

bool GridPrintParameter(GridControl& g, int number, int value) {
  if (number < 1 || number > 9 || value < 0) return false;
  // Numbers 1 to 7 are distances; 8 and 9 are choices from 0 to 3, so number 8 with value 4 is
  // refused.
  if (value > (number <= 7 ? grid::kMaxPrintDistance : 3)) return false;
  M(g).updatePrintSettings([&](grid::PrintSettings& p) {
    // The order of this table is the public numbering: number 5 picks index 4, headerSpace. A new
    // entry belongs at the end, with the limits above adjusted to match; moving one changes what
    // existing callers set.
    int* fields[] = {&p.marginLeft,  &p.marginRight, &p.marginTop,  &p.marginBottom, &p.headerSpace,
                     &p.footerSpace, &p.leastMargin, &p.pageNumber, &p.repeatTitles};
    *fields[number - 1] = value;
  });
  return true;
}

void GridPrintPaper(GridControl& g, const std::string& paperName) {
  M(g).updatePrintSettings([&](grid::PrintSettings& p) { p.paperName = paperName; });
}
void GridPrintShowDialog(GridControl& g, bool on) {
  M(g).updatePrintSettings([&](grid::PrintSettings& p) { p.showPrintDialog = on; });
}
void GridPrintPreviewButton(GridControl& g, bool on) {
  M(g).updatePrintSettings([&](grid::PrintSettings& p) { p.previewPrintButton = on; });
}

// The preview is already shown when the caller receives it, so the pointer is for further use, not
// for opening it.
grid::GridPrintPreview* GridPrintPreview(GridControl& g) {
  auto* preview = new grid::GridPrintPreview(M(g), g.window());
  preview->show();
  return preview;
}

bool GridPrint(GridControl& g) { return grid::PrintGridOnDefaultPrinter(M(g), &g); }
bool GridPrintToPdf(GridControl& g, const std::string& path) { return grid::PrintGridToPdf(M(g), path); }

}  // namespace platform
