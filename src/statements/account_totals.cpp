/*
 * Gathers debit and credit sums for the accounts that statement formulas name, then works out the
 * formulas from those sums. Want must register each term first, because the passes over the tables
 * add to registered accounts and skip the rest. Voucher and summary lines are summed per month,
 * while last December's rows go into separate balances. Value then picks the period and side for
 * one term, and EvaluateAccountFormula joins the terms of one cell. General accounts and detail
 * accounts live in two maps, and a term's detail text decides which one is used.
 */
#include "statements/account_totals.h"

#include <cmath>
#include <limits>

#include "core/opening_line.h"
#include "core/table_walk.h"
#include "core/whole_number.h"
#include "ledgers/posted_lines.h"
#include "platform/text/number_text.h"
#include "statements/statement_arithmetic.h"

namespace statements {

platform::RecordKey StatementPeriod::Key(bool withMonth, std::optional<std::int64_t> number) const {
  const auto whole = [](double v) -> std::optional<std::int64_t> {
    // Written as a negated "less than" so that NaN is refused too, and the bound keeps the cast in
    // range. A year of 2024.5 gives no value, which leaves that part of the key open.
    if (!(std::fabs(v) < 1e9) || v != std::floor(v)) return std::nullopt;
    return static_cast<std::int64_t>(v);
  };
  return {whole(year), withMonth ? whole(month) : std::nullopt, number};
}

namespace {

double ToValue(core::Money amount) {
  // An invalid amount becomes NaN, so it cannot pass for a real sum.
  return amount.IsValid() ? amount.ToDouble() : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// The zero byte between the parts keeps pairs apart that would otherwise run together: "12" with
// "3" and "1" with "23".
std::string AccountTotals::DetailKey(std::string_view account, std::string_view detail) {
  std::string key;
  key.reserve(account.size() + detail.size() + 1);
  key.append(account).push_back('\0');
  key.append(detail);
  return key;
}

void AccountTotals::Want(const AccountTerm& term) {
  if (term.detail.empty())
    general_.try_emplace(term.account);
  else
    detail_.try_emplace(DetailKey(term.account, term.detail));
}

// Months are kept as a short unsorted list searched from the front, with one entry per month value
// met in the lines.
void AccountTotals::AddToMonth(Totals& totals, int month, core::Money debit, core::Money credit) {
  for (MonthTotal& m : totals.months) {
    if (m.month == month) {
      m.debit += debit;
      m.credit += credit;
      return;
    }
  }
  totals.months.push_back({month, debit, credit});
}

core::Reading<std::size_t> AccountTotals::AddSourceLines(platform::TableHandle source) {
  return AddLines(source, false);
}

core::Reading<std::size_t> AccountTotals::AddOpeningLines(platform::TableHandle vouchers) {
  return AddLines(vouchers, true);
}

// The full pass walks with an empty key. The opening-lines pass narrows the walk to the year and 号
// 0, and each record is still tested, since a year that is not whole leaves the key open.
core::Reading<std::size_t> AccountTotals::AddLines(platform::TableHandle source, bool openingLinesOnly) {
  if (!WantsAnything()) return std::size_t{0};
  std::optional<ledgers::LinePositions> at;
  std::string key;
  const auto add = [&](const platform::Record& r) {
    // Column positions are looked up on the first record and reused for the rest of the walk.
    if (!at) at.emplace(r);
    if (core::WholeNumber(r.NumAt(at->year)) != period_.year) return;
    if (openingLinesOnly && !core::IsOpeningLine(core::WholeNumber(r.NumAt(at->number)), r.TextAt(at->summary))) return;
    Totals* general = nullptr;
    Totals* detail = nullptr;
    if (!general_.empty()) {
      const std::string_view account = r.TextAt(at->account);
      if (!account.empty())
        if (auto it = general_.find(account); it != general_.end()) general = &it->second;
    }
    if (!detail_.empty()) {
      const std::string_view name = r.TextAt(at->detail);
      if (!name.empty()) {
        // Must build the same bytes as DetailKey, here in one reused buffer. The account comes
        // from the carrying column, not the one used for general accounts.
        key.assign(r.TextAt(at->carrying)).push_back('\0');
        key.append(name);
        if (auto it = detail_.find(key); it != detail_.end()) detail = &it->second;
      }
    }
    if (general == nullptr && detail == nullptr) return;
    const int month = core::WholeNumber(r.NumAt(at->month));
    const core::Money debit = core::Money::FromDouble(r.NumAt(at->debit));
    const core::Money credit = core::Money::FromDouble(r.NumAt(at->credit));
    // One line may count towards both a general and a detail account.
    if (general != nullptr) AddToMonth(*general, month, debit, credit);
    if (detail != nullptr) AddToMonth(*detail, month, debit, credit);
  };
  // The opening lines are found by their 号 0 without reading the year's vouchers.
  return core::WalkTable(source, add, openingLinesOnly ? period_.Key(false, 0) : platform::RecordKey{});
}

void AccountTotals::AddLastDecemberRow(const platform::Record& row, bool detail) {
  TotalsMap& wanted = detail ? detail_ : general_;
  if (wanted.empty()) return;
  const std::string account = row.Text("总账科目");
  auto it = detail ? wanted.find(DetailKey(account, row.Text("明细科目"))) : wanted.find(account);
  if (it == wanted.end()) return;
  const core::Money debit = core::Money::FromDouble(row.Num("借方金额"));
  const core::Money credit = core::Money::FromDouble(row.Num("贷方金额"));
  Totals& t = it->second;
  // The first row is kept apart from the running sum because the two periods use different
  // figures. With debit rows of 100 and 40, 本年累计 starts from 100 while 上年结转 shows 140, so the
  // order of the rows matters.
  if (!t.hasFirstBalance) {
    t.hasFirstBalance = true;
    t.firstDebit = debit;
    t.firstCredit = credit;
  }
  t.balanceDebit += debit;
  t.balanceCredit += credit;
}

const AccountTotals::Totals* AccountTotals::Find(const AccountTerm& term) const {
  const TotalsMap& map = term.detail.empty() ? general_ : detail_;
  auto it = term.detail.empty() ? map.find(term.account) : map.find(DetailKey(term.account, term.detail));
  return it == map.end() ? nullptr : &it->second;
}

double AccountTotals::Value(const AccountTerm& term) const {
  const Totals* t = Find(term);
  if (t == nullptr) return 0;
  core::Money debit, credit;
  if (term.period == kThisMonth || term.period == kYearToDate) {
    const bool toDate = term.period == kYearToDate;
    for (const MonthTotal& m : t->months) {
      // For month 3, the year to date takes each month value up to 3, a value of 0 included; the
      // single month takes 3 alone.
      if (toDate ? m.month <= period_.month : m.month == period_.month) {
        debit += m.debit;
        credit += m.credit;
      }
    }
    if (toDate && t->hasFirstBalance) {
      debit += t->firstDebit;
      credit += t->firstCredit;
    }
  } else if (term.period == kCarriedFromLastYear) {
    debit = t->balanceDebit;
    credit = t->balanceCredit;
  } else {
    return 0;
  }
  if (term.side == kDebitSide) return ToValue(debit);
  if (term.side == kCreditSide) return ToValue(credit);
  // With debit 500 and credit 200, direction "1" gives 300 and any other direction gives -300.
  if (term.side == kBalanceSide) return ToValue(term.direction == "1" ? debit - credit : credit - debit);
  return 0;
}

std::string EvaluateAccountFormula(const std::string& content, const AccountTotals& totals) {
  const std::optional<std::vector<AccountTerm>> terms = ParseAccountTerms(content);
  if (!terms) return {};
  double result = 0;
  // Terms are joined strictly from left to right. When a join yields no value, the result so far
  // is kept and the next term goes on from it.
  for (const AccountTerm& term : *terms)
    result = JoinBySign(result, term.sign, totals.Value(term), Products::AsComputed).value_or(result);
  return platform::ToText(result);
}

}  // namespace statements
