/*
 * Passes the modules' calls on to the report, viewer and preview objects. Most functions only
 * forward; the preview and the PDF export also generate the report, so each call raises its events
 * again and refills its records. Handlers must therefore be bound, and the template loaded, before
 * either is called.
 */
#include "platform/report/report_api.h"

#include <QApplication>
#include <QFile>

#include "platform/report/report_painter.h"
#include "platform/win/modal_front.h"

namespace platform {

void ReportCreate(ReportHandle& report) { report = std::make_shared<Report>(); }

void ReportBindEvents(Report& report, ReportEvents events) { report.BindEvents(std::move(events)); }

void ReportTitle(Report& report, const std::string& title) { report.SetTitle(title); }

bool LoadReportTemplate(Report& report, std::string_view templateBytes) { return report.LoadFromText(templateBytes); }

bool EmbeddedReportTemplate(const std::string& name, std::string& text) {
  QFile file(":/reports/" + QString::fromStdString(name) + ".rpt");
  // An empty name is refused before the file is opened; on false `text` keeps its old content.
  if (name.empty() || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  text.assign(bytes.constData(), bytes.size());
  return true;
}

ReportPreviewWindow* ReportPreview(const ReportHandle& report, QWidget* owner) {
  if (!report) return nullptr;
  // A waiting window blocks every window but its own: the preview of its report is
  // owned by it, or it could not be clicked, paged or closed.
  if (owner == nullptr) owner = platform::win::WaitingWindow();
  // Second choice when no waiting window exists: the active modal dialog, which would block the
  // preview in the same way.
  if (owner == nullptr) owner = QApplication::activeModalWidget();
  auto* window = new ReportPreviewWindow(report, owner);
  // The window frees itself on closing, so the caller may use the returned pointer only while it
  // is open.
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (!window->Generate()) {
    // Never shown, so it will not be closed and must be deleted here.
    delete window;
    return nullptr;
  }
  window->show();
  return window;
}

bool ReportExportPdf(Report& report, const std::string& path) {
  report::LaidReport laid;
  if (!report.Generate(laid)) return false;
  std::string error;
  if (!report::WriteReportPdf(laid, path, error)) {
    // Only the writer's error needs copying; a refused Generate has set LastError itself.
    report.SetLastError(error);
    return false;
  }
  return true;
}

bool ReportParameterValue(Report& report, const std::string& name, const std::string& text) {
  return report.SetParameter(name, text);
}

bool ReportFieldValue(Report& report, const std::string& field, const std::string& text) {
  return report.SetFieldValue(field, text);
}

bool ReportFieldValue(Report& report, int position, const std::string& text) {
  return report.SetFieldValue(position, text);
}

bool ReportAppendRecord(Report& report) { return report.AppendRecord(); }

bool ReportPostRecord(Report& report) { return report.PostRecord(); }

// The reference points into the report's model: changes show at the next generation, and loading a
// template overwrites the values.
PrinterSettings& ReportPrinterSettings(Report& report) { return report.Printer(); }

int ReportRowsPerPage(const Report& report) { return report.RowsPerPage(); }

// A negative count is stored as 0.
void ReportRowsPerPage(Report& report, int rows) { report.SetRowsPerPage(rows); }

void ReportViewerSetReport(ReportViewer& viewer, const ReportHandle& report) { viewer.SetReport(report); }

bool ReportViewerStart(ReportViewer& viewer) { return viewer.Start(); }

bool ReportViewerRefresh(ReportViewer& viewer) { return viewer.Refresh(); }

void ReportViewerStop(ReportViewer& viewer) { viewer.Stop(); }

}  // namespace platform
