#pragma once
// The grid operations the program's windows call, on a GridControl. Rows and
// columns count from 0; ranges are given as first row, first column, last row,
// last column. A row or column outside the grid (-1 included) changes nothing:
// setters return false, getters return an empty text, -1 or false.
// These calls raise no grid events.
#include <string>

#include "platform/grid/grid_control.h"
#include "platform/grid/grid_types.h"

namespace platform::grid {
class GridPrintPreview;
}

namespace platform {

using grid::Colour;
using grid::GridControl;

// ---- content ----
void GridClear(GridControl& grid);  // texts, pictures, formats, merges, protections, formulas, sums
bool GridSetCell(GridControl& grid, int row, int column, const std::string& text);
std::string GridGetCell(const GridControl& grid, int row, int column);
double GridCellNumber(const GridControl& grid, int row, int column);  // empty or not a number: 0
bool GridSetCheck(GridControl& grid, int row, int column, bool ticked);
bool GridGetCheck(const GridControl& grid, int row, int column);
bool GridSetCellPicture(GridControl& grid, int row, int column, const std::string& imageBytes);  // empty: none
int GridRowCount(const GridControl& grid);
int GridColumnCount(const GridControl& grid);
bool GridSetRowCount(GridControl& grid, int count);
bool GridSetColumnCount(GridControl& grid, int count);
int GridFixedRows(const GridControl& grid);
int GridFixedColumns(const GridControl& grid);
bool GridSetFixedRows(GridControl& grid, int count);
bool GridSetFixedColumns(GridControl& grid, int count);

// Position kGridAppend (the default) adds after the last row or column; any other
// position inserts before that row or column. The title goes into the new row's
// first cell (the new column's top cell).
inline constexpr int kGridAppend = -2;
bool GridInsertRow(GridControl& grid, const std::string& title = "", int position = kGridAppend);
bool GridInsertColumn(GridControl& grid, const std::string& title = "", int position = kGridAppend);
bool GridDeleteRow(GridControl& grid, int row);
bool GridDeleteColumn(GridControl& grid, int column);

int GridCurrentRow(const GridControl& grid);  // -1 when there is no current cell
int GridCurrentColumn(const GridControl& grid);
bool GridSetCurrentCell(GridControl& grid, int row, int column);  // also scrolls it into view

int GridRowHeight(const GridControl& grid, int row);
bool GridSetRowHeight(GridControl& grid, int row, int height);
int GridColumnWidth(const GridControl& grid, int column);
bool GridSetColumnWidth(GridControl& grid, int column, int width);
void GridSetCommonRowHeight(GridControl& grid, int height);  // every row, and rows added later
void GridSetCommonColumnWidth(GridControl& grid, int width);
int GridWidth(const GridControl& grid);         // the control's width in pixels
int GridContentWidth(const GridControl& grid);  // the columns' widths added up

bool GridSelectRange(GridControl& grid, int firstRow, int firstColumn, int lastRow, int lastColumn);
bool GridSelectAll(GridControl& grid);
int GridSelectionStartRow(const GridControl& grid);  // -1 when nothing is selected
int GridSelectionStartColumn(const GridControl& grid);
int GridSelectionEndRow(const GridControl& grid);
int GridSelectionEndColumn(const GridControl& grid);

// ---- column formats ----
bool GridColumnType(GridControl& grid, int column, int type);  // grid::ColumnType 1..8
int GridGetColumnType(const GridControl& grid, int column);
bool GridColumnDecimals(GridControl& grid, int column, int decimals);
bool GridColumnDateFormat(GridControl& grid, int column, int format);  // 1..8, see cell_text.h
bool GridColumnCurrency(GridControl& grid, int column, int code, const std::string& customSymbol = "");
bool GridColumnPictureMode(GridControl& grid, int column, int mode);
bool GridColumnAddListItem(GridControl& grid, int column, const std::string& item);
inline bool GridAddColumnListItem(GridControl& grid, int column, const std::string& item) {
  return GridColumnAddListItem(grid, column, item);
}
bool GridClearColumnListItems(GridControl& grid, int column);
// The grid's own list, offered by list columns without items of their own.
void GridClearListItems(GridControl& grid);
void GridAddListItem(GridControl& grid, const std::string& item);
// Column target := column left (operator) column right on every row below the
// titles; operator 1 +, 2 -, 3 x, 4 /.
bool GridColumnFormula(GridControl& grid, int target, int left, int right, int op);
bool GridSetColumnSum(GridControl& grid, int column, int firstRow, int lastRow, int resultRow);
bool GridClearColumnSum(GridControl& grid, int column);
void GridRecomputeSums(GridControl& grid);

// ---- cell and range formats ----
std::string GridCellFontName(const GridControl& grid, int row, int column);
bool GridRangeFontName(GridControl& grid, int r1, int c1, int r2, int c2, const std::string& name);
int GridCellFontSize(const GridControl& grid, int row, int column);
bool GridRangeFontSize(GridControl& grid, int r1, int c1, int r2, int c2, int size);
int GridCellFontStyle(const GridControl& grid, int row, int column);  // grid::FontStyle flags
bool GridRangeFontStyle(GridControl& grid, int r1, int c1, int r2, int c2, int flags);
Colour GridCellTextColour(const GridControl& grid, int row, int column);  // as drawn; -1 outside
bool GridRangeTextColour(GridControl& grid, int r1, int c1, int r2, int c2, Colour colour);
Colour GridCellBackColour(const GridControl& grid, int row, int column);  // as drawn (title, stripes); -1 outside
bool GridRangeBackColour(GridControl& grid, int r1, int c1, int r2, int c2, Colour colour);
int GridCellAlignment(const GridControl& grid, int row, int column);  // 1 left, 2 centre, 3 right, -1 outside
bool GridRangeAlignment(GridControl& grid, int r1, int c1, int r2, int c2, int alignment);
int GridCellMargin(const GridControl& grid, int row, int column);
bool GridRangeMargin(GridControl& grid, int r1, int c1, int r2, int c2, int margin);
bool GridRangeReadOnly(GridControl& grid, int r1, int c1, int r2, int c2, bool readOnly);
bool GridCellReadOnly(const GridControl& grid, int row, int column);
bool GridAddCellLine(GridControl& grid, int row, int column, int line);  // 1 diagonal, 2 double, 3 cross
bool GridRemoveCellLine(GridControl& grid, int row, int column);
bool GridMergeRange(GridControl& grid, int r1, int c1, int r2, int c2);
inline bool GridMergeCells(GridControl& grid, int r1, int c1, int r2, int c2) {
  return GridMergeRange(grid, r1, c1, r2, c2);
}
bool GridSplitCell(GridControl& grid, int row, int column);
bool GridZebraStripes(GridControl& grid, int mode, Colour odd, Colour even);  // mode 1 rows, 2 columns, 0 off

// ---- settings (line type and colour, colours, switches, display switches) ----
const grid::GridSettings& GridGetSettings(const GridControl& grid);
void GridSetSettings(GridControl& grid, const grid::GridSettings& settings);
bool GridSetEditable(GridControl& grid, bool on);
bool GridSetBlockSelection(GridControl& grid, bool on);

// ---- files ----
bool GridSaveFile(const GridControl& grid, const std::string& path);
bool GridLoadFile(GridControl& grid, const std::string& path);  // false: the grid is unchanged
const std::string& GridFileError();

// ---- printing ----
// Alignment 1 left, 2 centre, 3 right, 0 centre; size in points.
void GridPrintHeading(GridControl& grid, const std::string& text, const std::string& fontName, int size, bool bold,
                      int alignment);
enum GridMarginSide : int { kMarginLeft = 1, kMarginRight = 2, kMarginTop = 3, kMarginBottom = 4 };
// A whole number of millimetres for one side (stored as tenths, like parameters 1-4).
bool GridPrintMargin(GridControl& grid, int side, int millimetres);
// Print parameters by number. Distances are in tenths of a millimetre, so the
// statements' usual "80,30,80,20,60,60,30" gives margins of 8, 3, 8 and 2 mm,
// 6 mm under the heading and above the page number, and no margin under 3 mm.
//   1-4  margins left, right, top, bottom
//   5    space between the heading and the grid
//   6    space between the grid and the page number
//   7    least margin: a side set narrower (parameters 1-4 or GridPrintMargin)
//        prints with this one, to stay clear of the edge a printer cannot reach
//   8    page number place: 0 none, 1 left, 2 centre, 3 right
//   9    repeated titles: 0 none, 1 rows, 2 columns, 3 both
// A number outside 1-9, a negative value, a distance over half a metre or a
// place or title choice over 3 changes nothing and gives false.
bool GridPrintParameter(GridControl& grid, int number, int value);
void GridPrintPaper(GridControl& grid, const std::string& paperName);
void GridPrintShowDialog(GridControl& grid, bool on);
void GridPrintPreviewButton(GridControl& grid, bool on);
grid::GridPrintPreview* GridPrintPreview(GridControl& grid);  // non-modal, deletes itself on close
// The default printer, through the print dialog when the settings ask for it
// or there is none; false when cancelled or nothing was printed.
bool GridPrint(GridControl& grid);
bool GridPrintToPdf(GridControl& grid, const std::string& path);

}  // namespace platform
