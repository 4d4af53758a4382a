/*
 * Keeps one fixed table of the designed report layouts and loads a layout's text into a report.
 * Both lookups scan the table and hand out pointers into it. Loading goes from the id to its
 * entry, from the entry's file name to the embedded text, and from there to the platform's loader.
 */
#include "printing/report_templates.h"

#include "platform/report/report_api.h"

namespace printing {

const std::vector<ReportTemplateEntry>& ReportTemplates() {
  using T = ReportTemplate;
  // Built on the first call and kept until the program ends, so pointers to its entries stay
  // valid. Titles repeat (eight vouchers share one), so a title cannot serve as a key.
  static const std::vector<ReportTemplateEntry> entries = {
      {T::VoucherSummary, "voucher_summary", "科目汇总表"},
      {T::GeneralLedger, "general_ledger", "总 分 类 账"},
      {T::GeneralLedgerCarried, "general_ledger_carried", "总 分 类 账"},
      {T::DetailLedger, "detail_ledger", "明细账"},
      {T::DetailLedgerCarried, "detail_ledger_carried", "明细账"},
      {T::MultiColumnLedger, "multi_column_ledger", "多栏明细账"},
      {T::MultiColumnLedgerCarried, "multi_column_ledger_carried", "多栏明细账"},
      {T::TravelClaim, "travel_claim", "差旅费报销单"},
      {T::Voucher1, "voucher_1", "记  账  凭  证"},
      {T::Voucher2, "voucher_2", "记  账  凭  证"},
      {T::Voucher3, "voucher_3", "记  账  凭  证"},
      {T::Voucher4, "voucher_4", "记  账  凭  证"},
      {T::Voucher5, "voucher_5", "记  账  凭  证"},
      {T::Voucher6, "voucher_6", "记  账  凭  证"},
      {T::Voucher7, "voucher_7", "记  账  凭  证"},
      {T::Voucher8, "voucher_8", "记  账  凭  证"},
      {T::Receipt, "receipt", "收        据"},
      {T::PaymentVoucher, "payment_voucher", "付 款 凭 单"},
      {T::BankDepositForm, "bank_deposit_form", "银行存（取）款存单"},
      {T::ExpenseClaim, "expense_claim", "费 用 报 销 单"},
  };
  return entries;
}

const ReportTemplateEntry* FindReportTemplate(int number) {
  for (const ReportTemplateEntry& e : ReportTemplates())
    if (static_cast<int>(e.id) == number) return &e;
  return nullptr;
}

const ReportTemplateEntry* FindReportTemplate(std::string_view file) {
  for (const ReportTemplateEntry& e : ReportTemplates())
    if (!file.empty() && file == e.file) return &e;
  return nullptr;
}

bool LoadReportTemplate(platform::report::Report& report, ReportTemplate id) {
  const ReportTemplateEntry* entry = FindReportTemplate(static_cast<int>(id));
  std::string text;
  // The null test comes first, so entry->file is read for a known id only; the message below tests
  // again and shows "?" without one.
  if (!entry || !platform::EmbeddedReportTemplate(entry->file, text)) {
    report.SetLastError(std::string("报表格式不存在：") + (entry ? entry->title : "?"));
    return false;
  }
  return platform::LoadReportTemplate(report, text);
}

}  // namespace printing
