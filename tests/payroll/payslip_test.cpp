/*
 * Lays out a small pay sheet in a grid model, builds the payslip report from it and checks the
 * result at three stages: the report's model, its laid-out pages, and the PDF and window that
 * present it. The layout checks call Generate first and then search the laid items by text, name
 * and record, so they depend on what is placed on the pages and not on exact positions. The PDF
 * and window cases also leave output files for a person to look at.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <QWidget>
#include <cstdlib>

#include "payroll/payslip_report.h"
#include "payroll/payslip_window.h"
#include "payroll_stats_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_viewer.h"

namespace {

namespace fx = payroll_stats_fixture;
namespace rpt = platform::report;

// 李四 fills two adjacent rows so that grouping by name is put to the test. Each row holds two
// earnings, one deduction and the net figure: 3000 + 500 - 300 = 3200 for 张三.
void Sheet(platform::grid::GridModel& sheet) {
  fx::LayOutPaySheet(sheet, {"张三", "李四", "李四", "王五"}, {"基本工资", "奖金"}, {"社保"},
                     {{"3000", "500", "300", "3200"},
                      {"2800", "0", "280", "2520"},
                      {"100", "0", "0", "100"},
                      {"3500", "200", "350", "3350"}});
}

// The texts of the cells laid out under a column, from every page.
std::vector<std::string> TextsOf(const rpt::LaidReport& laid, const std::string& text) {
  // Matches the whole text exactly and collects the item's name once per match, so the size of the
  // result tells how often a title was printed.
  std::vector<std::string> found;
  for (const rpt::LaidForm& form : laid.forms)
    for (const rpt::LaidItem& item : form.items)
      if (item.kind == rpt::LaidItem::Kind::Text && item.text == text) found.push_back(item.name);
  return found;
}

// Items with a negative record are skipped, which keeps the names in layout order and lets callers
// compare sequence as well as content.
std::vector<std::string> FirstColumnRecords(const rpt::LaidReport& laid) {
  std::vector<std::string> names;
  for (const rpt::LaidForm& form : laid.forms)
    for (const rpt::LaidItem& item : form.items)
      if (item.record >= 0 && item.name == "姓名") names.push_back(item.text);
  return names;
}

TEST(PayslipReport, OneSlipPerNameUnderItsOwnTitlesWithTheTotalsSlipLast) {
  platform::grid::GridModel sheet;
  Sheet(sheet);
  const rpt::ReportHandle report = payroll::BuildPayslipReport("2024年3月份工资表", sheet);
  const rpt::ReportModel& model = report->Model();
  EXPECT_EQ(model.title, "Tavrin软件表格打印");
  EXPECT_DOUBLE_EQ(model.printer.leftMargin, 1.5);
  EXPECT_DOUBLE_EQ(model.printer.rightMargin, 1.5);
  EXPECT_DOUBLE_EQ(model.printer.topMargin, 2);
  EXPECT_DOUBLE_EQ(model.printer.bottomMargin, 2);
  EXPECT_EQ(model.printer.orientation, rpt::kOrientationPortrait);
  ASSERT_EQ(model.detail.groups.size(), 1u);
  EXPECT_EQ(model.detail.groups[0].byField, "姓名");

  rpt::LaidReport laid;
  ASSERT_TRUE(report->Generate(laid)) << report->LastError();
  // 张三, 李四 (two adjacent rows, one slip), 王五, 累计: four slips, each under its titles.
  EXPECT_EQ(TextsOf(laid, "基本工资").size(), 4u);
  EXPECT_EQ(TextsOf(laid, "应发项目").size(), 4u);
  // Five records on four slips: 李四's two rows both print, but under one set of titles.
  EXPECT_EQ(FirstColumnRecords(laid), (std::vector<std::string>{"张三", "李四", "李四", "王五", "累计"}));
  EXPECT_EQ(TextsOf(laid, "2024年3月份工资表").size(), 1u);
}

TEST(PayslipReport, ASheetWithoutEmployeesIsTheTotalsSlipAlone) {
  platform::grid::GridModel sheet;
  fx::LayOutPaySheet(sheet, {}, {"基本工资"}, {"社保"});
  rpt::LaidReport laid;
  ASSERT_TRUE(payroll::BuildPayslipReport("2024年1月份工资表", sheet)->Generate(laid));
  EXPECT_EQ(FirstColumnRecords(laid), (std::vector<std::string>{"累计"}));
}

TEST(PayslipReport, PrintsToAPdfForAPersonToLookAt) {
  platform::grid::GridModel sheet;
  Sheet(sheet);
  const std::string folder = testsupport::OutputFolder("payroll");
  const std::string pdf = folder + "/payslips.pdf";
  std::string error;
  ASSERT_TRUE(payroll::PayslipsToPdf("2024年3月份工资表", sheet, pdf, &error)) << error;
  // The picture of the first page is made only where pdftoppm is installed; elsewhere the test
  // rests on the PDF alone.
  if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
    const std::string command = "pdftoppm -png -r 60 -f 1 -l 1 '" + pdf + "' '" + folder + "/payslips'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
}

TEST(PayslipWindow, TheViewerFillsTheWindowEightPixelsInside) {
  platform::grid::GridModel sheet;
  Sheet(sheet);
  platform::forms::Form* form = payroll::OpenPayslipWindow("2024年3月份工资表", sheet);
  ASSERT_NE(form, nullptr);
  form->Window()->resize(700, 500);
  // The resize has to be processed before the viewer's geometry is read.
  QCoreApplication::processEvents();
  const QRect viewer = form->Geometry(payroll::kPayslipViewer);
  EXPECT_EQ(viewer.left(), 8);
  EXPECT_EQ(viewer.top(), 8);
  // Eight pixels on each side make 16, so a window 700 wide leaves the viewer 684.
  EXPECT_EQ(viewer.width(), form->Window()->width() - 16);
  EXPECT_EQ(viewer.height(), form->Window()->height() - 16);
  EXPECT_TRUE(form->ReportViewer(payroll::kPayslipViewer)->IsRunning());
  platform::forms::GrabWindow(form->Window(), testsupport::OutputFolder("payroll") + "/payslip_window.png");
  // Asked again, the open window shows the sheet as it is now.
  sheet.setText(2, 0, "张三丰");
  // Getting the same pointer back shows that the open window is reused, not a second one opened.
  EXPECT_EQ(payroll::OpenPayslipWindow("2024年3月份工资表", sheet), form);
  EXPECT_TRUE(form->ReportViewer(payroll::kPayslipViewer)->IsRunning());
  platform::forms::CloseForm(form);
}

}  // namespace
