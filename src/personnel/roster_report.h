#pragma once
// The staff reports built in code: the roster's report and the extension
// report of "应用扩展". Both carry a title, a subtitle and a page header (shown
// for a query's result), one text column per roster column and the page
// numbers in the footer; the events fill them from the table of the view.
//
//   RosterView view{files, columns, layout, 1, title, query, ""};
//   ReportHandle report; platform::ReportCreate(report);
//   BuildRosterReport(*report, view, RosterReportKind::Roster);
//   platform::ReportBindEvents(*report, RosterReportEvents(*report, view, kind, onCounted));
#include <functional>
#include <string>
#include <vector>

#include "core/text_table.h"
#include "personnel/personnel_files.h"
#include "platform/report/report.h"

namespace personnel {

inline constexpr char kRosterTitleSuffix[] = "职工花名册";
inline constexpr char kRosterReportTitle[] = "Tavrin软件表格打印";
inline constexpr char kRosterLayoutDefault[] = "20,20,15,15,8,5,0,A4,21.0,29.7";
inline constexpr char kRosterLayoutReloadDefault[] = "20,20,15,15,0.8,0.5,0,A4,21.0,29.7";

enum class RosterReportKind { Roster, Extension };

// What the roster shows: the staff table (mode 1) or the last query's result
// (mode 2), through the roster column rows.
struct RosterView {
  PersonnelFiles files;
  core::TextTable columns;          // name, width, shown[, ""]
  std::vector<std::string> layout;  // the ten page-layout fields
  int mode = 1;
  std::string title;      // organisation + "职工花名册"
  std::string query;      // "" or object "：" range
  std::string countText;  // "共n人" of the roster's last fetch

  std::string SourceTable() const { return mode == 1 ? files.StaffTable() : files.QueryResults(); }
};

// The ten layout fields of the section's "边距文本" (the default when empty).
std::vector<std::string> ReadRosterLayout(const std::string& iniPath, const std::string& section,
                                          const std::string& defaultText);

// The layout the roster prints with: the section's saved one as it is; without
// one, the default turned to landscape when the shown columns are wider than
// its portrait page leaves room for (the default design's 25 columns are).
std::vector<std::string> RosterPrintLayout(const std::string& iniPath, const std::string& section,
                                           const std::string& defaultText, const core::TextTable& columns);

// Margins (mm to cm), orientation and paper of the layout onto the printer.
void ApplyLayoutToReport(platform::report::Report& report, const std::vector<std::string>& layout);

// Title, subtitle and page-header bands, the page-number footer and the text
// columns; the roster's report marks its first two columns.
void BuildRosterReport(platform::report::Report& report, const RosterView& view, RosterReportKind kind);

// The events: initialise shows the bands and columns of the view, fetch copies
// every record of the view's table as texts (by position) and hands the count
// to `counted`. A table that cannot be read gives an empty report and
// `failed` hears why.
platform::report::ReportEvents RosterReportEvents(platform::report::Report& report, const RosterView& view,
                                                  RosterReportKind kind, std::function<void(int)> counted,
                                                  std::function<void(const std::string&)> failed = {});

// The texts of the title and header boxes for a view.
struct RosterHeaderTexts {
  std::string title, subtitle, left, right;
};
RosterHeaderTexts RosterHeaders(const RosterView& view, RosterReportKind kind);

// A roster width figure as report centimetres: width x 5.5 screen pixels.
double RosterColumnWidthCm(const std::string& width);

}  // namespace personnel
