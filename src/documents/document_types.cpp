/*
 * Answers lookups about document types from one constant table, by type-box row or by name, and
 * derives the number prefix from the row lookup. The table's row numbers and the box's item list
 * are kept separately and must agree, because a picked row is matched by its number alone.
 */
#include "documents/document_types.h"

#include <array>

namespace documents {

namespace {

// The row numbers skip 3 and 8, where the item list holds separators, so an entry's place in the
// array is not its row: 付货款 is at array position 3 but has row 4.
constexpr std::array<DocumentType, 8> kTypes{{
    {DocumentKind::GoodsReceipt, 0, "收货款", "SH", "收款收据", "付款单位", "金额", PartyNames::Customers,
     kAmountAndParty | kFundType},
    {DocumentKind::OtherIncome, 1, "其他收入", "ST", "其他收款收据", "付款人", "金额", PartyNames::Staff,
     kAmountAndParty},
    {DocumentKind::BankToCash, 2, "存款转现金", "ZX", "银行提款单", "银行账号", "金额", PartyNames::BankAccounts,
     kAmountAndParty},
    {DocumentKind::GoodsPayment, 4, "付货款", "FH", "付款单据", "收款单位", "金额", PartyNames::Suppliers,
     kAmountAndParty | kFundType},
    {DocumentKind::StaffLoan, 5, "职工借款", "FJ", "借款凭据", "借款人", "金额", PartyNames::Borrowers,
     kAmountAndParty},
    {DocumentKind::Expense, 6, "日常报销", "TX", "付款凭据", "费用科目", "金额", PartyNames::ExpenseAccounts,
     kAmountAndParty},
    {DocumentKind::CashToBank, 7, "现金转存款", "ZY", "存款凭据", "银行账号", "金额", PartyNames::BankAccounts,
     kAmountAndParty},
    {DocumentKind::LoanSettlement, 9, "借款报销", "TJ", "借款报销单", "付款人", "退回现金数", PartyNames::Borrowers,
     kAmountAndParty | kExpense | kFundBalance},
}};

}  // namespace

const std::vector<std::string>& DocumentTypeItems() {
  static const std::vector<std::string> items{"收货款",   "其他收入", "存款转现金", kTypeSeparator, "付货款",
                                              "职工借款", "日常报销", "现金转存款", kTypeSeparator, "借款报销"};
  return items;
}

const DocumentType* DocumentTypeAt(int index) {
  // Comparing the stored row instead of indexing the array lets 3, 8 and -1 match nothing and end
  // in null.
  for (const DocumentType& type : kTypes)
    if (type.index == index) return &type;
  return nullptr;
}

const DocumentType* DocumentTypeNamed(std::string_view name) {
  for (const DocumentType& type : kTypes)
    if (name == type.name) return &type;
  return nullptr;
}

std::string DocumentNumberPrefix(int index) {
  const DocumentType* type = DocumentTypeAt(index);
  return type ? type->prefix : "";
}

}  // namespace documents
