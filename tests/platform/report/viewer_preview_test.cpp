// The viewer a form hosts and the print preview window.
#include <QFile>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPrinter>
#include <gtest/gtest.h>

#include "platform/report/report_api.h"
#include "report_fixtures.h"
#include "support/test_support.h"

namespace {

const char kList[] = R"(Report 清单
  Printer
    PageDivideCount = 1
  Field 名称
  ReportHeader
    Height = 1
    RepeatOnPage = true
    StaticBox 标题
      Text = 清单
      Font = 黑体, 16, Bold
      Align = MiddleCenter
  DetailGrid
    RowHeight = 1
    RowsPerPage = 10
    Column 名称
      Width = 6
  PageFooter
    Height = 0.6
    MemoBox 页码
      Text = 第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页
      Align = MiddleCenter
)";

// A report whose fetch event appends `*rows` records, read at generation time.
platform::ReportHandle ListReport(const int* rows) {
  auto report = reporttest::FromText(kList);
  platform::Report* r = report.get();
  platform::ReportBindEvents(*report, {nullptr, [r, rows] {
                                         for (int i = 1; i <= *rows; ++i) {
                                           platform::ReportAppendRecord(*r);
                                           platform::ReportFieldValue(*r, 1, "第" + std::to_string(i) + "行");
                                           platform::ReportPostRecord(*r);
                                         }
                                       }});
  return report;
}

TEST(ReportViewerWidget, StartShowsRefreshRegeneratesStopBlanks) {
  reporttest::UseChineseFonts();
  int rows = 3;
  auto report = ListReport(&rows);
  platform::ReportViewer viewer;
  viewer.resize(700, 500);
  EXPECT_FALSE(platform::ReportViewerStart(viewer));  // no report given yet

  platform::ReportViewerSetReport(viewer, report);
  ASSERT_TRUE(platform::ReportViewerStart(viewer));
  EXPECT_TRUE(viewer.IsRunning());
  EXPECT_EQ(viewer.Laid().forms.size(), 1u);

  rows = 25;  // the data changed: only a refresh shows it
  EXPECT_EQ(viewer.Laid().forms.size(), 1u);
  ASSERT_TRUE(platform::ReportViewerRefresh(viewer));
  EXPECT_EQ(viewer.Laid().forms.size(), 3u);
  viewer.show();
  EXPECT_TRUE(viewer.grab().save(QString::fromStdString(testsupport::OutputFolder("report") + "/viewer.png")));

  platform::ReportViewerStop(viewer);
  EXPECT_FALSE(viewer.IsRunning());
  EXPECT_TRUE(viewer.Laid().forms.empty());
}

TEST(ReportPreviewWindow, NavigatesZoomsAndPrintsThroughTheDialog) {
  reporttest::UseChineseFonts();
  int rows = 25;
  auto report = ListReport(&rows);
  QPointer<platform::ReportPreviewWindow> preview = platform::ReportPreview(report);
  ASSERT_TRUE(preview);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_FALSE(preview->isModal());
  ASSERT_EQ(preview->SheetCount(), 3);
  EXPECT_EQ(preview->CurrentSheet(), 0);
  preview->NextSheet();
  preview->NextSheet();
  preview->NextSheet();  // stays on the last sheet
  EXPECT_EQ(preview->CurrentSheet(), 2);
  preview->GoToSheet(-5);
  EXPECT_EQ(preview->CurrentSheet(), 0);
  preview->SetZoom(0.5);
  EXPECT_DOUBLE_EQ(preview->Zoom(), 0.5);
  preview->ZoomToFit();
  EXPECT_GT(preview->Zoom(), 0.1);
  EXPECT_TRUE(preview->grab().save(QString::fromStdString(testsupport::OutputFolder("report") + "/preview.png")));

  // A cancelled dialog prints nothing; an accepted one prints every sheet.
  platform::ReportPreviewWindow::SetPrintDialogRunner([](QPrinter&, QWidget*) { return false; });
  EXPECT_FALSE(preview->Print());
  const std::string pdf = testsupport::OutputFolder("report") + "/preview_print.pdf";
  QFile::remove(QString::fromStdString(pdf));
  platform::ReportPreviewWindow::SetPrintDialogRunner([&](QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  });
  EXPECT_TRUE(preview->Print());
  platform::ReportPreviewWindow::SetPrintDialogRunner(nullptr);
  QFile file(QString::fromStdString(pdf));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 3) << "one printed page per sheet";

  preview->close();  // the window frees itself
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(preview.isNull());
}

}  // namespace
