#include "documents/document_postings.h"

#include <optional>

#include "documents/document_types.h"

namespace documents {

namespace {

using core::Money;

constexpr const char* kBank = "银行存款";

// A line's 明细科目 and the label of the box it is chosen in (none for a line without one).
struct Detail {
  std::string name;
  std::string box;
};

struct Posting {
  std::string account;
  Detail detail;
  Money debit;
  Money credit;
  std::string narration;
  bool forward = true;  // 方向 "真"
};

Posting Debit(std::string account, Detail detail, Money amount, std::string narration) {
  return {std::move(account), std::move(detail), amount, Money{}, std::move(narration)};
}

Posting Credit(std::string account, Detail detail, Money amount, std::string narration) {
  return {std::move(account), std::move(detail), Money{}, amount, std::move(narration)};
}

// The party box, under the label the form shows it with for the type.
Detail Party(DocumentKind kind, const DocumentEntry& e) {
  // A settlement's party box reads 原借款人 once its direction is chosen, and it posts only then.
  if (kind == DocumentKind::LoanSettlement) return {e.party, "原借款人"};
  const DocumentType* type = DocumentTypeNamed(e.typeText);
  return {e.party, type ? type->partyLabel : ""};
}

// The bank account of a receipt or a payment by bank: the 银行账号 box the fund type shows.
Detail BankAccount(const DocumentEntry& e) { return {e.bankAccount, "银行账号"}; }

// The fund of a receipt or a payment: cash unless the fund type names a bank
// (银行存款, 支票, 其他), then the bank account chosen.
Posting Fund(const DocumentEntry& e, const std::string& cash, Money debit, Money credit, const std::string& narration) {
  if (e.fundIndex <= 0) return {cash, {}, debit, credit, narration};
  return {kBank, BankAccount(e), debit, credit, narration};
}

std::string CheckLoanSettlement(const DocumentEntry& e, const DocumentAmounts& m) {
  if (e.balanceIndex != kCashReturned && e.balanceIndex != kCashPaidOut) return "请确定一种资金平衡情况";
  const Money left = m.last - (m.amount + m.expense);
  if (!left.IsValid()) return "资金平衡选择错误";
  // Cash comes back only while the loan covers the expenses and the cash; cash is
  // paid out only while it does not.
  const bool fits = e.balanceIndex == kCashReturned ? left >= Money{} : left <= Money{};
  return fits ? "" : "资金平衡选择错误";
}

std::vector<Posting> LoanSettlement(const DocumentEntry& e, const std::string& cash, Money a, Money expense) {
  const std::string& u = e.purpose;
  const Detail borrower = Party(DocumentKind::LoanSettlement, e);
  const Posting expenses = Debit("管理费用", {e.expenseAccount, "费用科目"}, expense, "个人借款。" + u);
  const bool withCash = a != Money{};
  if (e.balanceIndex == kCashPaidOut) {
    if (!withCash) return {expenses, Credit("其他应收款", borrower, expense, u)};
    return {expenses, Credit(cash, {}, a, u), Credit("其他应收款", borrower, expense - a, u)};
  }
  // Cash returned: the loan is settled by the expenses and the cash together.
  if (!withCash) return {expenses, Credit("其他应收款", borrower, expense, "借款报销，" + u)};
  return {expenses, Debit(cash, {}, a, u), Credit("其他应收款", borrower, expense + a, "借款报销，" + u)};
}

std::vector<Posting> Postings(DocumentKind kind, const DocumentEntry& e, const std::string& cash, Money a,
                              Money expense) {
  const std::string& u = e.purpose;
  // A transfer's bank account is the one chosen in its party box, labelled 银行账号.
  const Detail party = Party(kind, e);
  switch (kind) {
    case DocumentKind::GoodsReceipt: return {Fund(e, cash, a, Money{}, u), Credit("应收账款", party, a, u)};
    case DocumentKind::OtherIncome: {
      Posting income = Credit("营业外收入", {}, a, "收到其他款项。" + u);
      income.forward = false;
      return {Debit(cash, {}, a, u), income};
    }
    case DocumentKind::BankToCash: return {Credit(kBank, party, a, "提现。" + u), Debit(cash, {}, a, u)};
    case DocumentKind::CashToBank: return {Debit(kBank, party, a, "存款。" + u), Credit(cash, {}, a, u)};
    case DocumentKind::GoodsPayment: {
      Posting payable = Debit("应付账款", party, a, u);
      payable.forward = false;
      return {payable, Fund(e, cash, Money{}, a, u)};
    }
    case DocumentKind::StaffLoan: return {Debit("其他应收款", party, a, "借款报销，" + u), Credit(cash, {}, a, u)};
    case DocumentKind::Expense: return {Debit("管理费用", party, a, "个人借款。" + u), Credit(cash, {}, a, u)};
    case DocumentKind::LoanSettlement: return LoanSettlement(e, cash, a, expense);
  }
  return {};
}

// Why the lines cannot be posted: debits and credits that differ, or nothing
// to post (a voucher of zeros is no entry of the books).
std::string CheckTotals(const std::vector<Posting>& postings) {
  Money debits, credits;
  for (const Posting& p : postings) {
    debits += p.debit;
    credits += p.credit;
  }
  if (!debits.IsValid() || !credits.IsValid() || debits != credits) return "借贷金额不平衡，不能保存";
  if (debits == Money{}) return "金额为零，不能保存";
  return "";
}

}  // namespace

std::string CheckPostedDetails(const DocumentPostings& postings, const accounts::PostingChart& chart) {
  for (std::size_t i = 0; i < postings.lines.size(); ++i) {
    const vouchers::VoucherLine& line = postings.lines[i];
    const accounts::DetailFit fit = chart.FitOfDetail(line.account, line.detailAccount);
    if (fit == accounts::DetailFit::Fits) continue;
    const std::string& box = i < postings.detailBoxes.size() ? postings.detailBoxes[i] : std::string();
    if (!box.empty()) return accounts::DetailFitMessage(fit, line.account, line.detailAccount, box);
    // An account the form offers no box for: the line can only be entered in the voucher window.
    const bool column = fit == accounts::DetailFit::ColumnWanted || fit == accounts::DetailFit::NotItsColumn;
    return "“" + line.account +
           (column ? "”是多栏科目，财务单据没有选择其栏目的框" : "”有明细科目，财务单据没有选择其明细科目的框") +
           "，请在会计凭证中录入";
  }
  return {};
}

DocumentPostings PostDocument(const DocumentEntry& e, const std::string& cashAccount, const std::string& operatorName,
                              int voucherNumber) {
  const DocumentType* type = DocumentTypeNamed(e.typeText);
  if (!type) return {{}, "请选择类型名称"};
  const std::optional<DocumentDay> day = ReadDocumentDay(e);
  if (!day) return {{}, kWrongDocumentDay};
  std::string unreadable;
  const std::optional<DocumentAmounts> amounts = ReadDocumentAmounts(e, unreadable);
  if (!amounts) return {{}, unreadable};
  if (type->kind == DocumentKind::LoanSettlement)
    if (std::string why = CheckLoanSettlement(e, *amounts); !why.empty()) return {{}, why};

  const std::vector<Posting> postings = Postings(type->kind, e, cashAccount, amounts->amount, amounts->expense);
  if (std::string why = CheckTotals(postings); !why.empty()) return {{}, why};

  DocumentPostings result;
  int lineNo = 0;
  for (const Posting& p : postings) {
    vouchers::VoucherLine line;
    line.year = day->year;
    line.month = day->month;
    line.day = day->day;
    line.number = voucherNumber;
    line.lineNo = ++lineNo;
    line.kind = vouchers::kOrdinaryLine;
    line.narration = p.narration;
    line.account = p.account;
    line.bookedAccount = p.account;
    line.detailAccount = p.detail.name;
    line.debit = p.debit;
    line.credit = p.credit;
    line.direction = p.forward ? "真" : "假";
    line.maker = operatorName;
    line.reconciliation = e.reconciliation;
    line.documentNumber = e.number;
    line.generated = true;
    result.lines.push_back(std::move(line));
    result.detailBoxes.push_back(p.detail.box);
  }
  return result;
}

}  // namespace documents
