/*
 * Turns a grid and a print request into a report model whose records are fed from memory.
 * BuildGridPrintReport drives it: it reads the layout fields, sets the page, adds headers and
 * columns to the same model, and last binds the event that appends the rows. The page comes before
 * the headers because their side boxes are sized from the sheet geometry. Column fields are added
 * in grid order, and both the title groups and the record feed rely on that order through 1-based
 * numbers. CollectGridTitles first flattens one or two title rows into names and group entries.
 */
#include "printing/grid_print_report.h"

#include <algorithm>
#include <cmath>

#include "platform/report/report_builder.h"
#include "platform/report/report_layout.h"
#include "platform/text/text_ops.h"
#include "printing/apply_page_layout.h"
#include "printing/page_layout.h"

namespace printing {

namespace rpt = platform::report;

namespace {

// Drops the plain space character alone; tabs, line breaks and full-width blanks stay, so IsBlank
// does not treat them as blank.
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char ch : text)
    if (ch != ' ') out += ch;
  return out;
}

bool IsBlank(const std::string& text) { return WithoutBlanks(text).empty(); }

// Each group described once, at its last column, as "title/first/.../last".
// A group over one column keeps its title when the column has a title of its
// own below it (借方 over 金额); a title spanning both rows needs no group.
void DescribeGroups(std::vector<std::string>& e, const std::vector<std::string>& names) {
  const int n = static_cast<int>(e.size());
  if (n == 0) return;
  // Columns are counted from 1 here, as in the finished entries, while the vectors count from 0.
  auto entry = [&](int f) -> std::string& { return e[f - 1]; };
  // CollectGridTitles gives a title spanning both rows the same text as name and as group, so
  // equal texts mean no group. Otherwise 借方 over 金额 at column 4 becomes "借方/4".
  auto singleGroup = [&](int f) {
    return IsBlank(entry(f)) || entry(f) == names[f - 1] ? std::string() : entry(f) + "/" + std::to_string(f);
  };
  if (n == 1) {
    if (!IsBlank(entry(1))) entry(1) += "/1";
    return;
  }
  // Holds the group still open: its title, then its column numbers. A blank entry means the group
  // on its left goes on. With 应发项目 at column 3, blanks at 4 and 5 and a new title at 6, it starts
  // as "应发项目/3", grows by "/4", and column 5 receives "应发项目/3/4/5".
  std::string running;
  if (IsBlank(entry(2))) running = entry(1) + "/1";  // a group starts at the first column
  entry(1) = IsBlank(entry(2)) ? std::string() : singleGroup(1);
  // Each step looks one column ahead to see whether the group ends, so the loop stops before the
  // last column, which is settled after it.
  for (int f = 2; f < n; ++f) {
    const std::string number = std::to_string(f);
    if (IsBlank(entry(f))) {
      if (!IsBlank(entry(f + 1))) {
        entry(f) = running + "/" + number;
        running.clear();
      } else {
        running += "/" + number;
      }
    } else {
      if (IsBlank(entry(f + 1))) {
        running = entry(f) + "/" + number;
        entry(f).clear();
      } else {
        entry(f) = singleGroup(f);
      }
    }
  }
  // A blank last entry always finds a group open, because the step before it saw the blank ahead
  // and started or extended one.
  if (IsBlank(entry(n))) {
    entry(n) = running + "/" + std::to_string(n);
  } else {
    const std::string single = singleGroup(n);
    entry(n) = single.empty() ? " " : single;
  }
}

