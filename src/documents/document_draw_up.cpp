/*
 * Checks a typed document entry, words its reconciliation text with the new balance, and builds or
 * re-dates its number. CheckDrawUp comes first; ComposeReconciliation then reads the amounts again
 * through the same ReadDocumentAmounts and chooses the wording by document kind. A problem found
 * at that later point comes back as a notice with no texts. DocumentNumberOnDay takes its date
 * part from DocumentNumber, so the two must keep the same layout.
 */
#include "documents/document_draw_up.h"

#include <algorithm>

#include "core/typed_period.h"
#include "documents/document_types.h"
#include "platform/text/money_text.h"

namespace documents {

namespace {

using core::Money;

// "5" becomes "05"; "05", "12" and an empty text stay as they are.
std::string TwoDigits(std::string_view text) { return text.size() == 1 ? "0" + std::string(text) : std::string(text); }

// "。(小写)：￥<amount>元。" ends every sentence that names an amount in figures.
std::string InFigures(const std::string& amount) { return "。(小写)：￥" + amount + "元。"; }

// The closing lines of a goods receipt or payment: the last document and the balances.
std::string GoodsTail(const DocumentEntry& e, const std::string& balance) {
  return "\r\n\r\n\r\n往来对账提示：上次单据编号：" + e.lastNumber + "。上次往来余额：" + e.lastAmountText +
         "元。累计对账余额：" + balance + "元。\r\n\r\n如有不对，请来人来电与我们联系核对。";
}

// An amount in capital money figures; empty for an amount beyond them.
std::string Capital(Money amount) { return platform::MoneyToCapitalText(amount.ToDouble()); }

// A receipt opens "今收到<party>交来货款", a payment "向<party>付出货款".
DrawnUpText Goods(const DocumentEntry& e, const DocumentAmounts& m, const std::string& before,
                  const std::string& after) {
  // CheckDrawUp does not look at the fund account, so a blank one is turned away here.
  if (e.fundText.empty()) return {"项目填列不完整", {}, {}, {}};
  // Receipt and payment both reduce the balance: 1000 before and 300 now leave 700.
  const std::string balance = (m.last - m.amount).ToText();
  return {"",
          before + e.party + after + "货款人民币（大写）：" + Capital(m.amount) + InFigures(e.amountText) +
              GoodsTail(e, balance),
          balance,
          {}};
}

DrawnUpText LoanSettlementText(const DocumentEntry& e, const DocumentAmounts& m) {
  // With any other index refused here, `returned` being false below can only mean kCashPaidOut.
  if (e.balanceIndex != kCashReturned && e.balanceIndex != kCashPaidOut) return {"请确定一种资金平衡情况", {}, {}, {}};
  const bool returned = e.balanceIndex == kCashReturned;
  const std::string balance = SettlementBalanceAfter(e, m).ToText();
  return {"",
          "\r\n    员工" + e.party + "共借款￥：" + e.lastAmountText + "元，本次报销人民币（大写）：" +
              Capital(m.expense) + "。(小写)：￥" + e.expenseText + (returned ? "元。归还现金" : "元。退给现金") +
              e.amountText + "元。上次单据编号为：" + e.lastNumber + "。尚有往来余额：" + balance + "。",
          balance,
          {}};
}

}  // namespace

std::optional<std::string> CheckDrawUp(const DocumentEntry& e, EntryBox* named) {
  // refuse reads this variable when it is called, so each check sets it first. *named is written
  // only on a refusal.
  EntryBox box = nullptr;
  const auto refuse = [&](std::string why) {
    if (named) *named = box;
    return std::optional<std::string>(std::move(why));
  };
  // Read before the blank test so that this refusal can name its box too. For 2024, 2 and 30 it is
  // the day box, and the message repeats the date as typed.
  box = UnreadDayBox(e);
  if (e.yearText.empty() || e.monthText.empty() || e.dayText.empty()) return refuse("请填写时间");
  // The day is the day typed, or named: never the number of another.
  if (box)
    return refuse(std::string(core::kWrongDayMessage) + "：" + e.yearText + "年" + e.monthText + "月" + e.dayText +
                  "日");
  const bool settlement = e.typeText == "借款报销";
  box = e.typeText.empty() ? nullptr : &DocumentEntry::party;
  if (e.typeText.empty() || e.party.empty()) return refuse("项目填列不完整");
  box = &DocumentEntry::amountText;
  // A box holding only spaces counts as blank. A loan settlement skips this test, and its cash box
  // goes straight to ReadDocumentAmounts.
  if (!settlement && e.amountText.find_first_not_of(' ') == std::string::npos)
    return refuse("项目填列不完整：请填写" + AmountBoxName(e));
  // An amount the books cannot hold is never drawn up: its form would print it in words.
  std::string why;
  // On failure box is moved to the field that could not be read, in place of the amount box set
  // above.
  if (!ReadDocumentAmounts(e, why, &box)) return refuse(why);
  return std::nullopt;
}

Money SettlementBalanceAfter(const DocumentEntry& e, const DocumentAmounts& m) {
  // A loan of 1000 with 800 spent and 200 returned leaves 0; with 1200 spent and 200 paid out it
  // also leaves 0. Every index but kCashReturned is taken as paid out, so callers must rule out an
  // unchosen direction first.
  return e.balanceIndex == kCashReturned ? m.last - m.expense - m.amount : m.last + m.amount - m.expense;
}

DrawnUpText ComposeReconciliation(const DocumentEntry& e) {
  const DocumentType* type = DocumentTypeNamed(e.typeText);
  // An unknown type gives neither notice nor texts.
  if (!type) return {};
  std::string why;
  const std::optional<DocumentAmounts> read = ReadDocumentAmounts(e, why);
  if (!read) return {why, {}, {}, {}};
  const DocumentAmounts& m = *read;
  const std::string capital = Capital(m.amount);
  switch (type->kind) {
    case DocumentKind::GoodsReceipt: return Goods(e, m, "\r\n    今收到", "交来");
    case DocumentKind::GoodsPayment: return Goods(e, m, "\r\n    向", "付出");
    // The values below stand in the order notice, reconciliation, running balance, party code; {}
    // means no value for that box, not an empty text.
    case DocumentKind::OtherIncome:
      return {"",
              "\r\n    今收到" + e.party + "交来其他款项人民币（大写）：" + capital + InFigures(e.amountText),
              {},
              "610"};
    case DocumentKind::BankToCash:
      return {"", "\r\n   从" + e.party + "取出人民币（大写）：" + capital + InFigures(e.amountText), {}, "620"};
    case DocumentKind::CashToBank:
      return {"", "\r\n    向" + e.party + "存入人民币（大写）：" + capital + InFigures(e.amountText), {}, "630"};
    case DocumentKind::StaffLoan: {
      // A loan adds to what the employee owes: 500 before and 300 now make 800.
      const std::string balance = (m.last + m.amount).ToText();
      return {"",
              "\r\n    向" + e.party + "借出人民币（大写）：" + capital + InFigures(e.amountText) +
                  "\r\n\r\n往来对账提示：上次单据编号：" + e.lastNumber + "。上次往来余额：" + e.lastAmountText +
                  "。累计对账余额：" + balance + "。",
              balance,
              {}};
    }
    case DocumentKind::Expense: return {"", "\r\n费用报销无对账信息,但要记住保存，否则不会入账", {}, "640"};
    case DocumentKind::LoanSettlement: return LoanSettlementText(e, m);
  }
  return {};
}

std::string DocumentNumber(std::string_view prefix, std::string_view year, std::string_view month, std::string_view day,
                           int sequence) {
  // Prefix "SK", year "2024", month "3", day "5" and sequence 7 give "SK240305t7"; a year of two
  // characters or fewer is used whole.
  const std::string_view yy = year.size() > 2 ? year.substr(year.size() - 2) : year;
  return std::string(prefix) + std::string(yy) + TwoDigits(month) + TwoDigits(day) + "t" + std::to_string(sequence);
}

std::optional<std::string> DocumentNumberOnDay(std::string_view number, int year, int month, int day) {
  constexpr std::size_t kPrefix = 2, kDate = 6;
  const auto letters = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  };
  const auto digits = [](std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The length test comes first and keeps the index and the substr calls within the text. The
  // least length is 10: two capital letters, six digits, "t" and one sequence digit.
  if (number.size() < kPrefix + kDate + 2 || number[kPrefix + kDate] != 't' || !letters(number.substr(0, kPrefix)) ||
      !digits(number.substr(kPrefix, kDate)) || !digits(number.substr(kPrefix + kDate + 1)))
    return std::nullopt;
  // The day as DocumentNumber writes it; the number keeps its letters, "t" and sequence.
  const std::string yymmdd =
      DocumentNumber("", std::to_string(year), std::to_string(month), std::to_string(day), 0).substr(0, kDate);
  // "SK240305t7" moved to 2025-12-31 becomes "SK251231t7": the date is replaced, and everything
  // from the "t" on is kept.
  return std::string(number.substr(0, kPrefix)) + yymmdd + std::string(number.substr(kPrefix + kDate));
}

}  // namespace documents
