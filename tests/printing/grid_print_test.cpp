/*
 * Checks the path from a grid to paper: title rows become column names and groups, the remaining
 * rows become records, and a request adds heading texts, orientation and an optional saved layout.
 * Most tests build the report, generate the laid pages and inspect the model or the placed items.
 * The later ones go through the preview, the print dialog and PDF output. MakeGrid supplies the
 * grids, and PaySheet builds on it for a sheet with two title rows.
 */
#include "printing/grid_print.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>

#include "platform/forms/modal.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/ini/ini_file.h"
#include "platform/report/report_builder.h"
#include "support/print_dialog_answer.h"
#include "support/test_support.h"

namespace printing {
namespace {

namespace rpt = platform::report;
using platform::grid::GridModel;

// A grid of `titleRows` title rows followed by the rows given.
GridModel MakeGrid(const std::vector<std::vector<std::string>>& rows, int titleRows) {
  GridModel grid;
  // The width comes from the first row, so there must be at least one row and no later row may be
  // longer.
  grid.setColumnCount(static_cast<int>(rows.front().size()));
  grid.setRowCount(static_cast<int>(rows.size()));
  grid.setFixedRows(titleRows);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) grid.setText(r, c, rows[r][c]);
  return grid;
}

// 日期 | 摘要 | 应发项目 over 基本, 奖金, 津贴 | 实发
GridModel PaySheet(int employees) {
  // Blank title cells carry the grouping: 应发项目 stands over its own column and the two blank ones
  // after it, because the second row names all three. 日期, 摘要 and 实发 have nothing below them and
  // stay single columns.
  std::vector<std::vector<std::string>> rows = {{"日期", "摘要", "应发项目", "", "", "实发"},
                                                {"", "", "基本", "奖金", "津贴", ""}};
  // Days run from 1 to 28 and start again, so the date stays valid for May whatever the number of
  // employees.
  for (int i = 0; i < employees; ++i)
    rows.push_back(
        {"2024-05-" + std::to_string(i % 28 + 1), "职工" + std::to_string(i + 1), "3000", "200", "100", "3300"});
  return MakeGrid(rows, 2);
}

// A column's name is its lower title, or the upper one where the lower is blank. A group is
// written at its last column as its text followed by the numbers of its columns, counted from 1,
// so 应发项目 over the third to fifth columns gives 应发项目/3/4/5 in the fifth entry. Entries without a
// group are empty, except that the last column gets a single blank.
TEST(GridPrintTitles, OneAndTwoTitleRows) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> rows;
    int titleRows;
    std::vector<std::string> names;
    std::vector<std::string> groups;
  } cases[] = {
      {"one title row, empty last title",
       {{"科目", "金额", ""}, {"a", "1", "x"}},
       1,
       {"科目", "金额", " "},
       {"", "", " "}},
      {"group in the middle",
       {{"日期", "摘要", "应发项目", "", "", "实发"}, {"", "", "基本", "奖金", "津贴", ""}},
       2,
       {"日期", "摘要", "基本", "奖金", "津贴", "实发"},
       {"", "", "", "", "应发项目/3/4/5", " "}},
      {"group at the end",
       {{"摘要", "借方", ""}, {"", "金额", "数量"}},
       2,
       {"摘要", "金额", "数量"},
       {"", "", "借方/2/3"}},
      {"groups of one column keep their titles",
       {{"日期", "借方", "贷方", "余额"}, {"", "金额", "金额", ""}},
       2,
       {"日期", "金额", "金额", "余额"},
       {"", "借方/2", "贷方/3", " "}},
      {"groups of one column at both ends",
       {{"借方", "摘要", "贷方"}, {"金额", "", "金额"}},
       2,
       {"金额", "摘要", "金额"},
       {"借方/1", "", "贷方/3"}},
      {"group at the first column",
       {{"日期", "", "摘要"}, {"月", "日", ""}},
       2,
       {"月", "日", "摘要"},
       {"", "日期/1/2", " "}},
  };
  for (const Case& c : cases) {
    const GridTitles t = CollectGridTitles(MakeGrid(c.rows, c.titleRows));
    EXPECT_EQ(t.names, c.names) << c.what;
    EXPECT_EQ(t.groups, c.groups) << c.what;
  }
}