// The grid keeps red in the low byte and the report keeps it in the third, under a full alpha
// byte: grid 0x000000FF becomes 0xFFFF0000. The default colour gives 0, which leaves the
// background unpainted.
unsigned ReportColour(platform::grid::Colour colour) {
  if (colour == platform::grid::kDefaultColour) return 0;
  const unsigned r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

int ContentAlign(int gridAlignment) {
  switch (gridAlignment) {
    case platform::grid::kAlignLeft: return rpt::kAlignMiddleLeft;
    case platform::grid::kAlignRight: return rpt::kAlignMiddle | rpt::kAlignRight;
    default: return rpt::kAlignMiddleCenter;
  }
}

// The font is set on every box made here; BuildHeaders relies on that when it changes the title's
// font through the returned reference.
rpt::Box& AddHeaderBox(rpt::Band& band, const std::string& text, double width, int align, int dock, double size,
                       bool bold) {
  rpt::Box& box = rpt::AddBox(band, rpt::BoxKind::Static, "", WithoutBlanks(text));
  box.width = width;
  box.height = 1;
  box.dock = dock;
  box.center = dock == rpt::kDockLeft || dock == rpt::kDockRight ? 0 : 3;  // a docked box keeps its edge
  box.background = 0;                                                      // boxes of one line must not hide each other
  box.align = align;
  rpt::FontDescription font;
  font.size = size;
  font.bold = bold;
  box.font = font;
  return box;
}

// The layout in use: the saved one of the section, else the default.
LayoutFields GridPrintLayout(const GridPrintRequest& request) {
  if (request.iniFile.empty()) return FitLayoutFields(kGridLayoutDefault, kPageLayoutFields);
  return ReadPageLayout(request.iniFile, request.section, kGridLayoutDefault, kPageLayoutFields);
}

void SetGridPrintPage(rpt::PrinterSettings& printer, const GridPrintRequest& request, const LayoutFields& fields) {
  SetLayoutMargins(printer, fields);
  // An empty file name skips the lookup and takes the default branch, in step with
  // GridPrintLayout. With a saved layout the request's orientation is not read.
  if (!request.iniFile.empty() && HasSavedPageLayout(request.iniFile, request.section)) {
    SetSavedLayoutPaper(printer, fields);
  } else {
    printer.orientation = request.orientation;
    SetDefaultLayoutPaper(printer, fields);
  }
}

void BuildHeaders(rpt::ReportModel& model, const GridPrintRequest& request, double g, double footerBoxHeight) {
  const double w = std::trunc(g);
  rpt::Band& titleBand = rpt::InsertReportHeader(model, 1);
  rpt::Box& title = AddHeaderBox(titleBand, request.title, w, rpt::kAlignMiddleCenter, rpt::kDockBottom, 18, true);
  if (!request.titleFont.empty()) {
    title.font->family = request.titleFont;
    title.font->size = std::clamp(request.titleSize, 6, 72);
    title.font->bold = false;
  }
  // With a subtitle the title sinks to the bottom of its band and the subtitle rises to the top of
  // the next, so the two lines stand close together.
  if (!request.subtitle.empty()) {
    title.align = rpt::kAlignBottom | rpt::kAlignCenter;
    rpt::Band& band = rpt::InsertReportHeader(model, 1);
    AddHeaderBox(band, request.subtitle, w, rpt::kAlignTop | rpt::kAlignCenter, rpt::kDockBottom, 14, true);
  }
  // The side boxes are docked to the page's edges, so a grid narrower than the page
  // shares the page's width out instead of its own: half a narrow grid cuts a header off.
  const double room = std::max(g, rpt::ComputeSheetGeometry(model.printer).formWidth);
  // For an 8 cm grid on a sheet with 19 cm of form width, three headers get 19 / 2.5 = 7.6, cut to
  // 7 cm each; the grid's own width would leave them 3 cm.
  const int boxWidth = HeaderBoxWidth(room, request.leftHeader, request.centreHeader, request.rightHeader);
  if (boxWidth != 0) {
    rpt::Band& band = rpt::InsertReportHeader(model, 1);
    AddHeaderBox(band, request.leftHeader, boxWidth, rpt::kAlignMiddleLeft, rpt::kDockLeft, 14, false);
    AddHeaderBox(band, request.centreHeader, boxWidth, rpt::kAlignMiddleCenter, rpt::kDockNone, 14, false);
    AddHeaderBox(band, request.rightHeader, boxWidth, rpt::kAlignMiddle | rpt::kAlignRight, rpt::kDockRight, 14, false);
  }
  rpt::Band& footer = rpt::EnsurePageFooter(model, 0.5);
  rpt::Box& page =
      rpt::AddBox(footer, rpt::BoxKind::Memo, "页码", "第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页");
  page.height = footerBoxHeight;
  page.width = 5;
  page.center = 3;
  page.align = rpt::kAlignMiddleCenter;
  page.background = 0;  // taller than its band: it must not hide the last rows
  rpt::FontDescription font;
  font.size = 10;
  page.font = font;
}

void BuildColumns(rpt::ReportModel& model, const platform::grid::GridModel& grid) {
  rpt::DetailGrid& detail = rpt::EnsureDetailGrid(model);
  rpt::FontDescription font;
  font.size = 9;
  detail.font = font;
  detail.repeatStyle = rpt::kRepeatOnPage;
  // Columns keep the grid's widths; only a grid wider than the paper is narrowed
  // to it, since columns past the paper's edge would print cut-off figures.
  detail.fitWidth = true;
  const GridTitles titles = CollectGridTitles(grid);
  const int titleRows = grid.fixedRows();
  const int columns = grid.columnCount();
  std::vector<std::string> fieldNames;
  for (int c = 0; c < columns; ++c) {
    // Two-level titles repeat names (借方/金额, 贷方/金额): fields stay apart.
    std::string name = titles.names[c];
    // A second 金额 at column 4 becomes the field "金额#4", while its printed title stays 金额.
    if (rpt::FieldIndex(model, name) >= 0) name += "#" + std::to_string(c + 1);
    rpt::AddField(model, name);
    rpt::Column& column = rpt::AddColumn(model, name, titles.names[c], name, rpt::PixelsToCm(grid.columnWidth(c)));
    column.titleAlign = titleRows == 1 ? (rpt::kAlignTop | rpt::kAlignCenter) : rpt::kAlignMiddleCenter;
    rpt::FontDescription titleFont = font;
    titleFont.bold = true;
    column.titleFont = titleFont;
    column.titleBackground = ReportColour(grid.format(0, c).backColour);
    // The format of grid row 2 decides the alignment for the whole column.
    column.contentAlign = ContentAlign(grid.format(2, c).alignment);
    fieldNames.push_back(name);
  }
  if (titleRows <= 1) {
    detail.titleHeight = std::max(0.6, rpt::PixelsToCm(grid.rowHeight(0)));
    return;
  }
  for (int c = 0; c < columns; ++c) {
    const std::vector<std::string> items = platform::SplitText(titles.groups[c], "/");
    if (items.size() < 2 || IsBlank(items[0])) continue;  // no title, or no columns to span
    rpt::TitleGroup group;
    group.name = "项目";
    group.text = items[0];
    group.align = rpt::kAlignTop | rpt::kAlignCenter;
    rpt::FontDescription groupFont = font;
    groupFont.bold = true;
    group.font = groupFont;
    for (size_t i = 1; i < items.size(); ++i) {
      // Entries count columns from 1, and fieldNames turns the number into the unique field name,
      // so a group over the second 金额 is not tied to the first. A piece that is no number reads as
      // 0 and is skipped by the range test instead of indexing outside the list.
      const int number = std::atoi(items[i].c_str());
      if (number >= 1 && number <= columns) group.columns.push_back(fieldNames[number - 1]);
    }
    detail.titleGroups.push_back(group);
    // The title area has to hold the group line and the column titles below it: a first row of 0.6
    // cm gives 1.32 cm.
    detail.titleHeight = rpt::PixelsToCm(grid.rowHeight(0)) * 2.2;
  }
}

}  // namespace

