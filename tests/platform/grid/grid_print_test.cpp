// Printing: page planning, a three-page PDF (kept with PNG pages for a person
// to look at), the preview window and a screenshot of the grid window.
#include "platform/grid/grid_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <cstdlib>

#include "grid_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_operations.h"
#include "support/escape_key.h"
#include "support/print_dialog_answer.h"
#include "support/test_support.h"

using namespace platform;
using grid::GridControl;

TEST(GridPrintPlan, TitlesRepeatAndRowsAreCoveredOnce) {
  GridControl g;
  gridtest::BuildFormattedGrid(g, 40);
  const auto& m = g.model();
  const int height = 200 + 52;  // room for the titles and some rows per page
  const std::vector<grid::PrintPage> pages = grid::PlanPages(m, 1000, height + 200);
  ASSERT_GT(pages.size(), 1u);
  int next = m.fixedRows();
  for (const grid::PrintPage& p : pages) {
    EXPECT_EQ(p.firstRow, next);  // each page starts below the repeated titles, where the last ended
    next = p.lastRow + 1;
  }
  EXPECT_EQ(next, m.rowCount());

  GridPrintParameter(g, 9, 0);  // no repetition: the titles are ordinary rows of page 1
  EXPECT_EQ(grid::PlanPages(m, 1000, height + 200).front().firstRow, 0);
}

TEST(GridPrintPlan, WideGridsAreCutIntoColumnBands) {
  GridControl g;
  gridtest::BuildFormattedGrid(g, 5);
  GridPrintParameter(g, 9, 3);
  const auto pages = grid::PlanPages(g.model(), 50 + 200, 2000);  // the fixed column plus about two columns
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(pages[0].firstColumn, 1);
  EXPECT_EQ(pages[1].firstColumn, pages[0].lastColumn + 1);
}

TEST(GridPrint, ThreePagePdfWithHeadingMergesAndChineseText) {
  GridControl g;
  gridtest::BuildFormattedGrid(g, 95);
  GridSetCell(g, 5, 2, "很长的中文地名在一个格子里");
  GridPrintMargin(g, kMarginLeft, 15);
  const std::string folder = testsupport::OutputFolder("grid");
  const std::string pdf = folder + "/grid_print.pdf";
  ASSERT_TRUE(GridPrintToPdf(g, pdf));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(pdf, bytes));
  EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);

  // The pages as PNG files beside the PDF, for a person to look at.
  QDir(QString::fromStdString(folder)).removeRecursively();
  QDir().mkpath(QString::fromStdString(folder));
  ASSERT_TRUE(GridPrintToPdf(g, pdf));
  QProcess pdftoppm;
  pdftoppm.start("pdftoppm",
                 {"-png", "-r", "60", QString::fromStdString(pdf), QString::fromStdString(folder + "/page")});
  if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) GTEST_SKIP() << "pdftoppm is not available";
  const QStringList pngs = QDir(QString::fromStdString(folder)).entryList({"page*.png"});
  EXPECT_EQ(pngs.size(), 3);
  const QImage first(QString::fromStdString(folder) + "/" + pngs.value(0));
  EXPECT_FALSE(first.isNull());
}

TEST(GridPrint, PreviewShowsEveryPageAndItsPrintButtonPerSetting) {
  for (const bool button : {false, true}) {
    GridControl g;
    gridtest::BuildFormattedGrid(g, 95);
    GridPrintPreviewButton(g, button);
    grid::GridPrintPreview* preview = platform::GridPrintPreview(g);
    ASSERT_NE(preview, nullptr);
    for (int i = 0; i < 100 && QApplication::activeWindow() != preview; ++i)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(QApplication::activeWindow(), preview) << "the preview did not take the keyboard";
    preview->previewWidget()->updatePreview();
    EXPECT_EQ(preview->pageCount(), 3);
    QWidget* print = nullptr;
    for (auto* b : preview->findChildren<QWidget*>())
      if (b->property("text").toString() == QString::fromUtf8("打印")) print = b;
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->isVisible(), button);
    EXPECT_TRUE(print->isEnabled()) << "without a printer its dialog offers a PDF file";
    preview->close();
  }
}

