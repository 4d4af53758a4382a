#pragma once
// Drawing a document up (开单): the checks of the entry, the reconciliation
// text with the party's new balance, and the document number.
#include <optional>
#include <string>
#include <string_view>

#include "documents/document_entry.h"

namespace documents {

// Why the entry cannot be drawn up ("请填写时间", a year, month and day that make
// no date, "项目填列不完整", the amount box left blank or an amount box whose
// text is no amount, each named), shown with the question icon; none when it can.
// *named is the box the reason is about (null for the type list).
std::optional<std::string> CheckDrawUp(const DocumentEntry& entry, EntryBox* named = nullptr);

struct DrawnUpText {
  // A notice shown without icon; the boxes below are then left as they were.
  std::string notice;
  std::optional<std::string> reconciliation;  // 对账信息框
  std::optional<std::string> runningBalance;  // 累计对账框
  std::optional<std::string> partyCode;       // 单位编号框 (a fixed code for four types)
};

// The texts of the document by its type (the entry passed CheckDrawUp).
DrawnUpText ComposeReconciliation(const DocumentEntry& entry);

// The document number: prefix, the last two characters of the year, month and
// day with a leading "0" when one character long, "t", the sequence.
std::string DocumentNumber(std::string_view prefix, std::string_view year, std::string_view month, std::string_view day,
                           int sequence);

// A number made by DocumentNumber with its day replaced by `year`, `month` and
// `day`; none for a number of another form (one typed by hand).
std::optional<std::string> DocumentNumberOnDay(std::string_view number, int year, int month, int day);

// The borrower's balance after a loan settlement: the loan less the expenses
// and the cash returned, or less the expenses plus the cash paid out.
core::Money SettlementBalanceAfter(const DocumentEntry& entry, const DocumentAmounts& amounts);

}  // namespace documents
