#pragma once
// A ledger's printout: the report of the debit-side or credit-side template,
// its header parameters and carried totals set at initialisation, the
// period's lines appended at fetch. The running balance, month totals and
// cumulative lines are the template's (ledger_report_hooks.h).
#include <string>

#include "ledgers/running_ledger.h"
#include "platform/report/report.h"
#include "printing/report_templates.h"

class QWidget;

namespace ledgers {

inline constexpr const char* kLedgerReportTitle = "Tavrin软件表格打印";

// The header of a ledger printout, each item set as a parameter of its own
// (so no text of an account or unit can move into another item).
struct LedgerHeader {
  std::string year;         // the year box as typed
  std::string unitName;     // after "核算单位："
  std::string accountName;  // 科目名
  std::string detailTitle;  // 明细标题, left
  std::string detailName;   // 明细名称, right
};

// The two variants of a ledger layout: debit side for direction "真".
struct LedgerTemplates {
  printing::ReportTemplate debitSide;
  printing::ReportTemplate creditSide;
};

// A new report with the template of the direction loaded, its hooks known;
// null, with the reason in *error, when the template cannot be loaded.
platform::report::ReportHandle LoadLedgerTemplate(const LedgerTemplates& templates, const std::string& direction,
                                                  std::string* error = nullptr);

// The header parameters every ledger template has: 科目名, 核算单位, 年,
// 上年名, 累计名, 转上年借/贷/余, 明细标题, 明细名称.
void SetLedgerHeader(platform::report::Report& report, const LedgerHeader& header, const std::string& carriedLabel,
                     const CarriedTotals& carried);

// A new report of the view, with the template of the direction loaded; null,
// with the reason in *error, when the template cannot be loaded.
platform::report::ReportHandle MakeLedgerReport(const LedgerTemplates& templates, const std::string& direction,
                                                const LedgerHeader& header, const LedgerView& view,
                                                std::string* error = nullptr);

// An empty report of the debit-side template, for a viewer before any run.
platform::report::ReportHandle MakeEmptyLedgerReport(const LedgerTemplates& templates, std::string* error = nullptr);

// Prints the report on the default printer without a dialog (the print
// dialog over `owner` when there is no default printer); a failure is said in
// a message box over `owner`.
bool PrintLedgerReport(platform::report::Report& report, QWidget* owner);

}  // namespace ledgers
