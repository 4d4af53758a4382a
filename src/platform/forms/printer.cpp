// The program's printer object over QPrinter.
#include "platform/forms/printer.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSizeF>
#include <algorithm>

#include "platform/forms/dialogs.h"
#include "platform/forms/qt_text.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_print.h"
#include "platform/print/paper_sizes.h"
#include "platform/print/print_dialog.h"
#include "platform/print/print_faces.h"
#include "platform/report/report.h"
#include "platform/report/report_painter.h"

namespace platform::forms {
namespace {

// The page size of a paper name: a standard size whatever the case ("a4" as
// well as "A4"), else a row of the paper-size table ("16K"); invalid when
// unknown.
QPageSize PaperNamed(const std::string& name) {
  // Two passes: Qt's own sizes by display name or key, then the program's table. A blank name, or
  // one neither pass knows, gives an invalid size, which PrinterBeginJob takes as "leave the paper
  // alone".
  const QString wanted = Q(name).trimmed();
  if (wanted.isEmpty()) return {};
  for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
    QPageSize size(static_cast<QPageSize::PageSizeId>(id));
    if (size.isValid() && (QPageSize::name(size.id()).compare(wanted, Qt::CaseInsensitive) == 0 ||
                           size.key().compare(wanted, Qt::CaseInsensitive) == 0))
      return size;
  }
  // The table is in centimetres and QPageSize gets millimetres, so a width of 21.0 becomes 210.
  if (const auto cm = platform::print::PaperSizeCm(name))
    return QPageSize(QSizeF(cm->width * 10, cm->height * 10), QPageSize::Millimeter, Q(name));
  return {};
}

}  // namespace

// Defined here, where QPrinter is a complete type: the header only forward-declares it, and the
// unique_ptr member needs the full type to delete it.
PrintJob::PrintJob() = default;
PrintJob::~PrintJob() = default;

std::unique_ptr<PrintJob> PrinterBeginJob(const PrintJobSettings& settings, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<PrintJob>();
  };
  // Plain new, because the constructor is private and std::make_unique is not a friend.
  std::unique_ptr<PrintJob> job(new PrintJob());
  print::UsePrintFaces();
  job->printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrinter& printer = *job->printer_;
  // A PDF path wins over a printer name; the dialog can come up only when both are empty.
  const bool onDefaultPrinter = settings.pdfPath.empty() && settings.printer.empty();
  if (!settings.pdfPath.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Q(settings.pdfPath));
  } else if (!onDefaultPrinter) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(Q(settings.printer));
    if (info.isNull()) return fail("找不到打印机：" + settings.printer);
    printer.setPrinterName(info.printerName());
  }
  if (QPageSize paper = PaperNamed(settings.paperName); paper.isValid()) printer.setPageSize(paper);
  if (settings.orientation == 1) printer.setPageOrientation(QPageLayout::Portrait);
  if (settings.orientation == 2) printer.setPageOrientation(QPageLayout::Landscape);
  // Out-of-range counts are pulled in, not refused: 0 prints 1 copy, 250 prints 99.
  printer.setCopyCount(std::clamp(settings.copies, 1, 99));
  printer.setDocName(Q(settings.documentName));
  // The dialog comes last, so that it shows the paper and copies set above.
  if (onDefaultPrinter && !print::DefaultPrinterOrDialog(printer, settings.owner)) return fail("");
  if (error) error->clear();
  return job;
}

bool PrinterEndJob(std::unique_ptr<PrintJob>& job) {
  if (!job) return false;
  // Read before the reset, which destroys the job. The caller's pointer is null afterwards, so
  // ending the job a second time returns false.
  const bool printed = job->Pages() > 0;
  job.reset();  // QPrinter finishes the document when its painter ended
  return printed;
}

// Refusing a second print changes only the error text; the first print's page count stays, so
// PrinterEndJob still reports that something was printed.
QPrinter* PrinterOfJob(PrintJob& job) {
  if (job.printed_) {
    job.error_ = "这个打印作业已经打印过";
    return nullptr;
  }
  return job.printer_.get();
}

// Called after failures too, with 0 pages: a job whose print failed is used up, and another try
// needs a new one.
void NotePrinted(PrintJob& job, int pages, const std::string& error) {
  job.printed_ = true;
  job.pages_ = pages;
  job.error_ = error;
}

int GridPrintOnPrinter(platform::grid::GridControl& grid, PrintJob& job) {
  QPrinter* printer = PrinterOfJob(job);
  if (printer == nullptr) return 0;
  const int pages = platform::grid::PrintGrid(grid.model(), *printer);
  NotePrinted(job, pages, pages > 0 ? "" : "打印机无法开始打印");
  return pages;
}

bool ReportPrint(platform::report::Report& report, PrintJob& job) {
  QPrinter* printer = PrinterOfJob(job);
  if (printer == nullptr) return false;
  platform::report::LaidReport laid;
  std::string error;
  if (!report.Generate(laid)) {
    NotePrinted(job, 0, report.LastError());
    return false;
  }
  const bool ok = platform::report::PrintReport(laid, *printer, error);
  // PrintReportCommand builds its message from the report's last error, not the job's, so a
  // painting failure is copied there.
  if (!ok) report.SetLastError(error);
  NotePrinted(job, ok ? laid.SheetCount() : 0, error);
  return ok;
}

bool PrintReportCommand(platform::report::Report& report, const PrintJobSettings& settings) {
  std::string error;
  std::unique_ptr<PrintJob> job = PrinterBeginJob(settings, &error);
  if (!job) {
    if (!error.empty()) RuntimeMessageBox(error, kIconError, "", settings.owner);
    return false;
  }
  const bool printed = ReportPrint(report, *job);
  // Ended before the failure message, so the QPrinter is already destroyed while the box waits for
  // the user.
  PrinterEndJob(job);
  if (!printed) RuntimeMessageBox("打印失败：" + report.LastError(), kIconError, "", settings.owner);
  return printed;
}

}  // namespace platform::forms
