#pragma once
// Printing a grid through the report engine: the preview (not modal, it stays
// open by itself), printing on the default printer and PDF output.
#include <string>

#include "platform/grid/grid_model.h"
#include "platform/report/report_preview.h"
#include "printing/grid_print_report.h"

class QWidget;

namespace printing {

// Builds the report and shows its preview; null when it cannot be generated.
platform::report::ReportPreviewWindow* OpenGridPrint(const GridPrintRequest& request,
                                                     const platform::grid::GridModel& grid, QWidget* owner = nullptr);

// Prints on the default printer without a dialog; without one the print
// dialog asks where (a PDF file when there is no printer). A failure is said
// in a message box; false when nothing was printed.
bool PrintGridReport(const GridPrintRequest& request, const platform::grid::GridModel& grid, QWidget* owner = nullptr);

// Writes the report into a PDF file; false with the reason in *error.
bool GridPrintToPdf(const GridPrintRequest& request, const platform::grid::GridModel& grid, const std::string& path,
                    std::string* error = nullptr);

}  // namespace printing
