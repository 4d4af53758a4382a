// The roster's reports built in code: columns from the roster rows, the
// records of the view's table, the title and query headers, page numbers.
#include "personnel/roster_report.h"

#include <gtest/gtest.h>

#include "personnel/staff_table.h"
#include "personnel_roster_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/ini/ini_file.h"
#include "platform/report/report_api.h"
#include "platform/report/report_builder.h"
#include "platform/table/table.h"

namespace {

using personnel::RosterReportKind;
using personnel::RosterView;
namespace rpt = platform::report;

// Puts together by hand the view a report is built from. The columns come from the folder's staff
// table, so that table has to be made first and still be readable here. Without a stored layout
// the default is used.
RosterView ViewOf(const personnel_roster::PersonnelFolder& folder) {
  RosterView view;
  view.files = folder.Files();
  std::string why;
  personnel::LoadRosterColumns(view.files, &view.columns, &why);
  view.layout = personnel::ReadRosterLayout(view.files.Settings(), "花名册", personnel::kRosterLayoutDefault);
  view.title = "职工花名册";
  return view;
}

// Looks through the report headers only and gives null when none has the name. The pointer leads
// into the report's own model, so it is of use only as long as that model stays as it is.
const rpt::Band* Band(const rpt::Report& report, const std::string& name) {
  for (const rpt::Band& b : report.Model().reportHeaders)
    if (b.name == name) return &b;
  return nullptr;
}

TEST(RosterReport, ShowsEveryRecordInTheShownColumnsAndCountsThem) {
  personnel_roster::PersonnelFolder folder;
  folder.MakeStaffTable(personnel_roster::SmallDesign(),
                        {{{"档案编号", "001"}, {"姓名", "张三"}, {"出生年月", "1980-05-06"}, {"应收款", "2.5"}},
                         {{"档案编号", "002"}, {"姓名", "李四"}}});
  RosterView view = ViewOf(folder);
  // The third text of a column row is its shown flag. It is changed before the report is built,
  // because the build takes the visibility from the view.
  view.columns[2][2] = "0";  // 岗位 hidden
  platform::ReportHandle report;
  platform::ReportCreate(report);
  personnel::BuildRosterReport(*report, view, RosterReportKind::Roster);
  // Starts at -1 so that a callback that never ran differs from a count of 0.
  int counted = -1;
  // Bound after the build and before Generate, so that the records and their count are there when
  // the report is laid out.
  platform::ReportBindEvents(
      *report, personnel::RosterReportEvents(*report, view, RosterReportKind::Roster, [&](int n) { counted = n; }));
  rpt::LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));

  EXPECT_EQ(counted, 2);
  ASSERT_EQ(report->Records().size(), 2u);
  EXPECT_EQ(report->RecordText(0, "姓名"), "张三");
  EXPECT_EQ(report->RecordText(0, "出生年月"), "1980-05-06");
  EXPECT_EQ(report->RecordText(0, "应收款"), "2.5");
  const auto& columns = report->Model().detail.columns;
  // A hidden column stays in the model with visible set to false, so an index into the view's
  // columns is also the index in the report.
  ASSERT_EQ(columns.size(), view.columns.size());
  EXPECT_TRUE(columns[0].visible);
  EXPECT_FALSE(columns[2].visible) << "flag 0";
  EXPECT_FALSE(columns[5].visible) << "部门 is hidden by default";
  EXPECT_NE(columns[0].contentBackground, 0u) << "the roster marks its first two columns";
  EXPECT_EQ(columns[2].contentBackground, 0u);
  // A width unit is 5.5 pixels here: 18 gives 99, just as 12 gives 66 in the print layout test.
  EXPECT_DOUBLE_EQ(columns[4].width, rpt::PixelsToCm(99)) << "a width of 18";
  EXPECT_FALSE(Band(*report, "副标题头")->visible) << "mode 1 shows no query header";
  EXPECT_EQ(rpt::FindBox(report->Model(), "主标题")->text, "职工花名册");
  // The box keeps the placeholders as they are; the page numbers are not yet filled into the
  // model's text.
  EXPECT_EQ(rpt::FindBox(report->Model(), "页码")->text, "第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页");
}

