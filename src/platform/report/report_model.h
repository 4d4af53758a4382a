#pragma once
// The document model of a report: page set-up, parameters, the record set, and
// the bands with their boxes. A template file fills it (template_parser.h), or a
// program builds it in code; the layout (report_layout.h) turns it into pages.
// Lengths are centimetres, font sizes points.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::report {

enum class ValueType { Text, Integer, Float, Boolean, DateTime };

// Orientation codes as the callers pass them.
enum Orientation { kOrientationDefault = 0, kOrientationPortrait = 1, kOrientationLandscape = 2 };
constexpr int kPaperSizeCustom = 256;

struct PrinterSettings {
  double leftMargin = 2.5, rightMargin = 2.5, topMargin = 2.5, bottomMargin = 2.5;
  int orientation = kOrientationDefault;
  std::string paperName = "A4";  // used unless paperSize is kPaperSizeCustom
  int paperSize = 0;             // kPaperSizeCustom: width x height below
  double paperWidth = 21.0, paperHeight = 29.7;
  int pageDivideCount = 1;  // forms per sheet, stacked from top to bottom
  bool divideLine = true;   // a dashed line between the forms of a sheet
};

// Alignment codes: vertical 16 top, 32 middle, 64 bottom plus horizontal
// 1 left, 2 centre, 4 right (18 TopCenter, 34 MiddleCenter, 36 MiddleRight ...).
enum Align {
  kAlignLeft = 1,
  kAlignCenter = 2,
  kAlignRight = 4,
  kAlignTop = 16,
  kAlignMiddle = 32,
  kAlignBottom = 64,
  kAlignMiddleLeft = 33,
  kAlignMiddleCenter = 34,
};

// Dock codes of a box inside its band.
enum Dock { kDockNone = 0, kDockLeft = 1, kDockTop = 2, kDockRight = 3, kDockBottom = 4, kDockFill = 5 };

struct FontDescription {
  std::string family = "宋体";
  double size = 10.5;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

enum class LineStyle { Solid, Dash, DashDotDot, Double };

struct Parameter {
  std::string name;
  ValueType type = ValueType::Text;
  std::string format;
  std::string value;  // as set, a text
};

struct FieldDef {
  std::string name;
  ValueType type = ValueType::Text;
  std::string format;
};

enum class BoxKind {
  Static,     // fixed text
  Memo,       // text with [#expression#] parts
  Field,      // a record field, formatted
  Parameter,  // a parameter, formatted
  Summary,    // sum of a field over the group or the report, formatted
  Line,       // from (left, top) to (left + width, top + height)
  Rect,       // a frame
};

struct Box {
  BoxKind kind = BoxKind::Static;
  std::string name;
  std::string text;      // Static, Memo
  std::string dataName;  // field (Field, Summary) or parameter name
  std::string format;    // empty: the field's or parameter's own format
  std::string column;    // when set, the box takes that detail column's left and width
  double left = 0, top = 0, width = 0, height = 0;
  int dock = kDockNone;
  int center = 0;  // 1 horizontally, 2 vertically, 3 both, inside the band
  int align = kAlignMiddleLeft;
  std::optional<FontDescription> font;  // none: the band's or report's font
  bool shrinkToFit = false;             // smaller font until the text fits the box
  bool wordWrap = false;
  bool vertical = false;  // characters stacked top to bottom
  bool border = false;    // frame around the box
  bool visible = true;
  unsigned background = 0xFFFFFFFF;  // 0xAARRGGBB; 0 alpha draws none
  unsigned foreground = 0xFF000000;
  LineStyle lineStyle = LineStyle::Solid;
  double lineWidth = 0.02;
  unsigned lineColor = 0xFF000000;
};

struct Band {
  std::string name;
  double height = 0;
  bool visible = true;
  bool repeatOnPage = false;    // report header: on every page (form), not only the first
  bool atBottom = false;        // report footer: at the bottom of the form
  bool keepWithDetail = false;  // group header: not alone at the foot of a page
  unsigned background = 0;      // 0xAARRGGBB; 0 alpha draws none
  std::optional<FontDescription> font;
  std::vector<Box> boxes;
};

struct Column {
  std::string name;
  std::string title;           // title cell text
  std::string titleParameter;  // when set, the title cell shows this parameter's value instead
  std::string dataField;       // field shown in the content cell
  double width = 2;
  bool visible = true;
  int titleAlign = kAlignMiddleCenter;
  int contentAlign = kAlignMiddleLeft;
  std::string format;  // empty: the field's format
  bool wordWrap = false;
  bool shrinkToFit = false;  // content cells: a smaller font until the text fits
  // Money column of ledger paper: the amount's digits one to a cell, the last
  // two cells 角 and 分, with rules between the cells (0: plain text).
  int digitCells = 0;
  std::optional<FontDescription> titleFont;
  std::optional<FontDescription> contentFont;
  unsigned titleBackground = 0;  // 0xAARRGGBB, 0 alpha: none
  unsigned contentBackground = 0;
};

// A title cell over several columns (a two-level column title).
struct TitleGroup {
  std::string name;
  std::string text;
  std::vector<std::string> columns;
  int align = kAlignMiddleCenter;
  std::optional<FontDescription> font;
  unsigned background = 0;
};

// Column-title repetition.
enum RepeatStyle { kRepeatNone = 0, kRepeatOnPage = 2, kRepeatOnGroup = 8 };

struct Group {
  std::string name;
  std::string byField;   // empty: one group over the whole report
  bool newPage = false;  // every group instance starts on a new page (form)
  Band header;
  Band footer;
};

struct DetailGrid {
  bool present = false;
  std::vector<Column> columns;
  std::vector<TitleGroup> titleGroups;
  double titleHeight = 0.6;
  int repeatStyle = kRepeatOnPage;
  double rowHeight = 0.6;
  int rowsPerPage = 0;  // 0: as many as fit; otherwise fixed, blank rows fill the page
  // The blank rows that fill the last page follow the group footers (a
  // ledger's month totals right under its lines) instead of preceding them.
  bool blankRowsAfterFooters = false;
  // With fixed rows: the page holds this many blocks of rowsPerPage rows side
  // by side, each under its own column titles, filled left to right.
  int pageColumns = 1;
  double pageColumnGap = 0.5;
  bool fitWidth = false;  // columns scaled down to the page width when wider
  bool gridLines = true;
  unsigned lineColor = 0xFF000000;  // the cells' frames
  std::optional<FontDescription> font;
  std::vector<Group> groups;  // outermost first
};

struct ReportModel {
  std::string name;
  std::string title;  // document name given to printers
  FontDescription font;
  PrinterSettings printer;
  std::vector<Parameter> parameters;
  std::vector<FieldDef> fields;
  std::vector<Band> reportHeaders;
  DetailGrid detail;
  std::vector<Band> reportFooters;
  std::optional<Band> pageHeader;
  std::optional<Band> pageFooter;
  std::vector<Box> freeBoxes;  // placed on every page (form), relative to its printable area
  std::string hooks;           // name of the computation hooks (report_hooks.h)
};

// Look-ups; null when absent.
Parameter* FindParameter(ReportModel& model, const std::string& name);
const Parameter* FindParameter(const ReportModel& model, const std::string& name);
int FieldIndex(const ReportModel& model, const std::string& name);  // -1 when absent
const Column* FindColumn(const DetailGrid& grid, const std::string& name);
// The first box of that name in the report headers and footers, the group
// bands, the page bands and the free boxes, in this order.
Box* FindBox(ReportModel& model, const std::string& name);
const Box* FindBox(const ReportModel& model, const std::string& name);

}  // namespace platform::report
