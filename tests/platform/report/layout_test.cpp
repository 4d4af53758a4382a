// Pagination, bands, groups and page numbers.
#include <gtest/gtest.h>

#include "platform/report/report.h"
#include "platform/report/report_layout.h"
#include "report_fixtures.h"

namespace {

using platform::report::LaidReport;
using platform::report::Report;

// Feeds rows of (部门, 金额) through the fetch event and generates.
LaidReport Generate(Report& report, const std::vector<std::pair<std::string, std::string>>& rows) {
  // The routine refers to the caller's rows, so it is good only during this call. Running the same
  // report again means coming through here again, which binds a new routine.
  report.BindEvents({nullptr, [&] {
                       for (const auto& [dept, amount] : rows) {
                         report.AppendRecord();
                         report.SetFieldValue("部门", dept);
                         report.SetFieldValue("金额", amount);
                         report.PostRecord();
                       }
                     }});
  LaidReport laid;
  EXPECT_TRUE(report.Generate(laid));
  return laid;
}

// A4 portrait, 1 cm margins: a form is 19 x 27.7 cm.
std::string Template(const std::string& gridExtra, const std::string& bands = "") {
  // Nesting goes by indentation. gridExtra lands inside DetailGrid and so needs four spaces, while
  // bands are children of the report and need two. Header, titles and rows are each 1 cm high, so
  // in the tests a distance in y is also a number of rows.
  return R"(Report 部门费用
  Printer
    LeftMargin = 1
    RightMargin = 1
    TopMargin = 1
    BottomMargin = 1
  Field 部门
  Field 金额
    Type = Float
    Format = #,##0.00;;#
  ReportHeader 表头
    Height = 1
    StaticBox 标题
      Text = 部门费用
  DetailGrid
    RowHeight = 1
    TitleHeight = 1
    Column 部门
    Column 金额
)" + gridExtra +
         bands;
}

// Goes into gridExtra. Two tests insert a property before its Header line, so that line's
// indentation must stay as it is. 小计 brings its own format, while 末行 has none and prints with the
// format of its field.
const char kDeptGroup[] = R"(    Group 按部门
      ByField = 部门
      Header
        Height = 1
        FieldBox 组名
          Field = 部门
      Footer
        Height = 1
        StaticBox 小计字
          Text = 小计
        SummaryBox 小计
          Field = 金额
          Column = 金额
          Format = #,##0.00
        FieldBox 末行
          Field = 金额
)";

// Goes after the grid as a band of the report; its sum runs over all records.
const char kTotalFooter[] = R"(  ReportFooter 总计行
    Height = 1
    SummaryBox 总计
      Field = 金额
      Format = #,##0.00
)";

// The sums are 1 + 2.5 = 3.50, then 10.00, then 5 plus an empty amount = 5.00, and 18.50 for the
// whole report. The empty amount counts as nothing in a sum.
TEST(ReportGroups, FootersCarryTheSumsOfTheirOwnRecords) {
  auto report = reporttest::FromText(Template(kDeptGroup, kTotalFooter));
  // Records of one department apart from each other form separate groups.
  const LaidReport laid = Generate(*report, {{"甲", "1"}, {"甲", "2.5"}, {"乙", "10"}, {"甲", "5"}, {"甲", ""}});
  ASSERT_EQ(laid.forms.size(), 1u);
  EXPECT_EQ(reporttest::Texts(laid, 0, "组名"), (std::vector<std::string>{"甲", "乙", "甲"}));
  EXPECT_EQ(reporttest::Texts(laid, 0, "小计"), (std::vector<std::string>{"3.50", "10.00", "5.00"}));
  // A field box in a footer shows the group's last record; an empty amount prints empty.
  EXPECT_EQ(reporttest::Texts(laid, 0, "末行"), (std::vector<std::string>{"2.50", "10.00", ""}));
  EXPECT_EQ(reporttest::Text(laid, 0, "总计"), "18.50");

  // Bands follow the records: header, rows, footer, in this order down the form.
  std::vector<std::pair<double, std::string>> order;
  // Takes one item from each band, so no two share a height and sorting by y gives the order of
  // the bands.
  for (const auto& item : laid.forms[0].items)
    if (item.name == "组名" || item.name == "部门" || item.name == "小计")
      order.push_back({item.y, item.name + item.text});
  std::sort(order.begin(), order.end());
  std::vector<std::string> names;
  for (const auto& o : order) names.push_back(o.second);
  EXPECT_EQ(names, (std::vector<std::string>{"组名甲", "部门甲", "部门甲", "小计3.50", "组名乙", "部门乙", "小计10.00",
                                             "组名甲", "部门甲", "部门甲", "小计5.00"}));
  // The summary box stands under its column.
  const auto* amountTitle = laid.ItemsNamed(0, "金额.title").at(0);
  const auto* sum = laid.ItemsNamed(0, "小计").at(0);
  EXPECT_DOUBLE_EQ(sum->x, amountTitle->x);
  EXPECT_DOUBLE_EQ(sum->w, amountTitle->w);
}

