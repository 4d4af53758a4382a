/*
 * Turns a LedgerView into a report on the template of its direction. Loading comes first, with the
 * hooks registered before the template is read; MakeLedgerReport then binds two events, one
 * setting the header and the starting totals, the other appending the lines. The figures thus
 * enter when the report runs, not when it is made. Running balances are left to the hooks, which
 * build on the parameters and fields filled here.
 */
#include "ledgers/ledger_report.h"

#include <memory>

#include "ledgers/ledger_report_hooks.h"
#include "platform/forms/printer.h"
#include "platform/report/report_api.h"

namespace ledgers {

namespace {

platform::report::ReportHandle LoadedTemplate(printing::ReportTemplate id, std::string* error) {
  RegisterLedgerReportHooks();
  auto report = std::make_shared<platform::report::Report>();
  report->SetTitle(kLedgerReportTitle);
  if (!printing::LoadReportTemplate(*report, id)) {
    if (error) *error = report->LastError();
    return nullptr;
  }
  return report;
}

void SetMoney(platform::report::Report& report, const char* name, core::Money amount) {
  // The amount is handed over as Money's own text, without a double in between.
  report.SetParameter(name, amount.ToText());
}

}  // namespace

platform::report::ReportHandle LoadLedgerTemplate(const LedgerTemplates& templates, const std::string& direction,
                                                  std::string* error) {
  // Every direction other than "真", an empty one included, takes the credit side.
  return LoadedTemplate(direction == "真" ? templates.debitSide : templates.creditSide, error);
}

void SetLedgerHeader(platform::report::Report& report, const LedgerHeader& header, const std::string& carriedLabel,
                     const CarriedTotals& carried) {
  report.SetParameter("科目名", header.accountName);
  report.SetParameter("核算单位", header.unitName);
  report.SetParameter("年", header.year);
  report.SetParameter("上年名", carriedLabel);
  report.SetParameter("累计名", kCumulativeLabel);
  SetMoney(report, "转上年借", carried.debit);
  SetMoney(report, "转上年贷", carried.credit);
  SetMoney(report, "转上年余", carried.balance);
  report.SetParameter("明细标题", header.detailTitle);
  report.SetParameter("明细名称", header.detailName);
}

platform::report::ReportHandle MakeLedgerReport(const LedgerTemplates& templates, const std::string& direction,
                                                const LedgerHeader& header, const LedgerView& view,
                                                std::string* error) {
  platform::report::ReportHandle report = LoadLedgerTemplate(templates, direction, error);
  if (!report) return nullptr;
  platform::report::Report* r = report.get();
  // The events hold the report weakly through a raw pointer: the report owns them.
  r->BindEvents({[r, header, carried = view.carried, label = view.carriedLabel] {
                   SetLedgerHeader(*r, header, label, carried);
                   // The cumulative line starts from the carried totals.
                   SetMoney(*r, "累计借", carried.debit);
                   SetMoney(*r, "累计贷", carried.credit);
                 },
                 [r, rows = view.rows] {
                   for (const LedgerRow& row : rows) {
                     // The hooks sum the records they are given, so a carried or total row sent as
                     // a record would be counted a second time.
                     if (row.kind != LedgerRowKind::Line) continue;
                     r->AppendRecord();
                     r->SetFieldValue("月", row.month);
                     r->SetFieldValue("日", row.day);
                     r->SetFieldValue("字", row.word);
                     r->SetFieldValue("号", row.number);
                     r->SetFieldValue("摘要", row.summary);
                     // The hooks read both amounts back under these two field names; a field
                     // renamed here would drop out of the balance.
                     r->SetFieldValue("借方金额", row.debit.ToText());
                     r->SetFieldValue("贷方金额", row.credit.ToText());
                     r->PostRecord();
                   }
                 }});
  return report;
}

platform::report::ReportHandle MakeEmptyLedgerReport(const LedgerTemplates& templates, std::string* error) {
  // No events are bound, so nothing fills in a header or lines. No account is chosen yet, hence no
  // direction to go by.
  return LoadedTemplate(templates.debitSide, error);
}

bool PrintLedgerReport(platform::report::Report& report, QWidget* owner) {
  platform::forms::PrintJobSettings settings;
  settings.documentName = kLedgerReportTitle;
  settings.owner = owner;
  return platform::forms::PrintReportCommand(report, settings);
}

}  // namespace ledgers
