#pragma once
// The program's one printer object: a print job on a printer chosen by name
// (or the default printer), or into a PDF file, set up with the program's own
// settings; grids and reports print onto an open job. Without a default
// printer the job asks with the print dialog (platform/print/print_dialog.h),
// which offers a PDF file. Qt's printer stays inside the platform.
#include <memory>
#include <string>
#include <vector>

#include "platform/print/printer_papers.h"

class QPrinter;
class QWidget;

namespace platform::grid {
class GridControl;
}
namespace platform::report {
class Report;
}

namespace platform::forms {

struct PrintJobSettings {
  std::string printer;       // "" = the default printer
  std::string pdfPath;       // not empty: the job writes this PDF file instead
  std::string paperName;     // "A4", "a5", "16K", "Letter", ...; "" or unknown: the printer's own
  int orientation = 0;       // 0 as the printer has it, 1 portrait, 2 landscape
  int copies = 1;            // 1..99
  std::string documentName;  // what the printer queue shows
  QWidget* owner = nullptr;  // the window the print dialog opens over
};

// One document: it takes one print (a grid or a report); a second is refused
// rather than overwriting the first.
class PrintJob {
 public:
  ~PrintJob();
  const std::string& LastError() const { return error_; }
  int Pages() const { return pages_; }

 private:
  PrintJob();
  friend std::unique_ptr<PrintJob> PrinterBeginJob(const PrintJobSettings& settings, std::string* error);
  friend QPrinter* PrinterOfJob(PrintJob& job);
  friend void NotePrinted(PrintJob& job, int pages, const std::string& error);

  std::unique_ptr<QPrinter> printer_;
  bool printed_ = false;
  int pages_ = 0;
  std::string error_;
};

// A job on the named printer, the default one, or (no printer named and no
// default printer) the one the user picks in the print dialog. Null when the
// named printer does not exist (the reason in *error) or the dialog was
// cancelled (*error empty).
std::unique_ptr<PrintJob> PrinterBeginJob(const PrintJobSettings& settings, std::string* error = nullptr);
// Ends the job (the document goes to the printer or the file); true when
// something was printed into it.
bool PrinterEndJob(std::unique_ptr<PrintJob>& job);
// The paper names a printer offers, as page layouts store them; empty when
// there is no such printer.
using platform::print::PrinterPaperNames;

// Prints the grid onto the job (its heading, repeated titles and page numbers);
// the number of pages, 0 when nothing was printed.
int GridPrintOnPrinter(platform::grid::GridControl& grid, PrintJob& job);
// Generates the report and prints every sheet onto the job.
bool ReportPrint(platform::report::Report& report, PrintJob& job);
// A print command's report: a job on the default printer (PrinterBeginJob),
// the report onto it, and a failure said in a message box over settings.owner.
// False when nothing was printed, a cancelled dialog included.
bool PrintReportCommand(platform::report::Report& report, const PrintJobSettings& settings);

// Internal: the Qt printer behind a job that may still print, null otherwise.
QPrinter* PrinterOfJob(PrintJob& job);
void NotePrinted(PrintJob& job, int pages, const std::string& error);

}  // namespace platform::forms