// Widths are cut to whole numbers. Of 18.9, a lone text takes 18 wherever it stands, and a left
// text sharing with one other gets 9, from 9.45.
TEST(GridPrintTitles, HeaderBoxWidths) {
  struct Case {
    const char *left, *centre, *right;
    int width;
  } cases[] = {
      {"核算单位：甲", "", "", 18}, {"", "", "核算单位：甲", 18}, {"", "2024年", "", 18}, {"左", "", "右", 9},
      {"左", "中", "", 9},          {"左", "中", "右", 7},        {"", "中", "右", 0},    {"", "", "", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HeaderBoxWidth(18.9, c.left, c.centre, c.right), c.width) << c.left << "|" << c.centre << "|" << c.right;
}

TEST(GridPrintReport, RowsFedAndColumnsBuilt) {
  const GridModel one = MakeGrid({{"科目", "金额"}, {"现金", "10"}, {"银行", "20"}}, 1);
  EXPECT_EQ(GridPrintRows(one).first, 1);
  EXPECT_EQ(GridPrintRows(one).count, 2);
  // Two title rows and three employees make five rows, so the data starts at index 2 and counts 3.
  const GridModel two = PaySheet(3);
  EXPECT_EQ(GridPrintRows(two).first, 2);
  EXPECT_EQ(GridPrintRows(two).count, 3);

  // The braces fill the request in order: title, subtitle, left, middle and right header texts,
  // then the orientation. Later tests go on with the ini file and section of a saved layout.
  rpt::ReportHandle report = BuildGridPrintReport({"工资表", "", "时间：2024年5月", "", "帐套：甲", 2}, two);
  rpt::LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));
  // Records hold the data rows alone, so record 0 is grid row 2 and the first employee.
  ASSERT_EQ(report->Records().size(), 3u);
  EXPECT_EQ(report->Records()[0][1], "职工1");
  EXPECT_EQ(report->Records()[2][5], "3300");
  const rpt::ReportModel& model = report->Model();
  EXPECT_EQ(model.title, "Tavrin软件表格打印");
  // The group's column numbers have been turned into the names of the columns it covers.
  ASSERT_EQ(model.detail.titleGroups.size(), 1u);
  EXPECT_EQ(model.detail.titleGroups[0].text, "应发项目");
  EXPECT_EQ(model.detail.titleGroups[0].columns, (std::vector<std::string>{"基本", "奖金", "津贴"}));
  EXPECT_EQ(model.printer.orientation, 2);  // no layout saved: the caller's orientation
  EXPECT_DOUBLE_EQ(model.printer.leftMargin, 2);
  EXPECT_DOUBLE_EQ(model.printer.topMargin, 1.5);
  ASSERT_TRUE(model.pageFooter);
  ASSERT_EQ(model.pageFooter->boxes.size(), 1u);
  EXPECT_DOUBLE_EQ(model.pageFooter->boxes[0].height, 5);  // the footer distance of the default layout
  // The empty subtitle adds no band of its own; the next test gives one and gets three.
  EXPECT_EQ(model.reportHeaders.size(), 2u);               // title, header line
}