// The query text is split at the full-width colon, and only a text of exactly two parts fills the
// headers. 部门：财务部 gives 部门 and 财务部, which the two kinds of report place differently; with no colon
// or with two, only the title is left.
TEST(RosterReport, AQueryDescriptionFillsTheHeadersOfEachReport) {
  const struct {
    const char* query;
    RosterReportKind kind;
    personnel::RosterHeaderTexts expected;
  } cases[] = {
      {"部门：财务部", RosterReportKind::Roster, {"职工花名册", "范围查询结果", "财务部     共3人", "查询对象：部门"}},
      {"部门：财务部",
       RosterReportKind::Extension,
       {"职工花名册", "范围查询结果", "对象：部门/人数：共3人", "范围：财务部"}},
      {"部门财务部", RosterReportKind::Roster, {"职工花名册", "", "", ""}},
      {"a：b：c", RosterReportKind::Extension, {"职工花名册", "", "", ""}},
      {"", RosterReportKind::Roster, {"职工花名册", "", "", ""}},
  };
  for (const auto& c : cases) {
    RosterView view;
    // The blanks around the title are there to be trimmed; the expected title has none.
    view.title = " 职工花名册 ";
    view.query = c.query;
    view.countText = "共3人";
    const personnel::RosterHeaderTexts t = personnel::RosterHeaders(view, c.kind);
    EXPECT_EQ(t.title, c.expected.title) << c.query;
    EXPECT_EQ(t.subtitle, c.expected.subtitle) << c.query;
    EXPECT_EQ(t.left, c.expected.left) << c.query;
    EXPECT_EQ(t.right, c.expected.right) << c.query;
  }
}

// Without a saved layout the roster turns landscape when its shown columns
// would not fit the default's portrait A4; a saved layout is kept as it is.
TEST(RosterReport, PrintLayoutTurnsLandscapeForWideColumns) {
  // The hidden columns come first, and they must not count towards the width.
  auto columns = [](int count, int hidden) {
    core::TextTable table;
    for (int i = 0; i < count; ++i) table.push_back({"栏" + std::to_string(i), "12", i < hidden ? "0" : "1"});
    return table;  // each 66 pixels, about 1.75 cm
  };
  // Twenty-five columns make about 44 cm, far over the 21 cm of the page, while eight make about
  // 14 cm. With 18 of 25 hidden, seven are left at about 12 cm. The saved rows go against their
  // widths on purpose: 25 columns stay portrait and 3 stay landscape.
  const struct {
    const char* name;
    const char* saved;
    core::TextTable columns;
    const char* orientation;
  } cases[] = {
      {"twenty-five columns", "", columns(25, 0), "1"},
      {"a few columns", "", columns(8, 0), "0"},
      {"many, most hidden", "", columns(25, 18), "0"},
      {"saved portrait", "20,20,15,15,8,5,0,A4,21.0,29.7", columns(25, 0), "0"},
      {"saved landscape", "20,20,15,15,8,5,1,A4,21.0,29.7", columns(3, 0), "1"},
  };
  for (const auto& c : cases) {
    personnel_roster::PersonnelFolder folder;
    const std::string ini = folder.Files().Settings();
    // An empty text counts as no saved layout, which lets one loop cover both situations.
    platform::IniWrite(ini, "花名册", "边距文本", c.saved);
    const std::vector<std::string> layout =
        personnel::RosterPrintLayout(ini, "花名册", personnel::kRosterLayoutDefault, c.columns);
    ASSERT_EQ(layout.size(), 10u) << c.name;
    // Field 6 is the orientation, 0 for portrait and 1 for landscape.
    EXPECT_EQ(layout[6], c.orientation) << c.name;
    EXPECT_EQ(layout[7], "A4") << c.name;
  }
}