// Esc leaves the grid's preview as its 关闭 does, wherever the keyboard is in it.
TEST(GridPrint, EscClosesThePreview) {
  GridControl g;
  gridtest::BuildFormattedGrid(g, 5);
  QPointer<grid::GridPrintPreview> preview = platform::GridPrintPreview(g);
  ASSERT_TRUE(preview);
  EXPECT_TRUE(testsupport::EscapeLeaves(preview)) << "the preview stayed after Esc";
  if (preview) preview->close();
}

// The grid's 打印 and its preview's: the print dialog when the settings ask
// for it or there is no default printer (a PDF file is offered there, never a
// refusal); a cancelled dialog prints nothing.
TEST(GridPrint, PrintingAsksWhereWithoutADefaultPrinter) {
  const bool defaultPrinter = !QPrinterInfo::defaultPrinter().isNull();
  const std::string pdf = testsupport::OutputFolder("platform") + "/grid_print_chosen.pdf";
  struct Case {
    const char* name;
    bool dialogSetting;
    bool fromPreview;
    bool accept;
  } cases[] = {
      {"GridPrint", false, false, true},
      {"GridPrint cancelled", false, false, false},
      {"GridPrint, dialog asked for", true, false, true},
      {"the preview's 打印", false, true, true},
      {"the preview's 打印 cancelled", false, true, false},
  };
  for (const Case& c : cases) {
    if (defaultPrinter && !c.dialogSetting) continue;  // it would print on paper
    GridControl g;
    gridtest::BuildFormattedGrid(g, 30);
    GridPrintShowDialog(g, c.dialogSetting);
    GridPrintPreviewButton(g, true);
    testsupport::PrintDialogAnswer answer(pdf, c.accept);
    if (c.fromPreview) {
      grid::GridPrintPreview* preview = platform::GridPrintPreview(g);
      ASSERT_NE(preview, nullptr);
      for (auto* b : preview->findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8("打印")) b->click();
      preview->close();
    } else {
      EXPECT_EQ(GridPrint(g), c.accept) << c.name;
    }
    EXPECT_EQ(answer.Dialogs(), 1) << c.name;
    EXPECT_EQ(QFileInfo::exists(QString::fromStdString(pdf)), c.accept) << c.name;
  }
}

TEST(GridPrint, ScreenshotOfTheGridWindow) {
  GridControl g;
  gridtest::BuildFormattedGrid(g, 30);
  GridAddCellLine(g, 3, 4, grid::kDoubleDiagonal);
  GridAddCellLine(g, 4, 4, grid::kCross);
  GridInsertColumn(g, "图片");
  const int pic = GridColumnCount(g) - 1;
  GridColumnType(g, pic, grid::kPicture);
  GridColumnPictureMode(g, pic, grid::kCentre);
  for (int r = 2; r < 8; ++r) GridSetCellPicture(g, r, pic, gridtest::SamplePicture());
  GridSetCurrentCell(g, 3, 2);
  GridSelectRange(g, 5, 2, 7, 4);
  g.resize(800, 420);
  g.show();
  const QImage shot = g.grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::OutputFolder("grid") + "/grid_window.png")));
  // Title cells and data cells are told apart by their backgrounds.
  const QPoint title = g.cellRect(1, 5).topLeft() + QPoint(3, 3);
  const QPoint data = g.cellRect(2, 5).topLeft() + QPoint(3, 3);
  EXPECT_EQ(shot.pixelColor(title), QColor(0xEE, 0xEE, 0xEE));
  EXPECT_EQ(shot.pixelColor(data), QColor(0xF8, 0xF8, 0xF8));
}