// Seven records at three to a page give 3, 3 and 1, and the last page is filled up with two blank
// rows. The total of 7.00 shows that blank rows add nothing.
TEST(ReportPagination, FixedRowsPerPageFillTheLastPageWithBlankRows) {
  auto report = reporttest::FromText(Template("    RowsPerPage = 3\n", kTotalFooter));
  std::vector<std::pair<std::string, std::string>> rows(7, {"甲", "1"});
  const LaidReport laid = Generate(*report, rows);
  ASSERT_EQ(laid.forms.size(), 3u);
  const int expected[][2] = {{3, 0}, {3, 0}, {1, 2}};
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(laid.forms[f].dataRows, expected[f][0]) << f;
    EXPECT_EQ(laid.forms[f].blankRows, expected[f][1]) << f;
    EXPECT_EQ(laid.ItemsNamed(f, "金额.title").size(), 1u) << "column titles on form " << f;
  }
  // The report header is printed on the first page only unless it repeats.
  EXPECT_EQ(laid.ItemsNamed(0, "标题").size(), 1u);
  EXPECT_EQ(laid.ItemsNamed(1, "标题").size(), 0u);
  EXPECT_EQ(reporttest::Text(laid, 2, "总计"), "7.00");

  // A record count that fills its pages exactly adds no blank page.
  rows.resize(6);
  // The same report runs again with six records. Two forms come out, so the seven records of the
  // first run are not kept.
  const LaidReport exact = Generate(*report, rows);
  ASSERT_EQ(exact.forms.size(), 2u);
  EXPECT_EQ(exact.forms[1].blankRows, 0);
}

// A ledger's month totals stay right under its lines: the blank rows that
// fill the page come after the group footers when the grid asks for it.
TEST(ReportPagination, BlankRowsMayFollowTheGroupFooters) {
  const std::vector<std::pair<std::string, std::string>> rows{{"甲", "1"}, {"甲", "2"}};
  auto before = reporttest::FromText(Template(std::string("    RowsPerPage = 5\n") + kDeptGroup));
  auto after = reporttest::FromText(
      Template(std::string("    RowsPerPage = 5\n    BlankRowsAfterFooters = true\n") + kDeptGroup));
  const LaidReport blanksFirst = Generate(*before, rows);
  const LaidReport footersFirst = Generate(*after, rows);
  ASSERT_EQ(blanksFirst.forms.size(), 1u);
  ASSERT_EQ(footersFirst.forms.size(), 1u);
  EXPECT_EQ(blanksFirst.forms[0].blankRows, 3);
  EXPECT_EQ(footersFirst.forms[0].blankRows, 3);
  EXPECT_EQ(reporttest::Text(footersFirst, 0, "小计"), "3.00");
  // Both reports place their two records alike, so the position taken from one serves to check the
  // other. The footer follows at once at +1, or after the three blank rows at +4.
  double lastRow = -1;  // the second record's amount cell
  for (const auto* cell : footersFirst.ItemsNamed(0, "金额"))
    if (cell->record == 1) lastRow = cell->y;
  EXPECT_DOUBLE_EQ(footersFirst.ItemsNamed(0, "小计").at(0)->y, lastRow + 1);
  EXPECT_DOUBLE_EQ(blanksFirst.ItemsNamed(0, "小计").at(0)->y, lastRow + 4);
}