// A saved layout overrides what the caller asks for. Margins are stored in millimetres and reach
// the printer settings in centimetres, so 27 and 9 become 2.7 and 0.9. The seventh field, 1, means
// landscape and gives orientation 2 although the request says 1. With 自定义 as the paper name, the
// last two fields are the paper's width and height, already in centimetres.
TEST(GridPrintReport, SavedLayoutAndRepeatedColumnNames) {
  testsupport::ScopedProgramFolder home;
  const std::string ini = home / "dycc.ini";
  ASSERT_TRUE(platform::IniWrite(ini, "往来汇总", "边距文本", "27,9,15,15,8,5,1,自定义,24.1,14"));
  // 借方/金额 and 贷方/金额: two columns of one name keep separate fields.
  const GridModel grid = MakeGrid({{"摘要", "借方", "贷方"}, {"", "金额", "金额"}, {"a", "1", "2"}}, 2);
  rpt::ReportHandle report =
      BuildGridPrintReport({"往来汇总", "副标题", "", "", "核算单位：甲", 1, 0, ini, "往来汇总"}, grid);
  rpt::LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));
  const rpt::PrinterSettings& p = report->Model().printer;
  EXPECT_DOUBLE_EQ(p.leftMargin, 2.7);
  EXPECT_DOUBLE_EQ(p.rightMargin, 0.9);
  EXPECT_EQ(p.orientation, 2);
  EXPECT_EQ(p.paperSize, rpt::kPaperSizeCustom);
  EXPECT_DOUBLE_EQ(p.paperWidth, 24.1);
  EXPECT_DOUBLE_EQ(p.paperHeight, 14);
  ASSERT_EQ(report->Records().size(), 1u);
  EXPECT_EQ(report->Records()[0], (std::vector<std::string>{"a", "1", "2"}));
  EXPECT_EQ(report->Model().reportHeaders.size(), 3u);  // title, subtitle, header line
  EXPECT_EQ(report->Model().reportHeaders[0].boxes[0].align, rpt::kAlignBottom | rpt::kAlignCenter);
}

// Columns that fit keep the grid's widths; a grid wider than the paper is narrowed to
// it, so that no figure is cut off at the paper's edge.
TEST(GridPrintReport, ColumnsWiderThanThePaperAreNarrowedToIt) {
  for (const int width : {100, 200}) {  // 5 x 100 px fits A4 portrait, 5 x 200 px does not
    GridModel grid = MakeGrid({{"科目", "借方", "贷方", "余额", "方向"}, {"现金", "1,234,567.89", "2", "3", "借"}}, 1);
    for (int c = 0; c < grid.columnCount(); ++c) grid.setColumnWidth(c, width);
    rpt::ReportHandle report = BuildGridPrintReport({"余额表", "", "", "", "", 1}, grid);
    rpt::LaidReport laid;
    ASSERT_TRUE(report->Generate(laid));
    ASSERT_FALSE(laid.forms.empty());
    double right = 0, first = 0;
    // Items of record 0 are the cells of the first data row. Their furthest right edge is the
    // width of the whole table, and the cell reading 现金 gives the width of the first column.
    for (const rpt::LaidItem& item : laid.forms[0].items)
      if (item.record == 0) {
        right = std::max(right, item.x + item.w);
        if (item.text == "现金") first = item.w;
      }
    // The small allowance absorbs rounding when narrowed widths are added up.
    EXPECT_LE(right, laid.sheet.formWidth + 1e-9) << width;
    // At 100 pixels the column must keep its exact width, which shows that narrowing leaves a
    // fitting grid alone. At 200 it must have shrunk.
    if (width == 100)
      EXPECT_NEAR(first, rpt::PixelsToCm(100), 1e-9);
    else
      EXPECT_LT(first, rpt::PixelsToCm(200));
  }
}

// The header boxes sit at the page's edges; under a grid narrower than the page
// they take their share of the page, so a period text is not cut off.
TEST(GridPrintReport, HeadersOverANarrowGridShareThePage) {
  GridModel grid = MakeGrid({{"月份", "合计"}, {"3", "1920"}}, 1);
  for (int c = 0; c < grid.columnCount(); ++c) grid.setColumnWidth(c, 60);
  const std::string period = "2023-01-01-2023-12-31";
  rpt::ReportHandle report = BuildGridPrintReport({"工资统计表", "指定帐套", "帐套：工资A", "", period, 2}, grid);
  rpt::LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));
  ASSERT_FALSE(laid.forms.empty());
  // Two texts, left and right, share the page, and each gets half of the form width cut to whole
  // centimetres, the same rounding as in HeaderBoxWidth.
  const double half = std::trunc(laid.sheet.formWidth / 2);
  int found = 0;
  for (const rpt::LaidItem& item : laid.forms[0].items) {
    if (item.text != period && item.text != "帐套：工资A") continue;
    ++found;
    EXPECT_NEAR(item.w, half, 1e-9) << item.text;
    // The period must end at the right edge of the form and the other text must start at the left
    // one, so each is measured from its own side.
    EXPECT_NEAR(item.text == period ? laid.sheet.formWidth - item.x - item.w : item.x, 0, 1e-6) << item.text;
  }
  // Without this count the test would pass even if neither text had been laid out.
  EXPECT_EQ(found, 2);
}