// Walks the columns from left to right and leaves a group blank where a merged title merely
// continues, which is the sign DescribeGroups reads. With one title row the groups stay blank and
// are not described.
GridTitles CollectGridTitles(const platform::grid::GridModel& grid) {
  GridTitles titles;
  const int columns = grid.columnCount();
  const bool twoLevels = grid.fixedRows() >= 2;
  std::string carried;  // a merged group title continues to the right
  for (int c = 0; c < columns; ++c) {
    std::string name, group;
    if (!twoLevels) {
      name = grid.text(0, c);
    } else {
      const std::string raw = grid.text(0, c);
      if (!raw.empty()) carried = raw;
      const std::string sub = grid.text(1, c);
      // Without a second-row title the column takes the upper title as both name and group, which
      // DescribeGroups later recognises as a title spanning both rows. With one, the group is the
      // raw upper text, so it stays empty under a merged title.
      if (sub.empty()) {
        name = carried;
        group = carried;
      } else {
        name = sub;
        group = raw;
      }
    }
    if (c == columns - 1) {
      if (name.empty()) name = " ";
      if (group.empty()) group = " ";
    }
    titles.names.push_back(name);
    titles.groups.push_back(group);
  }
  if (grid.fixedRows() != 1) DescribeGroups(titles.groups, titles.names);
  return titles;
}

