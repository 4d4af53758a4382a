// The runtime's printer object: jobs set up with the program's own settings,
// a grid or a report printed onto them, refused printers and second prints.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include "platform/forms/printer.h"
#include "platform/grid/grid_operations.h"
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
  ASSERT_TRUE(platform::LoadReportTemplate(*report, "Report 空白\n  Field 名称\n  DetailGrid\n    Column 名称\n      Width = 5\n"))
      << report->LastError();
  PrintJobSettings settings;
  settings.pdfPath = testsupport::OutputFolder("forms") + "/printer_job_report.pdf";
  std::unique_ptr<PrintJob> job = PrinterBeginJob(settings);
  ASSERT_TRUE(job);
  EXPECT_TRUE(ReportPrint(*report, *job)) << report->LastError();
  EXPECT_EQ(job->Pages(), 1);
  EXPECT_TRUE(PrinterEndJob(job));
}

TEST(PrinterObject, APrinterThatIsNotThereIsRefusedClearly) {
  const bool anyPrinter = platform::print::HasPrinter();
  struct Case {
    const char* printer;
    std::string expected;  // a part of the error
  } cases[] = {
      {"不存在的打印机", anyPrinter ? "不存在的打印机" : platform::print::kNoPrinterMessage},
      {"", anyPrinter ? "" : platform::print::kNoPrinterMessage},
  };
  for (const Case& c : cases) {
    if (anyPrinter && c.expected.empty()) continue;  // the default printer is there
    PrintJobSettings settings;
    settings.printer = c.printer;
    std::string error = "stale";
    EXPECT_FALSE(PrinterBeginJob(settings, &error)) << c.printer;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.printer << ": " << error;
  }
}

TEST(PrinterObject, PapersAreFoundByStandardOrStoredName) {
  struct Case {
    const char* paper;
    double widthMm, heightMm;
  } cases[] = {
      {"a5", 148, 210},
      {"Letter", 215.9, 279.4},
      {"16K", 184, 260},  // only the paper-size table knows it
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