TEST(ReportPagination, WithoutFixedRowsAPageTakesWhatFits) {
  // 27.7 cm: header 1 + titles 1 leave room for 25 rows on the first page, 27 on the next.
  auto report = reporttest::FromText(Template("    RepeatStyle = 0\n"));
  std::vector<std::pair<std::string, std::string>> rows(60, {"甲", "1"});
  const LaidReport laid = Generate(*report, rows);
  ASSERT_EQ(laid.forms.size(), 3u);
  // 27.7 - 2 = 25.7 cm holds 25 whole rows; the next form has neither header nor titles and holds
  // 27; 60 - 25 - 27 leaves 8. Without a fixed row count the last page is not filled up.
  EXPECT_EQ(laid.forms[0].dataRows, 25);
  EXPECT_EQ(laid.forms[1].dataRows, 27);
  EXPECT_EQ(laid.forms[2].dataRows, 8);
  EXPECT_EQ(laid.forms[2].blankRows, 0);
  EXPECT_EQ(laid.ItemsNamed(1, "金额.title").size(), 0u);  // titles not repeated
}

TEST(ReportPagination, PageNumbersKnowThePageCountAndCountDividedForms) {
  const std::string bands = R"(  PageFooter
    Height = 1
    MemoBox 页码
      Text = 第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页
  Boxes
    MemoBox 联
      Text = 第[#SystemVar(PageNumber)#]联
)";
  auto report = reporttest::FromText(Template("    RowsPerPage = 2\n", bands));
  // Cuts each sheet into three forms. Seven records at two to a form make four forms, which need
  // two sheets; page numbers count the forms, not the sheets.
  report->Printer().pageDivideCount = 3;
  std::vector<std::pair<std::string, std::string>> rows(7, {"甲", "1"});
  const LaidReport laid = Generate(*report, rows);
  ASSERT_EQ(laid.forms.size(), 4u);
  EXPECT_EQ(laid.SheetCount(), 2);
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(reporttest::Text(laid, f, "页码"), "第" + std::to_string(f + 1) + "页/共4页");
    EXPECT_EQ(reporttest::Text(laid, f, "联"), "第" + std::to_string(f + 1) + "联");
  }
  // Three forms share an A4 sheet, each with its own margins.
  EXPECT_NEAR(laid.sheet.formHeight, 29.7 / 3 - 2, 1e-9);
  // The page footer stands at the foot of the form.
  EXPECT_NEAR(laid.ItemsNamed(0, "页码").at(0)->y, laid.sheet.formHeight - 1, 1e-9);
}

TEST(ReportPagination, PageColumnsSitSideBySideAndThePageFooterSumsThePage) {
  const std::string bands = R"(  PageFooter
    Height = 1
    SummaryBox 本页合计
      Field = 金额
      Format = #,##0.00
)";
  // Three rows in each of two columns make six records to a form. Form 0 holds 1 to 6, which sum
  // to 21; form 1 holds 7 and 8, which sum to 15, and four blank rows; the report footer gives 36.
  auto report = reporttest::FromText(
      Template("    RowsPerPage = 3\n    PageColumns = 2\n    PageColumnGap = 1\n", bands) + kTotalFooter);
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 1; i <= 8; ++i) rows.push_back({"甲", std::to_string(i)});
  const LaidReport laid = Generate(*report, rows);
  ASSERT_EQ(laid.forms.size(), 2u);
  EXPECT_EQ(laid.forms[0].dataRows, 6);
  EXPECT_EQ(laid.forms[1].dataRows, 2);
  EXPECT_EQ(laid.forms[1].blankRows, 4);
  EXPECT_EQ(reporttest::Text(laid, 0, "本页合计"), "21.00");
  EXPECT_EQ(reporttest::Text(laid, 1, "本页合计"), "15.00");
  EXPECT_EQ(reporttest::Text(laid, 1, "总计"), "36.00");

  // Rows 4 to 6 stand beside rows 1 to 3, under their own column titles.
  const auto amounts = laid.ItemsNamed(0, "金额");
  const auto titles = laid.ItemsNamed(0, "金额.title");
  ASSERT_EQ(amounts.size(), 6u);
  ASSERT_EQ(titles.size(), 2u);
  const double stride = 2 * 2 + 1;  // two columns of 2 cm and the gap
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(amounts[i + 3]->y, amounts[i]->y);
    EXPECT_DOUBLE_EQ(amounts[i + 3]->x, amounts[i]->x + stride);
  }
  EXPECT_DOUBLE_EQ(titles[1]->y, titles[0]->y);
  EXPECT_DOUBLE_EQ(titles[1]->x, titles[0]->x + stride);
  // The report footer follows the rows' depth, not the sum of both blocks.
  EXPECT_DOUBLE_EQ(laid.ItemsNamed(1, "总计").at(0)->y, laid.ItemsNamed(1, "金额").at(2)->y + 1);
}

