/*
 * Sends one grid report to the preview, the default printer or a PDF file. Each function builds
 * its own report through BuildGridPrintReport and keeps none between calls, so the output shows
 * the grid as it is at that call.
 */
#include "printing/grid_print.h"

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
  settings.owner = owner;
  return platform::forms::PrintReportCommand(*BuildGridPrintReport(request, grid), settings);
}

bool GridPrintToPdf(const GridPrintRequest& request, const platform::grid::GridModel& grid, const std::string& path,
                    std::string* error) {
  const platform::report::ReportHandle report = BuildGridPrintReport(request, grid);
  const bool written = platform::ReportExportPdf(*report, path);
  // The reason is read from the report itself, so the handle is held in a local until after the
  // export. On success *error stays untouched.
  if (!written && error) *error = report->LastError();
  return written;
}

}  // namespace printing
