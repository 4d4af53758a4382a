// The viewer a form hosts and the print preview window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>

#include "platform/report/report_api.h"
#include "platform/report/sheet_canvas.h"
#include "report_fixtures.h"
#include "support/escape_key.h"
#include "support/print_dialog_answer.h"
#include "support/test_support.h"

namespace {

const char kPreviewList[] = R"(Report 清单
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
  auto report = reporttest::FromText(kPreviewList);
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

// A left-button click (or double click) at a point of a widget.
void Click(QWidget* widget, QPoint at, QEvent::Type type = QEvent::MouseButtonPress) {
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

TEST(ReportViewerWidget, RowsAreSelectedByProgramAndByMouse) {
  int rows = 25;
  auto report = ListReport(&rows);
  platform::ReportViewer viewer;
  viewer.resize(700, 500);
  std::vector<int> changes, doubleClicks;
  QObject::connect(&viewer, &platform::ReportViewer::currentRowChanged, [&](int row) { changes.push_back(row); });
  QObject::connect(&viewer, &platform::ReportViewer::rowDoubleClicked, [&](int row) { doubleClicks.push_back(row); });
  platform::ReportViewerSetReport(viewer, report);
  ASSERT_TRUE(platform::ReportViewerStart(viewer));
  EXPECT_EQ(viewer.RowCount(), 25);
  EXPECT_EQ(viewer.SelectedRow(), -1);

  viewer.SelectRow(24);
  viewer.SelectRow(25);  // out of range: ignored
  EXPECT_EQ(viewer.SelectedRow(), 24);
  // A refresh keeps a row that still exists and drops one that does not.
  ASSERT_TRUE(platform::ReportViewerRefresh(viewer));
  EXPECT_EQ(viewer.SelectedRow(), 24);
  rows = 10;
  ASSERT_TRUE(platform::ReportViewerRefresh(viewer));
  EXPECT_EQ(viewer.SelectedRow(), -1);

  auto* canvas = viewer.findChild<platform::report::SheetCanvas*>();
  ASSERT_NE(canvas, nullptr);
  const QRect row5 = canvas->RecordRect(5);
  ASSERT_FALSE(row5.isEmpty());
  Click(canvas, row5.center());
  EXPECT_EQ(viewer.SelectedRow(), 5);
  Click(canvas, canvas->RecordRect(7).center(), QEvent::MouseButtonDblClick);
  EXPECT_EQ(viewer.SelectedRow(), 7);
  Click(canvas, QPoint(2, 2));  // the desk: no row, no change
  EXPECT_EQ(viewer.SelectedRow(), 7);
  EXPECT_EQ(changes, (std::vector<int>{24, -1, 5, 7}));
  EXPECT_EQ(doubleClicks, (std::vector<int>{7}));

  platform::ReportViewerStop(viewer);
  EXPECT_EQ(viewer.RowCount(), 0);
  EXPECT_EQ(viewer.SelectedRow(), -1);
}

// A preview opened while a modal window shows, without an owner of its own,
// belongs to that window: Qt blocks every other window, its own ones excepted.
TEST(ReportPreviewWindow, WhileAModalWindowShowsThatWindowOwnsIt) {
  reporttest::UseChineseFonts();
  int rows = 3;
  QWidget modal;
  modal.setWindowModality(Qt::ApplicationModal);
  modal.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &modal);
  QPointer<platform::ReportPreviewWindow> preview = platform::ReportPreview(ListReport(&rows));
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->parentWidget(), &modal);
  EXPECT_TRUE(preview->isWindow());
  EXPECT_TRUE(preview->isVisible());
  preview->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(preview) << "it frees itself";
  modal.hide();

  // With no modal window it stands alone.
  QPointer<platform::ReportPreviewWindow> alone = platform::ReportPreview(ListReport(&rows));
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->parentWidget(), nullptr);
  alone->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Esc leaves the preview as its 关闭 does, wherever the keyboard is in it.
TEST(ReportPreviewWindow, EscClosesIt) {
  reporttest::UseChineseFonts();
  int rows = 3;
  QPointer<platform::ReportPreviewWindow> preview = platform::ReportPreview(ListReport(&rows));
  ASSERT_TRUE(preview);
  preview->activateWindow();
  EXPECT_TRUE(testsupport::EscapeLeaves(preview)) << "the preview stayed after Esc";
  if (preview) preview->close();
}

TEST(ReportPreviewWindow, NavigatesZoomsAndPrintsThroughTheDialog) {
  reporttest::UseChineseFonts();
  int rows = 25;
  auto report = ListReport(&rows);
  QPointer<platform::ReportPreviewWindow> preview = platform::ReportPreview(report);
  ASSERT_TRUE(preview);
  EXPECT_TRUE(preview->isVisible());
  for (int i = 0; i < 100 && QApplication::activeWindow() != preview; ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(QApplication::activeWindow(), preview.data()) << "the preview did not take the keyboard";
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

  // With or without a printer the toolbar's 打印 is on: its dialog offers a PDF file.
  for (QAction* action : preview->findChildren<QAction*>())
    if (action->text() == QString::fromUtf8("打印")) {
      EXPECT_TRUE(action->isEnabled());
    }

  // A cancelled dialog prints nothing; an accepted one prints every sheet.
  {
    testsupport::PrintDialogAnswer cancelling("", false);
    EXPECT_FALSE(preview->Print());
  }
  const std::string pdf = testsupport::OutputFolder("report") + "/preview_print.pdf";
  {
    testsupport::PrintDialogAnswer toPdf(pdf);
    EXPECT_TRUE(preview->Print());
  }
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