TEST(ReportPagination, AGroupOnANewPageFillsThePreviousPageFirst) {
  std::string group = kDeptGroup;
  // The property has to stand among the group's own, ahead of the nested Header. If that line were
  // no longer found, insert would throw and the test would fail at once.
  group.insert(group.find("      Header"), "      NewPage = true\n");
  auto report = reporttest::FromText(Template("    RowsPerPage = 4\n" + group));
  const LaidReport laid = Generate(*report, {{"甲", "1"}, {"甲", "2"}, {"乙", "3"}});
  ASSERT_EQ(laid.forms.size(), 2u);
  // 甲 has two records and two blank rows, and 乙 starts on the next form with one record and three
  // blank rows. Both groups sum to 3.00, once from 1 + 2 and once from 3 alone.
  EXPECT_EQ(laid.forms[0].dataRows, 2);
  EXPECT_EQ(laid.forms[0].blankRows, 2);
  EXPECT_EQ(laid.forms[1].dataRows, 1);
  EXPECT_EQ(laid.forms[1].blankRows, 3);
  EXPECT_EQ(reporttest::Text(laid, 0, "小计"), "3.00");
  EXPECT_EQ(reporttest::Text(laid, 1, "小计"), "3.00");
  // The footer comes after the blank rows.
  double lastRow = 0;
  for (const auto& item : laid.forms[0].items)
    if (item.name == "部门") lastRow = std::max(lastRow, item.y);
  // BlankRowsAfterFooters is not set here, so the footer stays below everything in the column.
  EXPECT_GT(laid.ItemsNamed(0, "小计").at(0)->y, lastRow);
}

TEST(ReportPagination, GroupPageNumbersCountThePagesOfEachNewPageGroup) {
  std::string group = kDeptGroup;
  group.insert(group.find("      Header"), "      NewPage = true\n");
  const std::string bands = R"(  Boxes
    MemoBox 分页
      Text = [#SystemVar(GroupPageNumber)#]/[#SystemVar(GroupPageCount)#]-[#SystemVar(PageNumber)#]
)";
  auto report = reporttest::FromText(Template("    RowsPerPage = 2\n" + group, bands));
  const LaidReport laid = Generate(*report, {{"甲", "1"}, {"甲", "2"}, {"甲", "3"}, {"乙", "4"}});
  ASSERT_EQ(laid.forms.size(), 3u);
  // 甲 has three records at two to a page and so takes two pages; 乙 takes one. The group's number
  // starts over at 乙 while the report's number goes on to 3, and the first page already knows that
  // its group has two.
  EXPECT_EQ(reporttest::Text(laid, 0, "分页"), "1/2-1");
  EXPECT_EQ(reporttest::Text(laid, 1, "分页"), "2/2-2");
  EXPECT_EQ(reporttest::Text(laid, 2, "分页"), "1/1-3");
}

