/*
 * Builds an engine report from a print job and sends it to a preview window or a PDF file.
 * VoucherPrintJobFor gathers layout, lines and settings into the job, and MakeVoucherReport loads
 * the layout and binds the events that supply the data when the report runs. Preview and PDF each
 * build a new report, so one job can serve several outputs.
 */
#include "vouchers/voucher_print_report.h"

#include "platform/report/report_api.h"

namespace vouchers {

platform::report::ReportHandle MakeVoucherReport(const VoucherPrintJob& job, std::string* error) {
  platform::report::ReportHandle report;
  platform::ReportCreate(report);
  if (!printing::LoadReportTemplate(*report, job.layout)) {
    if (error) *error = report->LastError();
    return nullptr;
  }
  platform::ReportTitle(*report, kVoucherReportTitle);
  // The events hold the report through a raw pointer: the report owns them.
  platform::report::Report* r = report.get();
  // The handlers copy the unit name and the job, because the report may run after the caller's job
  // is gone, as with a preview that is not modal.
  r->BindEvents({[r, unitName = job.unitName] { platform::ReportParameterValue(*r, "核算单位", unitName); },
                 [r, job] {
                   for (const VoucherLine& line : job.lines) {
                     platform::ReportAppendRecord(*r);
                     // The texts are matched to kVoucherPrintFields by index, so both must keep
                     // the same order and the texts must not outnumber the fields.
                     const std::vector<std::string> texts = VoucherPrintRecord(line);
                     for (std::size_t i = 0; i < texts.size(); ++i)
                       platform::ReportFieldValue(*r, kVoucherPrintFields[i], texts[i]);
                     // Parameters are set for each line, before its record is posted.
                     if (job.run == VoucherPrintRun::Single)
                       for (const auto& [name, value] : SingleVoucherParameters(line, job.fixedSigners))
                         platform::ReportParameterValue(*r, name, value);
                     platform::ReportPostRecord(*r);
                   }
                 }});
  return report;
}

std::optional<VoucherPrintJob> VoucherPrintJobFor(VoucherPrintRun run, const std::string& unitFolder,
                                                  const std::string& unitName, VoucherLines lines) {
  const auto layout = ChooseVoucherTemplate(run, VoucherPrintLayout(unitFolder));
  if (!layout) return std::nullopt;
  VoucherPrintJob job;
  job.run = run;
  job.layout = *layout;
  job.unitName = unitName;
  job.lines = std::move(lines);
  // The signer setting is looked up only for a single voucher; for other runs this is false.
  job.fixedSigners = run == VoucherPrintRun::Single && SignersFixed(unitFolder);
  return job;
}

bool PreviewVoucherPrint(const VoucherPrintJob& job, QWidget* owner) {
  const platform::report::ReportHandle report = MakeVoucherReport(job);
  // A report that failed to load stops here, before the preview call.
  return report && platform::ReportPreview(report, owner) != nullptr;
}

bool VoucherPrintToPdf(const VoucherPrintJob& job, const std::string& path, std::string* error) {
  const platform::report::ReportHandle report = MakeVoucherReport(job, error);
  if (!report) return false;
  const bool written = platform::ReportExportPdf(*report, path);
  // The reason is read while the report still exists; on success *error is left untouched.
  if (!written && error) *error = report->LastError();
  return written;
}

}  // namespace vouchers
