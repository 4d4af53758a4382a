#pragma once
// Plain values of the grid control: colours, cell and column formats, ranges,
// display settings and print settings. No Qt widgets here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::grid {

// Limits that keep a typed or damaged count from exhausting memory or
// overflowing pixel offsets (rows x largest height stays below 2^31).
inline constexpr int kMaxRows = 200000;
inline constexpr int kMaxColumns = 10000;
inline constexpr long long kMaxCells = 5000000;
inline constexpr int kMaxCellSize = 10000;   // pixels, for a row height or column width
inline constexpr int kMaxFontPoints = 1000;  // a font size; its pixel size stays far from overflow

// Colours are Windows colour values 0x00BBGGRR (0x0000FF is red, 0xFF0000 blue);
// kDefaultColour means "not set, use the grid's own colour".
using Colour = std::int64_t;
inline constexpr Colour kDefaultColour = -1;

// Column types.
enum ColumnType : int {
  kText = 1,
  kNumber = 2,
  kDate = 3,
  kList = 4,   // drop-down list that also takes typed text
  kCheck = 5,  // "1" ticked, "0" or empty not ticked
  kPicture = 6,
  kCurrency = 7,
  kFixedList = 8,  // drop-down list whose items are the only choices
};

// Font style flags.
enum FontStyle : int { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

// Horizontal alignment; 0 lets the column type decide (numbers right, else left).
enum Alignment : int { kAlignAuto = 0, kAlignLeft = 1, kAlignCentre = 2, kAlignRight = 3 };

// Lines drawn inside a cell.
enum CellLine : int { kNoLine = 0, kDiagonal = 1, kDoubleDiagonal = 2, kCross = 3 };

// Grid lines between cells.
enum LineType : int { kLinesNone = 0, kLinesHorizontal = 1, kLinesVertical = 2, kLinesBoth = 3 };

// Picture display modes.
enum PictureMode : int { kStretch = 1, kCentre = 2, kTopLeft = 3, kFit = 4, kTile = 5 };

// Currency symbol codes; kCustomCurrency uses the column's own text.
enum Currency : int { kUsd = 1, kEur = 2, kGbp = 3, kCustomCurrency = 4, kRmb = 8 };

// Format of one cell; absent fields take the grid's defaults.
struct CellFormat {
  std::string fontName;  // empty: the grid's font
  int fontSize = 0;      // points; 0: the grid's size
  int fontStyle = 0;     // FontStyle flags
  Colour textColour = kDefaultColour;
  Colour backColour = kDefaultColour;
  int alignment = kAlignAuto;
  int margin = -1;  // pixels inside the cell; -1: the grid's margin
  bool readOnly = false;
  int line = kNoLine;
  int cellType = 0;  // this cell's own ColumnType (a form's photo cell); 0: the column's
  bool operator==(const CellFormat&) const = default;
};

struct Cell {
  std::string text;
  std::shared_ptr<const CellFormat> format;  // null: default format (shared copy-on-write)
  std::string picture;                       // encoded image bytes (PNG, JPEG, ...), empty: none
};

// Product (or other arithmetic) of two columns, written into the column that owns it.
struct ColumnFormula {
  int left = -1;
  int right = -1;
  int op = 0;  // 1 add, 2 subtract, 3 multiply, 4 divide; 0: none
  bool operator==(const ColumnFormula&) const = default;
};

struct ColumnFormat {
  int type = kText;
  int decimals = -1;   // -1: numbers shown as entered
  int dateFormat = 1;  // 1..8, see cell_text.h
  int currency = kRmb;
  std::string currencyText;  // symbol for kCustomCurrency
  int pictureMode = kFit;
  std::vector<std::string> listItems;
  ColumnFormula formula;
  bool operator==(const ColumnFormat&) const = default;
};

// A rectangle of cells, both corners inclusive.
struct CellRange {
  int top = -1;
  int left = -1;
  int bottom = -1;
  int right = -1;
  bool contains(int row, int column) const { return row >= top && row <= bottom && column >= left && column <= right; }
  bool isSingleCell() const { return top == bottom && left == right; }
  bool operator==(const CellRange&) const = default;
};

// A column sum: rows first..last of the column are added up into row result.
struct ColumnSum {
  int column = -1;
  int first = -1;
  int last = -1;
  int result = -1;
  bool operator==(const ColumnSum&) const = default;
};

// Stripes painted under cells that have no background of their own.
struct ZebraStripes {
  int mode = 0;  // 0 off, 1 by rows, 2 by columns
  Colour odd = kDefaultColour;
  Colour even = kDefaultColour;
  bool operator==(const ZebraStripes&) const = default;
};

struct GridSettings {
  std::string fontName = "宋体";
  int fontSize = 9;
  int defaultRowHeight = 22;
  int defaultColumnWidth = 80;
  int margin = 2;
  int lineType = kLinesBoth;
  Colour lineColour = 0xC0C0C0;
  Colour textColour = 0x000000;
  Colour backColour = 0xFFFFFF;
  Colour highlightColour = 0xF0D8B0;  // background of the selected block
  Colour titleBackColour = 0xEEEEEE;  // background of the fixed rows and columns
  Colour selectedTextColour = kDefaultColour;
  bool editable = true;
  bool blockSelection = true;
  bool rowResizable = true;
  bool columnResizable = true;
  // Display switches: 1 highlight the current row, 2 frame the current cell,
  // 3 highlight the current column; the highlight uses displayColour.
  bool displaySwitch[3] = {false, true, false};
  Colour displayColour = 0xFAE6D5;
  ZebraStripes zebra;
  bool operator==(const GridSettings&) const = default;
};

// Print parameters (sizes in millimetres).
// Largest distance a print setting takes, in tenths of a millimetre (half a metre).
inline constexpr int kMaxPrintDistance = 5000;

struct PrintSettings {
  std::string headingText;
  std::string headingFont = "宋体";
  int headingSize = 16;
  bool headingBold = true;
  int headingAlignment = 0;  // 1 left, 2 centre, 3 right, 0 centre as well
  // Distances in tenths of a millimetre.
  int marginLeft = 190;
  int marginRight = 190;
  int marginTop = 190;
  int marginBottom = 190;
  int headerSpace = 80;  // between the heading and the grid
  int footerSpace = 50;  // between the grid and the page number
  int leastMargin = 0;   // no side of the page gets a smaller margin than this
  int orientation = 0;   // 0 and 1 portrait, 2 landscape
  int pageNumber = 2;    // footer "第N页/共M页": 0 none, 1 left, 2 centre, 3 right
  int repeatTitles = 1;  // fixed titles on every page: 0 none, 1 rows, 2 columns, 3 both
  std::string paperName = "A4";
  bool showPrintDialog = false;
  bool previewPrintButton = true;
  bool operator==(const PrintSettings&) const = default;
};

}  // namespace platform::grid