// An outer group without a header band around a new-page group: no empty first page.
TEST(ReportPagination, AHiddenOuterHeaderAddsNoPageBeforeANewPageGroup) {
  // 全部 names no field, so it holds all records as one group, and having no header it prints
  // nothing before 按部门 begins.
  const std::string groups = R"(    Group 全部
    Group 按部门
      ByField = 部门
      NewPage = true
)";
  auto report = reporttest::FromText(Template("    RowsPerPage = 2\n" + groups));
  const LaidReport laid = Generate(*report, {{"甲", "1"}, {"乙", "2"}, {"乙", "3"}, {"乙", "4"}});
  ASSERT_EQ(laid.forms.size(), 3u);
  // 甲 takes the first form with one blank row; the three records of 乙 spread over the next two as
  // 2 and 1.
  EXPECT_EQ(laid.forms[0].dataRows, 1);
  EXPECT_EQ(laid.forms[0].blankRows, 1);
  EXPECT_EQ(laid.forms[1].dataRows, 2);
  EXPECT_EQ(laid.forms[2].dataRows, 1);
}

TEST(ReportPagination, TitlesRepeatedPerGroupFollowEachGroupHeader) {
  // With this style the titles appear once per group instead of once per form. All three groups
  // fit on one form, so three titles are found there.
  auto report = reporttest::FromText(Template("    RepeatStyle = 8\n" + std::string(kDeptGroup)));
  const LaidReport laid = Generate(*report, {{"甲", "1"}, {"乙", "2"}, {"丙", "3"}});
  const auto titles = laid.ItemsNamed(0, "金额.title");
  const auto headers = laid.ItemsNamed(0, "组名");
  ASSERT_EQ(titles.size(), 3u);
  ASSERT_EQ(headers.size(), 3u);
  // The group header is 1 cm high, so the titles start right below it.
  for (size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(titles[i]->y, headers[i]->y + 1);
}

TEST(ReportPagination, EmptyReportShowsItsBandsAndBlankRows) {
  const std::string bands = R"(  ReportFooter 签字
    Height = 1
    AtBottom = true
    StaticBox 签
      Text = 签字
)";
  auto report =
      reporttest::FromText(Template("    RowsPerPage = 6\n    Group 全部\n      Header\n        Height = 1\n"
                                    "        StaticBox 结转\n          Text = 上年结转\n",
                                    bands));
  // Without any record there is still one form, with the group header and all six blank rows on
  // it.
  const LaidReport laid = Generate(*report, {});
  ASSERT_EQ(laid.forms.size(), 1u);
  EXPECT_EQ(laid.forms[0].blankRows, 6);
  EXPECT_EQ(reporttest::Text(laid, 0, "结转"), "上年结转");
  // AtBottom moves the footer from its place under the rows to the last centimetre of the form.
  EXPECT_NEAR(laid.ItemsNamed(0, "签").at(0)->y, laid.sheet.formHeight - 1, 1e-9);
}

TEST(ReportSheetGeometry, NamedOrCustomPaperTurnedToTheOrientation) {
  platform::report::PrinterSettings p;
  p.orientation = platform::report::kOrientationLandscape;
  // Only the orientation is set, so the paper is the default one, A4, turned to lie on its long
  // side.
  auto g = platform::report::ComputeSheetGeometry(p);
  EXPECT_DOUBLE_EQ(g.width, 29.7);
  EXPECT_DOUBLE_EQ(g.height, 21.0);

  p.paperSize = platform::report::kPaperSizeCustom;
  p.paperWidth = 24.1;
  p.paperHeight = 14;
  // The default orientation leaves the custom size as given, wider than high.
  p.orientation = platform::report::kOrientationDefault;
  g = platform::report::ComputeSheetGeometry(p);
  EXPECT_DOUBLE_EQ(g.width, 24.1);
  EXPECT_DOUBLE_EQ(g.height, 14);

  p.paperSize = 0;
  p.paperName = "没有的纸";  // an unknown name keeps the width and height given with it
  // p still holds 24.1 x 14 from the step before. Portrait puts the shorter side across, so the
  // two change places.
  p.orientation = platform::report::kOrientationPortrait;
  g = platform::report::ComputeSheetGeometry(p);
  EXPECT_DOUBLE_EQ(g.width, 14);
  EXPECT_DOUBLE_EQ(g.height, 24.1);
}

}  // namespace
