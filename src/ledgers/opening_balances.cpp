/*
 * Turns the text of the entry boxes into either a checked opening entry or the one message that
 * stops the save. Both checks work out the balance text as soon as the side is known, then test
 * period, account and amounts in turn, and the first failure ends the check. They share the
 * helpers that name a refused amount and build the entry, so the two tabs store figures by the
 * same rules. Nothing here keeps state: a caller passes in the boxes and writes the returned entry
 * itself.
 */
#include "ledgers/opening_balances.h"

#include "core/stored_amount.h"
#include "core/typed_period.h"
#include "ledgers/balance_tables.h"

namespace ledgers {

namespace {

// An empty text counts as blank too, since the search then finds nothing and gives npos.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// Why the typed debit or credit cannot be stored, naming it; "" when both are read.
std::string AmountsRefusal(const std::string& account, const std::string& debitText, const std::string& creditText) {
  // With the account "现金" a refusal names "现金的借方"; without an account it names just "借方". The
  // debit is tested first, so when both are wrong the debit is the one reported.
  const std::string who = account.empty() ? std::string() : account + "的";
  if (std::string why = core::StoredAmountRefusal(who + "借方", debitText); !why.empty()) return why;
  return core::StoredAmountRefusal(who + "贷方", creditText);
}

// The check both tabs end with: the amounts as typed, the balance by the
// side; none when an amount cannot be stored.
std::optional<OpeningEntry> EntryFromBoxes(const OpeningPeriod& period, const std::string& side,
                                           const std::string& debitText, const std::string& creditText) {
  const std::optional<core::Money> debit = core::StoredAmountOf(debitText);
  const std::optional<core::Money> credit = core::StoredAmountOf(creditText);
  if (!debit || !credit) return std::nullopt;
  const std::optional<core::Money> balance = SideBalance(*debit, *credit, side);
  if (!balance) return std::nullopt;
  OpeningEntry entry;
  entry.period = period;
  entry.debit = *debit;
  entry.credit = *credit;
  entry.balance = *balance;
  entry.side = side;
  return entry;
}

// Takes the check by value and keeps its balanceText, so a refused save still hands back the
// balance worked out so far. The emptied entry is what callers test for a refusal.
EntryCheck Refused(EntryCheck check, const std::string& message) {
  check.message = message;
  check.entry.reset();
  return check;
}

}  // namespace

PeriodBoxes PeriodBoxesFor(OpeningKind kind, int year, int month) {
  switch (kind) {
    case OpeningKind::LastYearClosing: return {std::to_string(year - 1), "12"};
    case OpeningKind::YearToDate:
      // For today in 2025-01 this gives "2024" and "12"; for 2025-07 the line below gives "2025"
      // and "6".
      if (month <= 1) return {std::to_string(year - 1), "12"};
      return {std::to_string(year), std::to_string(month - 1)};
    case OpeningKind::None: break;
  }
  return {};
}

std::optional<OpeningPeriod> ReadOpeningPeriod(OpeningKind kind, const std::string& yearText,
                                               const std::string& monthText) {
  const std::optional<int> year = core::ReadTypedYear(yearText);
  const std::optional<int> month = core::ReadTypedMonth(monthText);
  if (!year || !month) return std::nullopt;
  return OpeningPeriod{kind, *year, *month};
}

std::string PeriodRefusal(const std::string& yearText, const std::string& monthText, const char* emptyMessage) {
  // Blank boxes are tested first so that a missing period gets the caller's own wording, while a
  // filled but wrong box gets the shared refusal naming it.
  if (IsBlank(yearText) || IsBlank(monthText)) return emptyMessage;
  return core::PeriodBoxesRefusal(yearText, {monthText});
}

std::string AmountText(core::Money amount) { return core::GroupedCentsText(amount); }

std::string EntryBoxText(const std::string& shown) {
  // A cell without figures must not turn into a typed zero, hence the blank case before
  // AmountOrZero, which would make it 0.
  return IsBlank(shown) ? std::string() : core::CentsText(AmountOrZero(shown));
}

core::Money AmountOrZero(const std::string& text) { return core::StoredAmountOf(text).value_or(core::Money()); }

std::optional<core::Money> SideBalance(core::Money debit, core::Money credit, const std::string& side) {
  // Guards BalanceBySide against any side but the two known ones. A debit of 100 and a credit of
  // 30 give 70 on the debit side and -70 on the credit side.
  if (side != kDebitSide && side != kCreditSide) return std::nullopt;
  return BalanceBySide(debit, credit, side);
}

std::optional<std::string> BalanceBoxText(const std::string& debitText, const std::string& creditText,
                                          const std::string& side) {
  const std::optional<core::Money> balance = SideBalance(AmountOrZero(debitText), AmountOrZero(creditText), side);
  if (!balance) return std::nullopt;
  return core::CentsText(*balance);
}

EntryCheck CheckDetailEntry(const DetailEntryInput& input) {
  EntryCheck check;
  check.balanceText = input.balanceText;
  // Equal flags cover both cases at once: neither side chosen and both chosen. The balance box
  // then keeps its text, as no side is known to compute by.
  if (input.assetSide == input.liabilitySide) return Refused(check, kChooseSideMessage);
  // One of the two known sides by construction, so BalanceBoxText below has a value and may be
  // dereferenced.
  const std::string side = input.assetSide ? kDebitSide : kCreditSide;
  // The balance is always computed: one typed by hand is replaced.
  check.balanceText = *BalanceBoxText(input.debitText, input.creditText, side);
  const std::optional<OpeningPeriod> period = ReadOpeningPeriod(input.kind, input.yearText, input.monthText);
  if (!period) return Refused(check, PeriodRefusal(input.yearText, input.monthText, kFillDetailPeriodMessage));
  // Without a period choice the lists are empty, so no account can be chosen.
  if (input.account.empty() || input.kind == OpeningKind::None) return Refused(check, kChooseGeneralAccountMessage);
  if (input.detail.empty()) return Refused(check, kChooseDetailAccountMessage);
  if (std::string why = AmountsRefusal(input.detail, input.debitText, input.creditText); !why.empty())
    return Refused(check, why);
  check.entry = EntryFromBoxes(*period, side, input.debitText, input.creditText);
  if (!check.entry) return Refused(check, kDetailEntryWrongMessage);
  check.entry->account = input.account;
  check.entry->detail = input.detail;
  return check;
}

std::string HalfSide(GridHalf half) { return half == GridHalf::Assets ? kDebitSide : kCreditSide; }

EntryCheck CheckGeneralEntry(const GeneralEntryInput& input) {
  EntryCheck check;
  const std::string side = HalfSide(input.half);
  // Done before the checks, so the box shows the computed balance even when the save is refused.
  check.balanceText = *BalanceBoxText(input.debitText, input.creditText, side);
  if (input.kind == OpeningKind::None) return Refused(check, kChoosePeriodMessage);
  const std::optional<OpeningPeriod> period = ReadOpeningPeriod(input.kind, input.yearText, input.monthText);
  if (!period) return Refused(check, PeriodRefusal(input.yearText, input.monthText, kFillGeneralPeriodMessage));
  // Row 0 is the header and rowCount - 1 the totals. With 5 rows, rows 1 to 3 pass; a current row
  // of -1 or a grid holding just its header passes none.
  const bool accountRow = input.currentRow >= 1 && input.currentRow < input.rowCount - 1;
  if (!accountRow || input.account.empty()) return Refused(check, kChooseAccountMessage);
  if (std::string why = AmountsRefusal(input.account, input.debitText, input.creditText); !why.empty())
    return Refused(check, why);
  check.entry = EntryFromBoxes(*period, side, input.debitText, input.creditText);
  if (!check.entry) return Refused(check, kGeneralEntryWrongMessage);
  check.entry->account = input.account;
  return check;
}

std::optional<OpeningAmounts> ReplaceInTotals(const OpeningAmounts& totals, const OpeningAmounts& before,
                                              const OpeningAmounts& after) {
  // A total of 500 with a row going from 100 to 150 becomes 500 - 100 + 150 = 550. A row that had
  // no figures counts as 0 before, so its full amount is added.
  const OpeningAmounts sums{totals.debit - before.debit + after.debit, totals.credit - before.credit + after.credit,
                            totals.balance - before.balance + after.balance};
  if (!sums.debit.IsValid() || !sums.credit.IsValid() || !sums.balance.IsValid()) return std::nullopt;
  return sums;
}

}  // namespace ledgers