TEST(GridPrintReport, PreviewShowsEveryPage) {
  std::vector<std::vector<std::string>> rows = {{"科目"}};
  for (int i = 0; i < 80; ++i) rows.push_back({"科目" + std::to_string(i)});
  const GridModel grid = MakeGrid(rows, 1);
  // The request gives just a title, leaving the other fields at their defaults. The 80 data rows
  // are too many for one sheet and run on to a second.
  rpt::ReportPreviewWindow* preview = OpenGridPrint({"科目表"}, grid);
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->SheetCount(), 2);
  // The pointer must not be used after this line.
  preview->close();  // frees itself
}

// Printing a grid report without a default printer asks where with the
// print dialog (a PDF file there), never refuses; cancelled, nothing is said.
TEST(GridPrintReport, WithoutADefaultPrinterTheDialogAsksWhere) {
  // With a default printer present the print would go straight to it, so the test runs just where
  // there is none.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine would print on paper";
  platform::gdip::InstallFontSubstitutes();
  std::vector<std::string> messages;
  platform::forms::ScopedModalHandler handler([&](const platform::forms::ModalRequest& r) {
    messages.push_back(r.text);
    return platform::forms::ModalAnswer{};
  });
  const GridModel grid = MakeGrid({{"科目"}, {"现金"}}, 1);
  const std::string pdf = testsupport::OutputFolder("printing") + "/grid_report_chosen.pdf";
  // The cancelled round goes first, before this test has printed to the path. The accepted round
  // comes last and leaves the PDF whose text is read after the loop.
  for (const bool accept : {false, true}) {
    testsupport::PrintDialogAnswer answer(pdf, accept);
    EXPECT_EQ(PrintGridReport({"科目表"}, grid), accept);
    EXPECT_EQ(answer.Dialogs(), 1);
    // The streamed part is evaluated when the check fails, and then there is a message, so front()
    // is not called on an empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(QFile::exists(QString::fromStdString(pdf)), accept);
  }
  // Where no text can be had from the PDF, the check of its contents is left out and the file's
  // existence has to do.
  if (const std::optional<std::string> text = testsupport::PdfText(pdf)) {
    for (const char* printed : {"科目表", "现金"}) EXPECT_NE(text->find(printed), std::string::npos) << printed;
  }
}

