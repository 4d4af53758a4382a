/*
 * Turns the staff roster into a printable report: page layout from the ini file, bands and columns
 * built in code, records copied from a table by events. RosterPrintLayout chooses the layout
 * fields, BuildRosterReport shapes the model from a view, and RosterReportEvents supplies the
 * handlers that set visibility, header texts and rows when the report runs. Those handlers hold
 * the report and the view by reference, so both must outlive them, and they read the view as it is
 * at that moment. Bands and boxes are looked up again by name, and fields are matched by position,
 * so building and filling must agree on both.
 */
#include "personnel/roster_report.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "platform/ini/ini_file.h"
#include "platform/report/report_builder.h"
#include "platform/table/table.h"
#include "platform/text/date_time.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"
#include "printing/page_layout.h"

namespace personnel {
namespace {

namespace rpt = platform::report;

constexpr char kTitleBand[] = "主标题头";
constexpr char kSubtitleBand[] = "副标题头";
constexpr char kHeaderBand[] = "页眉头";
// The full-width colon between the object and the range of a query; RosterHeaders splits on it.
constexpr char kQuerySeparator[] = "：";
constexpr unsigned kHighlight = 0xFFEEF2FF;  // red 238, green 242, blue 255

// A field beyond the end counts as 0, so a short layout leads to the callers' fallbacks instead of
// an index out of range.
double LayoutNumber(const std::vector<std::string>& layout, std::size_t field) {
  return field < layout.size() ? platform::ToNumber(layout[field]) : 0;
}

// A height of zero or less makes the box as tall as its band, which is what the two page-header
// boxes ask for.
rpt::Box& AddHeaderBox(rpt::Band& band, const std::string& name, double width, double height, double size, int align,
                       int dock, bool bold) {
  rpt::Box& box = rpt::AddBox(band, rpt::BoxKind::Static, name);
  box.width = width;
  box.height = height > 0 ? height : band.height;
  box.dock = dock;
  box.center = dock == rpt::kDockLeft || dock == rpt::kDockRight ? 0 : 3;
  box.align = align;
  box.background = 0;
  rpt::FontDescription font;
  font.size = size;
  font.bold = bold;
  box.font = font;
  return box;
}

// The name given here is the one FindBand searches for when the report initialises.
rpt::Band& AddHeaderBand(rpt::ReportModel& model, const std::string& name) {
  rpt::Band& band = rpt::InsertReportHeader(model, 1);
  band.name = name;
  band.repeatOnPage = true;
  return band;
}

// Gives a pointer into the model, or null when no header band has that name; callers test it
// before use.
rpt::Band* FindBand(rpt::ReportModel& model, const std::string& name) {
  for (rpt::Band& band : model.reportHeaders)
    if (band.name == name) return &band;
  return nullptr;
}

// A field value as the roster shows it: dates without a time of 0:00.
std::string FieldCellText(const platform::FieldValue& value) {
  if (const auto* date = std::get_if<platform::DateTime>(&value)) {
    if (date->IsEmpty()) return {};
    // A value at exactly 0:00:00 is shown as a date alone; one at 8:30 goes on to the general
    // conversion below.
    if (date->hour == 0 && date->minute == 0 && date->second == 0) return platform::DateToText(*date);
  }
  return platform::ValueToText(value);
}

}  // namespace

// Saved text that is blank after trimming gives way to the default. Either one is then fitted to
// the fixed number of fields, because the rest of the code addresses the fields by index.
std::vector<std::string> ReadRosterLayout(const std::string& iniPath, const std::string& section,
                                          const std::string& defaultText) {
  std::string text = platform::IniRead(iniPath, section, printing::kLayoutKey);
  if (platform::Trim(text).empty()) text = defaultText;
  return printing::FitLayoutFields(text, printing::kPageLayoutFields);
}

std::vector<std::string> RosterPrintLayout(const std::string& iniPath, const std::string& section,
                                           const std::string& defaultText, const core::TextTable& columns) {
  std::vector<std::string> layout = ReadRosterLayout(iniPath, section, defaultText);
  // A saved layout is the user's choice and is left alone; one that is already landscape has
  // nothing to turn.
  if (printing::HasSavedPageLayout(iniPath, section) || static_cast<int>(LayoutNumber(layout, 6)) == 1) return layout;
  double shown = 0;
  // Only a third cell of "0" hides a column. A row without that cell counts as shown, and one
  // without a width adds nothing.
  for (const std::vector<std::string>& column : columns)
    if (!(column.size() > 2 && column[2] == "0")) shown += RosterColumnWidthCm(column.size() > 1 ? column[1] : "");
  // Margins are in millimetres and the paper width in centimetres: with the default 20, 20 and
  // 21.0 the room is 21 - 40 / 10 = 17 cm.
  const double room = LayoutNumber(layout, 8) - (LayoutNumber(layout, 0) + LayoutNumber(layout, 1)) / 10;
  // Only the orientation changes. The paper sizes keep their portrait order, and BuildRosterReport
  // takes the height as the page width for landscape.
  if (shown > room) layout[6] = "1";
  return layout;
}

void ApplyLayoutToReport(rpt::Report& report, const std::vector<std::string>& layout) {
  rpt::PrinterSettings& p = report.Printer();
  p.leftMargin = LayoutNumber(layout, 0) / 10;
  p.rightMargin = LayoutNumber(layout, 1) / 10;
  p.topMargin = LayoutNumber(layout, 2) / 10;
  p.bottomMargin = LayoutNumber(layout, 3) / 10;
  p.orientation =
      static_cast<int>(LayoutNumber(layout, 6)) == 1 ? rpt::kOrientationLandscape : rpt::kOrientationPortrait;
  const std::string paper = layout.size() > 7 ? layout[7] : "";
  // The custom paper is set by its size code, other papers by name; an empty field leaves the
  // printer's paper as it is.
  if (paper == printing::kCustomPaper)
    p.paperSize = rpt::kPaperSizeCustom;
  else if (!paper.empty())
    p.paperName = paper;
  // A paper of no size would lay nothing out: the sizes keep the printer's own then.
  const double width = LayoutNumber(layout, 8), height = LayoutNumber(layout, 9);
  // Width and height are tested separately, so one can be taken while the other keeps the
  // printer's value.
  if (width >= 1 && width <= 300) p.paperWidth = width;
  if (height >= 1 && height <= 300) p.paperHeight = height;
}

// The pixel count is cut to a whole number before conversion: a width of "12.5" gives 68.75, so 68
// pixels. Zero or negative widths give 0.
double RosterColumnWidthCm(const std::string& width) {
  const double pixels = std::trunc(platform::ToNumber(width) * 5.5);
  return pixels > 0 ? rpt::PixelsToCm(pixels) : 0;
}

// Adds bands, fields and columns without removing earlier ones, so it expects a newly created
// report, as RosterWindow::Rebuild gives it. Each column row must have at least its name cell.
void BuildRosterReport(rpt::Report& report, const RosterView& view, RosterReportKind kind) {
  rpt::ReportModel& model = report.Model();
  report.SetTitle(kRosterReportTitle);
  // Comes first because the page width below is read back from the printer settings.
  ApplyLayoutToReport(report, view.layout);
  // Whole centimetres of the page as it lies: A4 landscape gives 29 and a half of 14, portrait
  // gives 21 and 10. Margins are not subtracted.
  const double w = std::trunc(model.printer.orientation == rpt::kOrientationLandscape ? model.printer.paperHeight
                                                                                      : model.printer.paperWidth);
  const double half = std::trunc(w / 2);
  rpt::EnsureDetailGrid(model);
  AddHeaderBox(AddHeaderBand(model, kTitleBand), "主标题", w, 1, 18, rpt::kAlignMiddleCenter, rpt::kDockBottom, true);
  AddHeaderBox(AddHeaderBand(model, kSubtitleBand), "副标题", w, 1, 14, rpt::kAlignTop | rpt::kAlignCenter,
               rpt::kDockBottom, true);
  rpt::Band& header = AddHeaderBand(model, kHeaderBand);
  AddHeaderBox(header, "页眉左", half, 0, 12, rpt::kAlignBottom | rpt::kAlignLeft, rpt::kDockLeft, false);
  AddHeaderBox(header, "页眉右", half, 0, 12, rpt::kAlignBottom | rpt::kAlignRight, rpt::kDockRight, false);

  // Millimetres to centimetres, so 5 becomes 0.5; a missing, zero or negative field falls back to
  // 0.5 cm.
  const double footer = LayoutNumber(view.layout, 5) / 10;
  rpt::Band& band = rpt::EnsurePageFooter(model, footer > 0 ? footer : 0.5);
  rpt::Box& page =
      rpt::AddBox(band, rpt::BoxKind::Memo, "页码", "第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页");
  page.width = 5;
  page.height = band.height;
  page.center = 3;
  page.align = rpt::kAlignMiddleCenter;
  page.background = 0;
  rpt::FontDescription pageFont;
  pageFont.size = 10;
  page.font = pageFont;

  rpt::DetailGrid& grid = model.detail;
  rpt::FontDescription font;
  font.size = 9;
  grid.font = font;
  grid.fitWidth = true;  // columns wider than the page are narrowed to it, never cut off
  // Hidden columns get a field and a column too. This keeps field i + 1, column i and view row i
  // in step; the initialise event does the hiding.
  for (std::size_t i = 0; i < view.columns.size(); ++i) {
    const std::string& name = view.columns[i][0];
    rpt::AddField(model, name);
    rpt::Column& column = rpt::AddColumn(model, name, name, name,
                                         RosterColumnWidthCm(view.columns[i].size() > 1 ? view.columns[i][1] : ""));
    column.titleAlign = rpt::kAlignTop | rpt::kAlignCenter;
    column.contentAlign = rpt::kAlignMiddleCenter;
    rpt::FontDescription title = font;
    title.bold = true;
    column.titleFont = title;
    // The first two columns are marked by bold text and a background, in the roster's own report
    // only.
    if (kind == RosterReportKind::Roster && i < 2) {
      column.contentFont = title;
      column.titleBackground = kHighlight;
      column.contentBackground = kHighlight;
    }
  }
}

// The title is set in any case; the other three texts need a query that splits into exactly two
// parts. With "部门：销售" and "共12人" the roster gets left "销售     共12人" and right "查询对象：部门", while the
// extension gets left "对象：部门/人数：共12人" and right "范围：销售".
RosterHeaderTexts RosterHeaders(const RosterView& view, RosterReportKind kind) {
  RosterHeaderTexts texts;
  texts.title = platform::Trim(view.title);
  const std::vector<std::string> parts = platform::SplitText(view.query, kQuerySeparator);
  if (parts.size() != 2) return texts;
  const std::string& object = parts[0];
  const std::string& range = parts[1];
  texts.subtitle = "范围查询结果";
  if (kind == RosterReportKind::Roster) {
    texts.left = range + "     " + view.countText;
    texts.right = "查询对象：" + object;
  } else {
    texts.left = "对象：" + object + "/人数：" + view.countText;
    texts.right = "范围：" + range;
  }
  return texts;
}

// The returned handlers keep references to `report` and `view`, so neither may be destroyed or
// moved while the events can still run.
rpt::ReportEvents RosterReportEvents(rpt::Report& report, const RosterView& view, RosterReportKind kind,
                                     std::function<void(int)> counted, std::function<void(const std::string&)> failed) {
  rpt::ReportEvents events;
  events.initialize = [&report, &view, kind] {
    rpt::ReportModel& model = report.Model();
    const bool query = view.mode != 1;
    // The subtitle and page header describe a query, so they are hidden when the view shows the
    // whole staff table.
    for (const char* name : {kSubtitleBand, kHeaderBand})
      if (rpt::Band* band = FindBand(model, name)) band->visible = query;
    // Only the extension report takes its page-header height from the layout: 8 mm becomes 0.8 cm,
    // and a value that is not positive becomes 0.5.
    if (rpt::Band* band = FindBand(model, kHeaderBand); band && query && kind == RosterReportKind::Extension) {
      const double height = LayoutNumber(view.layout, 4) / 10;
      band->height = height > 0 ? height : 0.5;
    }
    // Visibility is set anew on each run, so columns shown or hidden in the view need no rebuilt
    // report. The loop stops at the shorter of the two lists.
    for (std::size_t i = 0; i < model.detail.columns.size() && i < view.columns.size(); ++i)
      model.detail.columns[i].visible = !(view.columns[i].size() > 2 && view.columns[i][2] == "0");
    // The extension prints the count text already in the view, so its headers can be set now; the
    // roster's must wait until its records are counted.
    if (kind == RosterReportKind::Extension) {
      const RosterHeaderTexts texts = RosterHeaders(view, kind);
      report.SetBoxText("主标题", texts.title);
      report.SetBoxText("副标题", texts.subtitle);
      report.SetBoxText("页眉左", texts.left);
      report.SetBoxText("页眉右", texts.right);
    }
  };
  events.fetchRecords = [&report, &view, kind, counted = std::move(counted), failed = std::move(failed)] {
    int count = 0;
    std::string why;
    // The rows are read whole before the report takes any: a roster that
    // stopped at a damaged block would show part of the staff as all of them.
    std::vector<std::vector<std::string>> rows;
    const bool read = view.files.books.ReadWholeIfPresent(
        view.SourceTable(),
        [&](platform::TableHandle h) {
          // Fields are matched by position, so the smaller count limits the copy: a table of 20
          // fields under 25 columns leaves the last five without values.
          const int fields = std::min<int>(platform::TableFieldCount(h), static_cast<int>(view.columns.size()));
          return core::WalkTable(h, [&](const platform::Record& r) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int j = 1; j <= fields; ++j) row.push_back(FieldCellText(r.Value(j)));
          });
        },
        &why);
    // After a failed read the collected rows are dropped and the report gets no records.
    if (read) {
      for (const std::vector<std::string>& row : rows) {
        report.AppendRecord();
        // Report fields count from 1, the cells of a row from 0.
        for (std::size_t j = 0; j < row.size(); ++j) report.SetFieldValue(static_cast<int>(j) + 1, row[j]);
        report.PostRecord();
        ++count;
      }
    } else if (failed) {
      failed(why);
    }
    // Also runs after a failed read, so the count passed on and printed is then 0 instead of that
    // of the previous fetch.
    if (kind == RosterReportKind::Roster) {
      if (counted) counted(count);
      // The view is const here and its count text may come from an earlier fetch, so the headers
      // are made from a copy carrying the new count.
      RosterView shown = view;
      shown.countText = "共" + std::to_string(count) + "人";
      const RosterHeaderTexts texts = RosterHeaders(shown, kind);
      report.SetBoxText("主标题", texts.title);
      report.SetBoxText("副标题", texts.subtitle);
      report.SetBoxText("页眉左", texts.left);
      report.SetBoxText("页眉右", texts.right);
    }
  };
  return events;
}

}  // namespace personnel
