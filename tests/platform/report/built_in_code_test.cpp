// A report built in code through the same model as the templates: payslips,
// one group per employee with the column titles repeated in every group.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/forms/printer.h"
#include "platform/report/report_api.h"
#include "platform/report/report_builder.h"
#include "platform/report/report_painter.h"
#include "report_fixtures.h"
#include "support/test_support.h"

namespace {

using namespace platform::report;

// Builds the model first and binds the data last; nothing is fetched until the report is generated
// or printed. Each row must hold its values in the order of the names array below, at most five of
// them.
ReportHandle Payslips(const std::vector<std::vector<std::string>>& rows) {
  platform::ReportHandle report;
  platform::ReportCreate(report);
  ReportModel& m = report->Model();
  m.printer.leftMargin = m.printer.rightMargin = 1.5;
  m.printer.topMargin = m.printer.bottomMargin = 2;
  m.printer.orientation = kOrientationPortrait;

  Band& title = InsertReportHeader(m, 1);
  Box& titleBox = AddBox(title, BoxKind::Static, "标题", "2024年3月份工资表");
  // The fill docking overrides this width: the laid title comes out as wide as the form.
  titleBox.width = 17;
  titleBox.height = 1;
  titleBox.dock = kDockFill;
  titleBox.center = 3;
  titleBox.align = kAlignMiddleCenter;
  titleBox.font = FontDescription{"宋体", 18, true};

  Band& footer = EnsurePageFooter(m, 0.5);
  // The page count is known only once all pages are laid out, so the text holds placeholders that
  // are filled in afterwards.
  Box& pageBox = AddBox(footer, BoxKind::Memo, "页码", "第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页");
  pageBox.width = 5;
  pageBox.center = 3;
  pageBox.align = kAlignMiddleCenter;

  const char* const names[] = {"姓名", "基本工资", "奖金", "扣款", "合计"};
  for (const char* name : names) {
    // Fields are numbered in the order they are added, which the fetch routine below relies on.
    AddField(m, name);
    Column& c = AddColumn(m, name, name, name, PixelsToCm(96));  // 96 px = 2.54 cm on a 96 dpi screen
    // Names stand at the left, amounts at the right, all centred vertically.
    c.contentAlign = std::string(name) == "姓名" ? kAlignMiddleLeft : kAlignMiddle | kAlignRight;
  }
  DetailGrid& grid = EnsureDetailGrid(m);
  grid.repeatStyle = kRepeatOnGroup;
  grid.titleHeight = 1;
  TitleGroup& earnings = grid.titleGroups.emplace_back();
  earnings.name = "项目";
  earnings.text = "应发项目";
  // Refers to the columns by name; the two stand side by side, so one cell can span both.
  earnings.columns = {"基本工资", "奖金"};
  // A new slip starts whenever 姓名 changes from one record to the next.
  Group& slip = AddGroup(m, "姓名");
  slip.header.height = 0.3;
  slip.footer.height = 0.3;
  // Opaque light grey; the test below counts the slips' footers by this very colour, so change
  // both together.
  slip.footer.background = 0xFFF5F5F5;

  // The routine keeps the bare pointer because the handle itself is returned to the caller. The
  // rows are copied into it, since it runs after this function has returned and its argument may
  // be gone.
  platform::Report* r = report.get();
  platform::ReportBindEvents(*report, {nullptr, [r, rows] {
                                         for (const auto& row : rows) {
                                           platform::ReportAppendRecord(*r);
                                           // Field numbers start at 1, so value k goes to field k
                                           // + 1.
                                           for (size_t k = 0; k < row.size(); ++k)
                                             platform::ReportFieldValue(*r, static_cast<int>(k + 1), row[k]);
                                           platform::ReportPostRecord(*r);
                                         }
                                       }});
  return report;
}

// Three names give three slips on one form. 累计 is an ordinary record to the report, so it gets a
// slip with titles of its own. An item of a column's title is found under the column's name plus
// ".title".
TEST(ReportBuiltInCode, PayslipsRepeatTheColumnTitlesInEverySlip) {
  auto report = Payslips({{"张三", "3000", "500", "100", "3400"},
                          {"李四", "2800", "", "0", "2800"},
                          {"累计", "5800", "500", "100", "6200"}});
  LaidReport laid;
  ASSERT_TRUE(report->Generate(laid));
  ASSERT_EQ(laid.forms.size(), 1u);
  EXPECT_EQ(laid.ItemsNamed(0, "姓名.title").size(), 3u);
  EXPECT_EQ(laid.ItemsNamed(0, "项目").size(), 3u);
  EXPECT_EQ(reporttest::Texts(laid, 0, "姓名"), (std::vector<std::string>{"张三", "李四", "累计"}));
  EXPECT_EQ(reporttest::Text(laid, 0, "页码"), "第1页/共1页");

  // The two-level title: the group cell spans its columns over their own titles.
  const auto* group = laid.ItemsNamed(0, "项目").at(0);
  const auto* basic = laid.ItemsNamed(0, "基本工资.title").at(0);
  const auto* bonus = laid.ItemsNamed(0, "奖金.title").at(0);
  EXPECT_EQ(group->text, "应发项目");
  EXPECT_DOUBLE_EQ(group->x, basic->x);
  EXPECT_NEAR(group->w, basic->w + bonus->w, 1e-9);
  // The column's own title begins exactly where the group cell ends, without gap or overlap.
  EXPECT_DOUBLE_EQ(basic->y, group->y + group->h);

  // The grey band between slips, and the title filling its band's width.
  int greyBands = 0;
  for (const auto& item : laid.forms[0].items)
    if (item.kind == LaidItem::Kind::Rect && item.background == 0xFFF5F5F5) ++greyBands;
  // One grey footer per slip, so three for three records.
  EXPECT_EQ(greyBands, 3);
  const auto* titleItem = laid.ItemsNamed(0, "标题").at(0);
  EXPECT_DOUBLE_EQ(titleItem->w, laid.sheet.formWidth);
  // Centred both ways: the page number box sits in the middle of its footer.
  const auto* page = laid.ItemsNamed(0, "页码").at(0);
  // The box is 5 cm wide, so half of the remaining width lies to its left.
  EXPECT_NEAR(page->x, (laid.sheet.formWidth - 5) / 2, 1e-9);

  reporttest::UseChineseFonts();
  EXPECT_TRUE(
      RenderSheet(laid, 0, 70).save(QString::fromStdString(testsupport::OutputFolder("report") + "/payslips.png")));
}

// Covers both ways to a PDF: a print job directed to a file, and the direct export.
TEST(ReportBuiltInCode, PrintsWithoutADialogAndExportsPdf) {
  auto report = Payslips({{"张三", "3000", "500", "100", "3400"}});
  const std::string folder = testsupport::OutputFolder("report");
  platform::forms::PrintJobSettings settings;
  // A path in the settings sends the job to this file, so neither a printer nor a dialog is
  // needed.
  settings.pdfPath = folder + "/payslips_printed.pdf";
  std::unique_ptr<platform::forms::PrintJob> job = platform::forms::PrinterBeginJob(settings);
  ASSERT_TRUE(job);
  EXPECT_TRUE(platform::forms::ReportPrint(*report, *job)) << report->LastError();
  // The file is looked for only after the job has ended, when the PDF has been finished.
  EXPECT_TRUE(platform::forms::PrinterEndJob(job));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(settings.pdfPath)));
  EXPECT_TRUE(platform::ReportExportPdf(*report, folder + "/payslips.pdf")) << report->LastError();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/payslips.pdf")));
  // A folder that does not exist must make the export fail, with the file named in the error text.
  EXPECT_FALSE(platform::ReportExportPdf(*report, folder + "/no/such/folder/x.pdf"));
  EXPECT_NE(report->LastError().find("x.pdf"), std::string::npos);
}

}  // namespace
