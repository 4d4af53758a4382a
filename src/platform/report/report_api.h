#pragma once
// The report engine's operations as the modules call them. A report object is
// created anew for every print or viewer; the preview window and a viewer
// share it, so it lives as long as any of them needs it.
#include <string>
#include <string_view>

#include "platform/report/report.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_viewer.h"

class QWidget;

namespace platform {

using report::PrinterSettings;
using report::Report;
using report::ReportEvents;
using report::ReportHandle;
using report::ReportPreviewWindow;
using report::ReportViewer;

// A new, empty report object in `report` (the previous one is released when
// nothing else holds it).
void ReportCreate(ReportHandle& report);

// From now on generating the report raises events.initialize (event 0) and
// then events.fetchRecords (event 1), synchronously.
void ReportBindEvents(Report& report, ReportEvents events);

// The report's title, the document name printers see.
void ReportTitle(Report& report, const std::string& title);

// Puts a template into the report: from memory, never through a work file.
// False with report.LastError() when the bytes are not a template; the report
// is then left as it was.
bool LoadReportTemplate(Report& report, std::string_view templateBytes);

// The text of a template carried inside the program, by its file name under
// resources/reports without ".rpt" ("travel_claim"); false when there is none.
bool EmbeddedReportTemplate(const std::string& name, std::string& text);

// Generates the report and shows it in a new preview window, not modal; the
// window closes and frees itself. Without `owner` the modal window open (if
// any) owns it, so that it can be used. Null when the report cannot be generated.
ReportPreviewWindow* ReportPreview(const ReportHandle& report, QWidget* owner = nullptr);

// Generates the report into a PDF file. False with report.LastError().
bool ReportExportPdf(Report& report, const std::string& path);

// The value of a template parameter; false when the report has none of that name.
bool ReportParameterValue(Report& report, const std::string& name, const std::string& text);

// A field of the record being appended, by name or by position from 1; false
// for an unknown field or when no record is being appended.
bool ReportFieldValue(Report& report, const std::string& field, const std::string& text);
bool ReportFieldValue(Report& report, int position, const std::string& text);

bool ReportAppendRecord(Report& report);
bool ReportPostRecord(Report& report);

// Margins, paper and orientation, readable and writable.
PrinterSettings& ReportPrinterSettings(Report& report);

// Detail rows per page (0: as many as fit).
int ReportRowsPerPage(const Report& report);
void ReportRowsPerPage(Report& report, int rows);

// The viewer shows the report given to it: start and refresh generate it,
// stop leaves the viewer blank.
void ReportViewerSetReport(ReportViewer& viewer, const ReportHandle& report);
bool ReportViewerStart(ReportViewer& viewer);
bool ReportViewerRefresh(ReportViewer& viewer);
void ReportViewerStop(ReportViewer& viewer);

}  // namespace platform
