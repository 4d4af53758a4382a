#include "documents/document_entry.h"

#include "core/typed_period.h"

namespace documents {

namespace {

// What the user is told of a box whose text is no amount.
std::string UnreadableAmount(const std::string& box, const std::string& text) {
  return box + "“" + text + "”不是有效的金额（数字，最多两位小数），请改正";
}

}  // namespace

std::string AmountBoxName(const DocumentEntry& e) {
  if (e.typeText != "借款报销") return "金额";
  if (e.balanceIndex == kCashReturned) return "收回现金数";
  if (e.balanceIndex == kCashPaidOut) return "退给现金数";
  return "退回现金数";
}

namespace {

// The day the boxes make, or the first box that makes none.
struct DayReading {
  std::optional<DocumentDay> day;
  EntryBox unread = nullptr;
};

DayReading ReadDay(const DocumentEntry& e) {
  const std::optional<int> year = core::ReadTypedWholeNumber(e.yearText, 1000, 9999);
  if (!year) return {std::nullopt, &DocumentEntry::yearText};
  const std::optional<int> month = core::ReadTypedMonth(e.monthText);
  if (!month) return {std::nullopt, &DocumentEntry::monthText};
  const std::optional<int> day = core::ReadTypedDay(e.dayText, *year, *month);
  if (!day) return {std::nullopt, &DocumentEntry::dayText};
  return {DocumentDay{*year, *month, *day}, nullptr};
}

}  // namespace

std::optional<DocumentDay> ReadDocumentDay(const DocumentEntry& e) { return ReadDay(e).day; }

EntryBox UnreadDayBox(const DocumentEntry& e) { return ReadDay(e).unread; }

std::optional<DocumentAmounts> ReadDocumentAmounts(const DocumentEntry& e, std::string& why, EntryBox* unread) {
  const std::optional<core::Money> amount = core::ParseFenAmount(e.amountText);
  const std::optional<core::Money> expense = core::ParseFenAmount(e.expenseText);
  // The balance comes from the books or the party's record, kept to the ten-thousandth.
  const std::optional<core::Money> last = e.lastAmountText.find_first_not_of(' ') == std::string::npos
                                              ? core::Money{}
                                              : core::Money::Parse(e.lastAmountText);
  EntryBox box = nullptr;
  if (!amount) {
    why = UnreadableAmount(AmountBoxName(e), e.amountText);
    box = &DocumentEntry::amountText;
  } else if (!expense) {
    why = UnreadableAmount("票据总额", e.expenseText);
    box = &DocumentEntry::expenseText;
  } else if (!last) {
    why = UnreadableAmount("上次往来余额", e.lastAmountText);
    box = &DocumentEntry::lastAmountText;
  } else {
    return DocumentAmounts{*amount, *expense, *last};
  }
  if (unread) *unread = box;
  return std::nullopt;
}

namespace {

// A "$" typed into a box would shift every later part: it is kept as the full-width "＄".
std::string DetailPart(const std::string& text) {
  std::string part;
  for (char c : text) part += c == '$' ? std::string("＄") : std::string(1, c);
  return part;
}

}  // namespace

std::string DocumentDetailText(const DocumentEntry& e) {
  std::string text;
  for (const std::string* part : {&e.accountant, &e.cashier, &e.reviewer, &e.handler, &e.maker, &e.purpose, &e.remark,
                                  &e.department, &e.attachments})
    text += DetailPart(*part) + "$";
  return text + std::to_string(e.typeIndex);
}

}  // namespace documents
