#pragma once
// The eight kinds of financial document and how each lays out its form: the
// items of the type box (two of them separator lines), the number prefix, the
// printed title, the labels, where the names of the party box come from and
// which field groups are shown.
#include <string>
#include <string_view>
#include <vector>

namespace documents {

enum class DocumentKind {
  GoodsReceipt,    // 收货款
  OtherIncome,     // 其他收入
  BankToCash,      // 存款转现金
  GoodsPayment,    // 付货款
  StaffLoan,       // 职工借款
  Expense,         // 日常报销
  CashToBank,      // 现金转存款
  LoanSettlement,  // 借款报销
};

// Where the names offered in the party box come from.
enum class PartyNames { Customers, Staff, BankAccounts, Suppliers, Borrowers, ExpenseAccounts };

// Field groups of the form, as bits.
enum DocumentGroup : unsigned {
  kAmountAndParty = 1u << 0,  // amount, currency, party
  kFundType = 1u << 1,        // 资金类型
  kFundBalance = 1u << 2,     // 资金平衡
  kExpense = 1u << 3,         // 抵作费用金额 and its expense account
};

struct DocumentType {
  DocumentKind kind;
  int index;  // item of the type box
  const char* name;
  const char* prefix;  // of the document number
  const char* title;
  const char* partyLabel;
  const char* amountLabel;
  PartyNames names;
  unsigned groups;
};

// The separator line between the receipt and the payment types.
inline constexpr const char* kTypeSeparator = "————";

// The items of the type box in order, separators included.
const std::vector<std::string>& DocumentTypeItems();
// The type of an item of the type box; none for a separator or no selection.
const DocumentType* DocumentTypeAt(int index);
// The type of a type name; none for any other text.
const DocumentType* DocumentTypeNamed(std::string_view name);
// The number prefix of an item; empty for a separator or no selection.
std::string DocumentNumberPrefix(int index);

}  // namespace documents
