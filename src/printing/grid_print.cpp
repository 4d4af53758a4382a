#include "printing/grid_print.h"

#include "platform/forms/dialogs.h"
#include "platform/print/printer.h"
#include "platform/report/report_api.h"

namespace printing {

platform::report::ReportPreviewWindow* OpenGridPrint(const GridPrintRequest& request,
                                                     const platform::grid::GridModel& grid, QWidget* owner) {
  return platform::ReportPreview(BuildGridPrintReport(request, grid), owner);
}

bool PrintGridReport(const GridPrintRequest& request, const platform::grid::GridModel& grid, QWidget* owner) {
  platform::print::Printer printer;
  QPrinter* job = printer.BeginJob(kGridPrintDocumentName);
  if (!job) {
    platform::forms::RuntimeMessageBox(printer.LastError(), platform::forms::kIconError, "", owner);
    return false;
  }
  const platform::report::ReportHandle report = BuildGridPrintReport(request, grid);
  const bool printed = platform::ReportPrint(*report, *job);
  printer.EndJob();
  if (!printed)
    platform::forms::RuntimeMessageBox("打印失败：" + report->LastError(), platform::forms::kIconError, "", owner);
  return printed;
}

bool GridPrintToPdf(const GridPrintRequest& request, const platform::grid::GridModel& grid, const std::string& path,
                    std::string* error) {
  const platform::report::ReportHandle report = BuildGridPrintReport(request, grid);
  const bool written = platform::ReportExportPdf(*report, path);
  if (!written && error) *error = report->LastError();
  return written;
}

}  // namespace printing
