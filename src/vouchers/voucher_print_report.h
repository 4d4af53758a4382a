#pragma once
// A voucher print as a report of the engine: the chosen layout loaded, the
// unit name set when the report initialises, the lines appended (and the
// single voucher's parameters set) when it fetches its records. The same
// report serves the preview, the printer and PDF output.
#include <string>

#include "platform/report/report.h"
#include "printing/report_templates.h"
#include "vouchers/voucher_line.h"
#include "vouchers/voucher_print_rows.h"

class QWidget;

namespace vouchers {

inline constexpr const char* kVoucherReportTitle = "Tavrin软件表格打印";

struct VoucherPrintJob {
  VoucherPrintRun run = VoucherPrintRun::Single;
  printing::ReportTemplate layout = printing::ReportTemplate::Voucher1;
  std::string unitName;       // 核算单位
  VoucherLines lines;         // in the voucher table's order
  bool fixedSigners = false;  // single voucher: print the stored signers
};

// A new report of the job; null, with the reason in *error, when its layout
// cannot be loaded.
platform::report::ReportHandle MakeVoucherReport(const VoucherPrintJob& job, std::string* error = nullptr);

// The job as the unit's settings make it: its layout by the print mode and
// colour, 固定 for a single voucher. None when the print mode has no layout.
std::optional<VoucherPrintJob> VoucherPrintJobFor(VoucherPrintRun run, const std::string& unitFolder,
                                                  const std::string& unitName, VoucherLines lines);

// The job's preview window, not modal (the user prints from it). False when
// the layout cannot be loaded or the report not generated: nothing opens.
bool PreviewVoucherPrint(const VoucherPrintJob& job, QWidget* owner);

// The job into a PDF file; false with the reason in *error.
bool VoucherPrintToPdf(const VoucherPrintJob& job, const std::string& path, std::string* error = nullptr);

}  // namespace vouchers