// The result is cut, not rounded: from 19 cm one header gets 19, left with right 9, all three 7.
// Three boxes together are wider than the line and overlap, so AddHeaderBox gives them no
// background.
int HeaderBoxWidth(double g, const std::string& left, const std::string& centre, const std::string& right) {
  const bool l = !left.empty(), c = !centre.empty(), r = !right.empty();
  double width = 0;
  if (l + c + r == 1)
    width = g;
  else if (l && r && !c)
    width = g / 2;
  else if (l && c && !r)
    width = g / 2;
  else if (l && c && r)
    width = g / 2.5;
  return static_cast<int>(std::trunc(width));
}

// Ten rows with two title rows give {2, 8}; a grid with nothing below its titles gives a count of
// 0. The upper limit keeps first + count within the grid's rows.
FedRows GridPrintRows(const platform::grid::GridModel& grid) {
  if (grid.fixedRows() == 1) return {1, std::max(0, grid.rowCount() - 1)};
  const int first = std::min(2, grid.rowCount());
  return {first, std::max(0, std::min(grid.rowCount() - grid.fixedRows(), grid.rowCount() - first))};
}

rpt::ReportHandle BuildGridPrintReport(const GridPrintRequest& request, const platform::grid::GridModel& grid) {
  auto report = std::make_shared<rpt::Report>();
  report->SetTitle(kGridPrintDocumentName);
  rpt::ReportModel& model = report->Model();
  const LayoutFields fields = GridPrintLayout(request);
  SetGridPrintPage(model.printer, request, fields);
  BuildHeaders(model, request, rpt::PixelsToCm(grid.totalWidth()), LayoutNumber(fields[kFooterDistance]));
  BuildColumns(model, grid);
  // The rows are copied now, so a preview outliving its grid window stays whole; each cell
  // as the grid shows it (amounts with the column's decimals).
  const FedRows fed = GridPrintRows(grid);
  std::vector<std::vector<std::string>> rows;
  for (int r = fed.first; r < fed.first + fed.count; ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < grid.columnCount(); ++c) row.push_back(grid.shownText(r, c));
    rows.push_back(std::move(row));
  }
  // The event is kept by the report, so it holds a plain pointer: an owning handle inside it would
  // make the report own itself and never be freed.
  rpt::Report* raw = report.get();
  report->BindEvents({{}, [raw, rows = std::move(rows)] {
                        for (const auto& row : rows) {
                          raw->AppendRecord();
                          // Fields are numbered from 1 in the order BuildColumns added them, so
                          // cell c belongs to field c + 1. The rows are only read here, not used
                          // up.
                          for (size_t c = 0; c < row.size(); ++c) raw->SetFieldValue(static_cast<int>(c) + 1, row[c]);
                          raw->PostRecord();
                        }
                      }});
  return report;
}

}  // namespace printing
