// The runtime's printer object: jobs set up with the program's own settings,
// a grid or a report printed onto them, refused printers and second prints.
#include "platform/forms/printer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "platform/grid/grid_operations.h"
#include "platform/print/print_dialog.h"
#include "platform/report/report_api.h"
#include "support/test_support.h"

using namespace platform::forms;

namespace {

platform::grid::GridControl* SmallGrid() {
  auto* grid = new platform::grid::GridControl;
  platform::GridSetRowCount(*grid, 60);
  platform::GridSetColumnCount(*grid, 3);
  platform::GridSetFixedRows(*grid, 1);
  platform::GridSetCell(*grid, 0, 0, "科目");
  for (int r = 1; r < 60; ++r) platform::GridSetCell(*grid, r, 0, "第" + std::to_string(r) + "行");
  platform::GridPrintHeading(*grid, "科目表", "黑体", 16, true, 2);
  return grid;
}

TEST(PrinterObject, GridIntoAPdfJobOnceOnly) {
  std::unique_ptr<platform::grid::GridControl> grid(SmallGrid());
  const std::string path = testsupport::OutputFolder("forms") + "/printer_job_grid.pdf";
  QFile::remove(QString::fromStdString(path));
  PrintJobSettings settings;
  settings.pdfPath = path;
  settings.paperName = "a5";  // names are found whatever their case
  settings.orientation = 2;
  settings.documentName = "科目表";
  std::string error;
  std::unique_ptr<PrintJob> job = PrinterBeginJob(settings, &error);
  ASSERT_TRUE(job) << error;
  const int pages = GridPrintOnPrinter(*grid, *job);
  EXPECT_GT(pages, 1) << "60 rows do not fit one A5 landscape page";
  EXPECT_EQ(job->Pages(), pages);
  EXPECT_EQ(GridPrintOnPrinter(*grid, *job), 0) << "a second print would overwrite the first";
  EXPECT_FALSE(job->LastError().empty());
  EXPECT_TRUE(PrinterEndJob(job));
  EXPECT_FALSE(job);
  EXPECT_GT(QFileInfo(QString::fromStdString(path)).size(), 1000);
  EXPECT_FALSE(PrinterEndJob(job)) << "no job: nothing to end";
}

TEST(PrinterObject, ReportIntoAPdfJob) {
  auto report = std::make_shared<platform::report::Report>();
  ASSERT_TRUE(platform::LoadReportTemplate(
      *report, "Report 空白\n  Field 名称\n  DetailGrid\n    Column 名称\n      Width = 5\n"))
      << report->LastError();
  PrintJobSettings settings;
  settings.pdfPath = testsupport::OutputFolder("forms") + "/printer_job_report.pdf";
  std::unique_ptr<PrintJob> job = PrinterBeginJob(settings);
  ASSERT_TRUE(job);
  EXPECT_TRUE(ReportPrint(*report, *job)) << report->LastError();
  EXPECT_EQ(job->Pages(), 1);
  EXPECT_TRUE(PrinterEndJob(job));
}

// A printer named but not there is refused by its name, without a dialog.
// With no printer named and no default printer the job asks where to print:
// a cancelled dialog starts nothing and says nothing, an accepted one prints
// where the dialog chose (a PDF file on a machine without printers).
TEST(PrinterObject, APrinterNotThereIsRefusedAndNoDefaultPrinterAsksWhere) {
  const bool defaultPrinter = !QPrinterInfo::defaultPrinter().isNull();
  const std::string pdf = testsupport::OutputFolder("forms") + "/printer_job_chosen.pdf";
  struct Case {
    const char* printer;
    bool accept;  // the dialog's answer
    bool started;
    int dialogs;
    const char* error;
  } cases[] = {
      {"不存在的打印机", true, false, 0, "找不到打印机：不存在的打印机"},
      {"", false, false, 1, ""},
      {"", true, true, 1, ""},
  };
  for (const Case& c : cases) {
    if (defaultPrinter && c.printer[0] == '\0') continue;  // it would print on paper
    QFile::remove(QString::fromStdString(pdf));
    int dialogs = 0;
    platform::print::ScopedPrintDialogRunner runner([&](QPrinter& printer, QWidget*) {
      ++dialogs;
      EXPECT_NEAR(printer.pageLayout().pageSize().size(QPageSize::Millimeter).width(), 148, 0.5)
          << "the dialog shows the job's paper";
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      return c.accept;
    });
    PrintJobSettings settings;
    settings.printer = c.printer;
    settings.paperName = "A5";
    std::string error = "stale";
    std::unique_ptr<PrintJob> job = PrinterBeginJob(settings, &error);
    const std::string name = std::string(c.printer) + (c.accept ? " accepted" : " cancelled");
    EXPECT_EQ(job != nullptr, c.started) << name;
    EXPECT_EQ(dialogs, c.dialogs) << name;
    EXPECT_EQ(error, c.error) << name;
    if (!job) continue;
    std::unique_ptr<platform::grid::GridControl> grid(SmallGrid());
    EXPECT_GT(GridPrintOnPrinter(*grid, *job), 0) << name;
    EXPECT_TRUE(PrinterEndJob(job));
    EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 1000) << name;
  }
}

TEST(PrinterObject, PapersAreFoundByStandardOrStoredName) {
  struct Case {
    const char* paper;
    double widthMm, heightMm;
  } cases[] = {
      {"a5", 148, 210}, {"Letter", 215.9, 279.4}, {"16K", 184, 260},  // only the paper-size table knows it
  };
  for (const Case& c : cases) {
    PrintJobSettings settings;
    settings.pdfPath = testsupport::OutputFolder("forms") + "/printer_job_paper.pdf";
    settings.paperName = c.paper;
    std::unique_ptr<PrintJob> job = PrinterBeginJob(settings);
    ASSERT_TRUE(job) << c.paper;
    const QSizeF mm = PrinterOfJob(*job)->pageLayout().pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), c.widthMm, 0.5) << c.paper;
    EXPECT_NEAR(mm.height(), c.heightMm, 0.5) << c.paper;
  }
}

}  // namespace
