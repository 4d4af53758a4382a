/*
 * Turns a document entry into a printed form: the document type picks the template, the entry's
 * texts become one record of named fields, and the report shows or exports that record.
 * DocumentPrintToPdf builds on MakeDocumentReport, which checks the type and the amounts, loads
 * the template and then binds an event that writes the record. Values and field names are matched
 * by index alone, so the order in DocumentPrintFieldNames and the indexes in DocumentPrintFields
 * must change together.
 */
#include "documents/document_print.h"

#include "documents/document_draw_up.h"

namespace documents {

namespace {

using core::Money;

// The balance line a receipt prints under its amount; nothing for a party
// whose balance before it is not known (the books hold none for it).
std::string ReceiptBalance(const DocumentEntry& e, const DocumentAmounts& m) {
  // The test is on the typed text, not on the amount, so a typed "0" still prints a balance line
  // while an empty or all-space box prints none. With 500 before and a receipt of 200, the line
  // ends with a balance of 300.
  if (e.lastAmountText.find_first_not_of(' ') == std::string::npos) return {};
  const std::string after = (m.last - m.amount).ToText();
  return "上次往来余额：" + e.lastAmountText + "元。累计对账余额：" + after + "元。";
}

// The short settlement line of a loan settlement's form.
std::string SettlementNote(const DocumentEntry& e, const DocumentAmounts& m) {
  const bool returned = e.balanceIndex == kCashReturned;
  const std::string after = SettlementBalanceAfter(e, m).ToText();
  return "共借款￥：" + e.lastAmountText + "元，本次报销人民币(小写)：￥" + e.expenseText +
         (returned ? "元。归还现金" : "元。退给现金") + e.amountText + "元。上次单据编号为：" + e.lastNumber +
         "。尚有余额：" + after + "。";
}

// Decides the record's length: the kinds listed here get 17 values and the others 15. A kind that
// fills index 15 or 16 in DocumentPrintFields must be listed, or it would write past the end of
// the vector.
bool LongForm(DocumentKind kind) {
  return kind == DocumentKind::GoodsPayment || kind == DocumentKind::StaffLoan || kind == DocumentKind::Expense ||
         kind == DocumentKind::LoanSettlement;
}

}  // namespace

printing::ReportTemplate DocumentForm(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::GoodsReceipt:
    case DocumentKind::OtherIncome: return printing::ReportTemplate::Receipt;
    case DocumentKind::BankToCash:
    case DocumentKind::CashToBank: return printing::ReportTemplate::BankDepositForm;
    case DocumentKind::Expense:
    case DocumentKind::LoanSettlement: return printing::ReportTemplate::ExpenseClaim;
    // These two leave the switch and share the payment voucher returned after it.
    case DocumentKind::GoodsPayment:
    case DocumentKind::StaffLoan: break;
  }
  return printing::ReportTemplate::PaymentVoucher;
}

const std::vector<std::string>& DocumentPrintFieldNames() {
  static const std::vector<std::string> names{"年",     "月",   "日",   "号",       "付款单位", "收款单位",
                                              "款项名", "金额", "联",   "财务主管", "出纳",     "审核",
                                              "经办",   "记账", "备注", "部门",     "项目"};
  return names;
}

std::vector<std::string> DocumentPrintFields(const DocumentEntry& e, const std::string& organisation) {
  const DocumentType* type = DocumentTypeNamed(e.typeText);
  std::string why;
  const std::optional<DocumentAmounts> amounts = ReadDocumentAmounts(e, why);
  if (!type || !amounts) return {};
  const DocumentKind kind = type->kind;
  std::vector<std::string> v(LongForm(kind) ? 17 : 15);
  v[0] = e.yearText;
  v[1] = e.monthText;
  v[2] = e.dayText;
  v[3] = e.number;
  v[4] = e.party;
  v[5] = organisation;
  v[6] = e.purpose;
  v[7] = e.amountText;
  v[9] = e.accountant;
  v[10] = e.cashier;
  v[11] = e.reviewer;
  v[12] = e.handler;
  v[13] = e.maker;
  v[14] = e.remark;
  // On the 15-value forms 联 stays empty.
  if (LongForm(kind)) v[8] = e.attachments;
  switch (kind) {
    // Replaces the remark even when the balance line comes back empty.
    case DocumentKind::GoodsReceipt: v[14] = ReceiptBalance(e, *amounts); break;
    case DocumentKind::BankToCash:
    case DocumentKind::CashToBank:
      v[6] = kind == DocumentKind::BankToCash ? "取出" : "存入";
      v[14].clear();
      break;
    case DocumentKind::GoodsPayment: v[16] = "货款"; break;
    case DocumentKind::StaffLoan: v[16] = "借款欠条"; break;
    case DocumentKind::Expense:
      v[15] = e.department;
      // An expense has its expense account in the party box, so the same text fills both 付款单位 and
      // 项目.
      v[16] = e.party;
      break;
    case DocumentKind::LoanSettlement:
      v[6] = "借款报销  " + e.purpose;
      // The amount printed is the expense, not the cash: with expenses of 800 and 200 returned, 金额
      // shows 800 and the 200 appears only in the note, which takes the remark's place.
      v[7] = e.expenseText;
      v[14] = SettlementNote(e, *amounts);
      v[15] = e.department;
      v[16] = e.expenseAccount;
      break;
    case DocumentKind::OtherIncome: break;
  }
  return v;
}

platform::report::ReportHandle MakeDocumentReport(const DocumentEntry& entry, const std::string& organisation,
                                                  std::string* error) {
  const DocumentType* type = DocumentTypeNamed(entry.typeText);
  if (!type) {
    if (error) *error = "请选择类型名称";
    return nullptr;
  }
  std::string unreadable;
  if (!ReadDocumentAmounts(entry, unreadable)) {
    if (error) *error = unreadable;
    return nullptr;
  }
  platform::report::ReportHandle report;
  platform::ReportCreate(report);
  if (!printing::LoadReportTemplate(*report, DocumentForm(type->kind))) {
    if (error) *error = report->LastError();
    return nullptr;
  }
  // The events hold the report through a raw pointer: the report owns them.
  platform::report::Report* r = report.get();
  // The values are computed now and held by the event, so later changes to the entry do not reach
  // this report.
  r->BindEvents({{}, [r, values = DocumentPrintFields(entry, organisation)] {
                   platform::ReportAppendRecord(*r);
                   for (std::size_t i = 0; i < values.size(); ++i)
                     platform::ReportFieldValue(*r, DocumentPrintFieldNames()[i], values[i]);
                   platform::ReportPostRecord(*r);
                 }});
  return report;
}

bool DocumentPrintToPdf(const DocumentEntry& entry, const std::string& organisation, const std::string& path,
                        std::string* error) {
  const platform::report::ReportHandle report = MakeDocumentReport(entry, organisation, error);
  if (!report) return false;
  const bool written = platform::ReportExportPdf(*report, path);
  if (!written && error) *error = report->LastError();
  return written;
}

}  // namespace documents
