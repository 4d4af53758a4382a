#pragma once
// The designed report layouts the program carries, by number and by name.
// Each layout is authored by the module that prints it, under
// resources/reports/<file>.rpt; a layout not yet shipped cannot be loaded.
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/report.h"

namespace printing {

enum class ReportTemplate {
  VoucherSummary = 1,
  GeneralLedger,
  GeneralLedgerCarried,
  DetailLedger,
  DetailLedgerCarried,
  MultiColumnLedger,
  MultiColumnLedgerCarried,
  TravelClaim,
  Voucher1,
  Voucher2,
  Voucher3,
  Voucher4,
  Voucher5,
  Voucher6,
  Voucher7,
  Voucher8,
  Receipt,
  PaymentVoucher,
  BankDepositForm,
  ExpenseClaim,
};

struct ReportTemplateEntry {
  ReportTemplate id;
  const char* file;   // resources/reports/<file>.rpt
  const char* title;  // the report's own name
};

// Every layout, in number order.
const std::vector<ReportTemplateEntry>& ReportTemplates();

// Null for a number or file name that names no layout.
const ReportTemplateEntry* FindReportTemplate(int number);
const ReportTemplateEntry* FindReportTemplate(std::string_view file);

// Puts the layout into the report. False, with the report left as it was and
// report.LastError() saying why, when the layout is not shipped or does not
// parse; the caller then closes its print window.
bool LoadReportTemplate(platform::report::Report& report, ReportTemplate id);

}  // namespace printing