TEST(RosterReport, StoredLayoutsAreCutOrPaddedToTenFields) {
  personnel_roster::PersonnelFolder folder;
  const std::string ini = folder.Files().Settings();
  // An empty text gives the whole default, twelve fields lose the last two, and eight are padded
  // with two empty ones. A short layout is not completed from the default.
  const struct {
    const char* stored;
    std::vector<std::string> fields;
  } cases[] = {
      {"", {"20", "20", "15", "15", "8", "5", "0", "A4", "21.0", "29.7"}},
      {"1,2,3,4,5,6,1,A3,29.7,42,x,y", {"1", "2", "3", "4", "5", "6", "1", "A3", "29.7", "42"}},
      {"1,2,3,4,5,6,0,B5", {"1", "2", "3", "4", "5", "6", "0", "B5", "", ""}},
  };
  for (const auto& c : cases) {
    platform::IniWrite(ini, "花名册", "边距文本", c.stored);
    EXPECT_EQ(personnel::ReadRosterLayout(ini, "花名册", personnel::kRosterLayoutDefault), c.fields) << c.stored;
  }

  platform::ReportHandle report;
  platform::ReportCreate(report);
  // Margins are stored in millimetres and reach the printer in centimetres, so 25 becomes 2.5. The
  // paper width and height are already centimetres and go over unchanged.
  personnel::ApplyLayoutToReport(*report, {"25", "15", "10", "5", "8", "5", "1", "自定义", "20", "30"});
  // A reference into the report, so the checks after the second layout see its effect too.
  const rpt::PrinterSettings& p = report->Printer();
  EXPECT_DOUBLE_EQ(p.leftMargin, 2.5);
  EXPECT_DOUBLE_EQ(p.bottomMargin, 0.5);
  EXPECT_EQ(p.orientation, rpt::kOrientationLandscape);
  EXPECT_EQ(p.paperSize, rpt::kPaperSizeCustom);
  EXPECT_DOUBLE_EQ(p.paperWidth, 20);
  // A damaged paper size keeps the printer's own rather than laying out nothing.
  personnel::ApplyLayoutToReport(*report, {"0", "0", "0", "0", "0", "0", "0", "A4", "0", "-5"});
  // Neither 0 nor -5 is a usable size, so the 20 by 30 set by the first layout remains.
  EXPECT_DOUBLE_EQ(p.paperWidth, 20);
  EXPECT_DOUBLE_EQ(p.paperHeight, 30);
}

TEST(RosterReport, AnUnreadableTableGivesAnEmptyReportAndSaysWhy) {
  personnel_roster::PersonnelFolder folder;
  folder.MakeStaffTable(personnel_roster::SmallDesign(), {{{"档案编号", "001"}}});
  RosterView view = ViewOf(folder);
  // The view has its columns by now. The tables are closed before the file is overwritten, so that
  // the report has to open the damaged file itself.
  platform::TableCloseAll();
  platform::WriteFileBytes(folder.Files().StaffTable(), "not a table");
  platform::ReportHandle report;
  platform::ReportCreate(report);
  personnel::BuildRosterReport(*report, view, RosterReportKind::Roster);
  int counted = -1;
  std::string why;
  platform::ReportBindEvents(*report, personnel::RosterReportEvents(
                                          *report, view, RosterReportKind::Roster, [&](int n) { counted = n; },
                                          [&](const std::string& w) { why = w; }));
  rpt::LaidReport laid;
  // Generating succeeds even so. The failure shows only in the text handed to the second callback,
  // and the count callback still runs, with 0 in place of the -1 set above.
  ASSERT_TRUE(report->Generate(laid));
  EXPECT_EQ(counted, 0);
  EXPECT_TRUE(report->Records().empty());
  EXPECT_FALSE(why.empty());
}

}  // namespace
