/*
 * Turns a pay sheet grid into a payslip report by reworking the model of the ordinary grid print,
 * and writes that report to a PDF.
 */
#include "payroll/payslip_report.h"

#include "platform/report/report_api.h"
#include "printing/grid_print_report.h"

namespace payroll {

namespace rpt = platform::report;

rpt::ReportHandle BuildPayslipReport(const std::string& title, const platform::grid::GridModel& sheet) {
  printing::GridPrintRequest request;
  request.title = title;
  request.orientation = rpt::kOrientationPortrait;
  // The margins, title dock and groups below adjust the model this call has filled, so they have
  // to come after it.
  rpt::ReportHandle report = printing::BuildGridPrintReport(request, sheet);
  rpt::ReportModel& model = report->Model();
  rpt::PrinterSettings& printer = model.printer;
  printer.leftMargin = printer.rightMargin = kPayslipSideMargin;
  printer.topMargin = printer.bottomMargin = kPayslipTopBottomMargin;
  printer.orientation = rpt::kOrientationPortrait;
  // The title fills its band rather than sitting on its foot.
  if (!model.reportHeaders.empty() && !model.reportHeaders.front().boxes.empty())
    model.reportHeaders.front().boxes.front().dock = rpt::kDockFill;
  rpt::DetailGrid& detail = model.detail;
  detail.repeatStyle = rpt::kRepeatOnGroup;
  // With no fields there is no name to group by, and front() would be undefined, so the report
  // stays ungrouped. Rows named A, B, A give three slips, not two.
  if (!model.fields.empty()) {
    rpt::Group slip;
    slip.name = "工资条";
    slip.byField = model.fields.front().name;  // 姓名: consecutive rows of one name make one slip
    slip.header.height = 0.3;
    slip.footer.height = 0.3;
    slip.footer.background = kPayslipGapColour;
    detail.groups.push_back(std::move(slip));
  }
  return report;
}

// On failure `error`, which may be null, receives the report's last error; on success it keeps its
// old content, so callers go by the result.
bool PayslipsToPdf(const std::string& title, const platform::grid::GridModel& sheet, const std::string& path,
                   std::string* error) {
  const rpt::ReportHandle report = BuildPayslipReport(title, sheet);
  const bool written = platform::ReportExportPdf(*report, path);
  if (!written && error) *error = report->LastError();
  return written;
}

}  // namespace payroll