// PDFs and PNG pages for a person to look at: a one-title-row chart of
// accounts over two pages, and a two-title-row pay sheet in landscape.
TEST(GridPrintReport, PrintsToPdfForAPersonToLookAt) {
  // Qt turns to the substitute when the machine lacks 宋体. The setting holds for the whole process,
  // so it also affects tests that run later.
  QFont::insertSubstitution("宋体", "Noto Serif CJK SC");
  const std::string folder = testsupport::OutputFolder("printing");
  std::vector<std::vector<std::string>> chart = {{"科目编号", "科目名称", "方向", "余额"}};
  for (int i = 0; i < 70; ++i)
    chart.push_back({std::to_string(1001 + i), "科目" + std::to_string(i + 1), "借", "0.00"});
  GridModel accounts = MakeGrid(chart, 1);
  for (int c = 0; c < 4; ++c) accounts.setColumnWidth(c, 150);
  // The range is first row, first column, last row, last column: the balance column of the 70
  // accounts below the title row. It has to follow the loop's count above.
  accounts.updateFormats({1, 3, 70, 3},
                         [](platform::grid::CellFormat& f) { f.alignment = platform::grid::kAlignRight; });
  GridModel pay = PaySheet(12);
  for (int c = 0; c < 6; ++c) pay.setColumnWidth(c, 110);
  // Both groups cover one column and both columns are called 金额, so this sheet shows single-column
  // groups and repeated names in print.
  std::vector<std::vector<std::string>> ledgerRows = {{"日期", "摘要", "借方", "贷方", "余额"},
                                                      {"", "", "金额", "金额", ""}};
  // The day is written after a fixed 0, which suits at most nine rows.
  for (int i = 0; i < 5; ++i)
    ledgerRows.push_back({"2024-05-0" + std::to_string(i + 1), "收款" + std::to_string(i + 1), "100.00", "", "0.00"});
  GridModel ledger = MakeGrid(ledgerRows, 2);
  for (int c = 0; c < 5; ++c) ledger.setColumnWidth(c, 120);

  // Jobs point at the grids above rather than copying them, so the grids must stay in scope until
  // the loop ends.
  struct Job {
    const char* file;
    GridPrintRequest request;
    const GridModel* grid;
  } jobs[] = {
      {"grid_one_title_row", {"一级科目设置表", "", "核算单位：甲公司", "", "", 1}, &accounts},
      {"grid_two_title_rows", {"甲公司工资表", "2024年5月", "时间：2024年5月", "制表", "帐套：管理人员", 2}, &pay},
      {"grid_single_column_groups", {"银行存款", "", "核算单位：甲公司", "", "", 1}, &ledger},
  };
  for (const Job& job : jobs) {
    const std::string pdf = folder + "/" + job.file + ".pdf";
    std::string error;
    ASSERT_TRUE(GridPrintToPdf(job.request, *job.grid, pdf, &error)) << error;
    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF begins with these five bytes, so an empty or broken file is noticed without reading
    // the rest.
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    // The PNG pages are an extra for machines that have the tool; without it the PDFs are still
    // written and checked.
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
      // The quotes keep a folder name with blanks together as one argument. Pages are drawn at 60
      // dots per inch, enough for a look at the layout.
      const std::string command = "pdftoppm -png -r 60 '" + pdf + "' '" + folder + "/" + job.file + "'";
      EXPECT_EQ(std::system(command.c_str()), 0);
    }
  }
}

// The title prints in the default 18 bold unless the caller names a font and size;
// a size out of reason is held within bounds.
TEST(GridPrintReport, TitleFontOfTheCaller) {
  const GridModel grid = MakeGrid({{"单位代码", "单位名称"}, {"1001", "演示单位"}}, 1);
  struct Case {
    std::string font;
    int size;
    std::string family;
    double points;
    bool bold;
  };
  // A named font is printed without bold. Its size is held between 6 and 72 points: 5000 comes
  // down to 72 and -3 goes up to 6, while 24 passes unchanged.
  const Case cases[] = {
      {"", 18, "宋体", 18, true},
      {"黑体", 24, "黑体", 24, false},
      {"黑体", 5000, "黑体", 72, false},
      {"黑体", -3, "黑体", 6, false},
  };
  for (const Case& c : cases) {
    GridPrintRequest request;
    request.title = "核算单位汇总表";
    request.titleFont = c.font;
    request.titleSize = c.size;
    rpt::ReportHandle report = BuildGridPrintReport(request, grid);
    // The title is searched for by its text in every header band, so the test doesn't depend on
    // the band's position. The pointer leads into the report's model and is valid while the report
    // lives.
    const rpt::Box* title = nullptr;
    for (const auto& band : report->Model().reportHeaders)
      for (const auto& box : band.boxes)
        if (box.text == "核算单位汇总表") title = &box;
    ASSERT_NE(title, nullptr) << c.font;
    ASSERT_TRUE(title->font.has_value());
    EXPECT_EQ(title->font->family, c.family) << c.size;
    EXPECT_DOUBLE_EQ(title->font->size, c.points) << c.size;
    EXPECT_EQ(title->font->bold, c.bold) << c.size;
  }
}

}  // namespace
}  // namespace printing
