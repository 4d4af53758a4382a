#include "printing/grid_print.h"

#include "platform/forms/dialogs.h"
#include "platform/forms/printer.h"
#include "platform/report/report_api.h"

namespace printing {

platform::report::ReportPreviewWindow* OpenGridPrint(const GridPrintRequest& request,
                                                     const platform::grid::GridModel& grid, QWidget* owner) {
  return platform::ReportPreview(BuildGridPrintReport(request, grid), owner);
}

bool PrintGridReport(const GridPrintRequest& request, const platform::grid::GridModel& grid, QWidget* owner) {
  platform::forms::PrintJobSettings settings;
  settings.documentName = kGridPrintDocumentName;
  std::string error;
  std::unique_ptr<platform::forms::PrintJob> job = platform::forms::PrinterBeginJob(settings, &error);
  if (!job) {
    platform::forms::RuntimeMessageBox(error, platform::forms::kIconError, "", owner);
    return false;
  }
  const platform::report::ReportHandle report = BuildGridPrintReport(request, grid);
  const bool printed = platform::forms::ReportPrint(*report, *job);
  platform::forms::PrinterEndJob(job);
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
