#pragma once
// One financial document as the documents window holds it: the texts of its
// boxes and the chosen items of its lists, read once by drawing up and saving.
#include <optional>
#include <string>
#include <string_view>

#include "core/money.h"
#include "platform/text/date_time.h"

namespace documents {

struct DocumentEntry {
  std::string typeText;  // 单据类型选择框
  int typeIndex = -1;
  std::string number;  // 单据编号框
  std::string yearText, monthText, dayText;
  platform::DateTime date;                             // 日期框
  std::string amountText;                              // 实际发生金额 (A)
  std::string expenseText;                             // 费用金额框 (E)
  std::string lastAmountText;                          // 上次金额框 (L): the party's balance before this document
  std::string lastNumber;                              // 上次单据框
  std::string partyCode;                               // 单位编号框
  std::string runningBalance;                          // 累计对账框: the party's balance after it
  int fundIndex = -1;                                  // 组合框6: 现金, 银行存款, 支票, 其他
  std::string fundText;                                // 资金科目框, which the fund type fills
  int balanceIndex = -1;                               // 资金平衡框: 有应退回款, 还应付给
  std::string bankAccount;                             // 银行账号框
  std::string party;                                   // 单位名称框
  std::string expenseAccount;                          // 费用明细科目框
  std::string purpose;                                 // 用途框
  std::string reconciliation;                          // 对账信息框
  std::string accountant, cashier, reviewer, handler;  // 会计框, 出纳框, 审核框, 经手框
  std::string maker, remark, department, attachments;  // 制单人框, 备注框, 部门框, 附件框
};

// A text field of the entry: the box a refusal names, for the keyboard to go to.
using EntryBox = std::string DocumentEntry::*;

// The settlement directions of a loan settlement (资金平衡框).
inline constexpr int kCashReturned = 0;  // 有应退回款
inline constexpr int kCashPaidOut = 1;   // 还应付给

// The amounts of a document, each read from its box: the typed ones in yuan to
// the fen (core::ParseFenAmount), so that "." alone, "12.5元", "1e15", 16
// digits and more, or "0.00001" are refused, never taken for 0.
struct DocumentAmounts {
  core::Money amount;   // 实际发生金额 (A)
  core::Money expense;  // 费用金额框 (E)
  core::Money last;     // 上次金额框 (L): the party's balance before this document
};
// The label of the amount box: a loan settlement names its cash by the direction chosen.
std::string AmountBoxName(const DocumentEntry& entry);

// The entry's amounts, or none with `why` naming the box whose text is no amount
// (the party's balance may hold four decimals), and *unread that box.
std::optional<DocumentAmounts> ReadDocumentAmounts(const DocumentEntry& entry, std::string& why,
                                                   EntryBox* unread = nullptr);

// The document's day, as its year, month and day boxes give it.
struct DocumentDay {
  int year = 0;
  int month = 0;
  int day = 0;
};

// The date boxes read as every typed date is (core/typed_period.h): a year
// 1000..9999, a month and a day of it, digits only; none when they make no day
// ("1x", "12abc", "32", a blank box). Drawing up and posting read the same day.
std::optional<DocumentDay> ReadDocumentDay(const DocumentEntry& entry);
// The first of the year, month and day boxes that makes no day with the ones before it
// (blank included); null when they make one.
EntryBox UnreadDayBox(const DocumentEntry& entry);

// The document's signers and notes for its record: the nine texts and the
// index of the type, joined by "$" (a "$" in a box is kept as "＄").
std::string DocumentDetailText(const DocumentEntry& entry);

}  // namespace documents
