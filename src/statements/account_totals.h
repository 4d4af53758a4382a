#pragma once
// The sums behind the account terms of a statement, gathered in one pass over
// the source table and the balance tables for the accounts the terms name,
// then read per term without another scan.
//
// A term without a detail account takes the records whose 总账科目 is the
// account; a term with one takes the voucher lines whose 核算科目 and 明细科目
// are the account and the detail account (detail lines leave 总账科目 empty),
// and the "mxbb.edb" rows whose 总账科目 and 明细科目 are. The summaries
// ("zzk.edb") carry no detail accounts: a detail term finds no record there.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/money.h"
#include "core/typed_reading.h"
#include "platform/table/record.h"
#include "platform/table/table.h"
#include "statements/statement_formula.h"

namespace statements {

inline constexpr const char* kThisMonth = "本月合计";
inline constexpr const char* kYearToDate = "本年累计";
inline constexpr const char* kCarriedFromLastYear = "上年结转";
inline constexpr const char* kDebitSide = "借方";
inline constexpr const char* kCreditSide = "贷方";
inline constexpr const char* kBalanceSide = "余额";

// The statement's year Y and month M as numbers (a box that holds no number is 0).
struct StatementPeriod {
  double year = 0;
  double month = 0;

  // A lookup of the period's lines by 年 and 月 (and 号 when given); a part
  // that is no whole number looks up any value, for the caller to compare.
  platform::RecordKey Key(bool withMonth, std::optional<std::int64_t> number = std::nullopt) const;
};

class AccountTotals {
 public:
  explicit AccountTotals(StatementPeriod period) : period_(period) {}

  // Makes the term's account (or detail account) one whose sums are gathered.
  void Want(const AccountTerm& term);
  bool WantsAnything() const { return !general_.empty() || !detail_.empty(); }
  bool WantsDetails() const { return !detail_.empty(); }

  // One pass over an open "pz.edb" or "zzk.edb": the lines of year Y. The
  // lines read, or the table's reason (naming the file) when a block could
  // not be read: the sums then hold part of the books and must not be shown.
  core::Reading<std::size_t> AddSourceLines(platform::TableHandle source);
  // One pass over an open "pz.edb": its opening lines of year Y alone, which
  // the summaries never hold (core/opening_line.h). As AddSourceLines.
  core::Reading<std::size_t> AddOpeningLines(platform::TableHandle vouchers);
  // A row of last year's December of "bb.edb" (detail = false) or "mxbb.edb",
  // taken in table order.
  void AddLastDecemberRow(const platform::Record& row, bool detail);

  // The term's value: its period's debit, credit or balance; 0 for a period
  // or side that is none of the three, or an account not wanted.
  double Value(const AccountTerm& term) const;

 private:
  struct MonthTotal {
    int month;
    core::Money debit, credit;
  };
  struct Totals {
    std::vector<MonthTotal> months;  // this year's lines, per month value
    bool hasFirstBalance = false;    // last December's first row (table order)
    core::Money firstDebit, firstCredit;
    core::Money balanceDebit, balanceCredit;  // all of last December's rows
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using TotalsMap = std::unordered_map<std::string, Totals, Hash, std::equal_to<>>;

  core::Reading<std::size_t> AddLines(platform::TableHandle source, bool openingLinesOnly);
  static std::string DetailKey(std::string_view account, std::string_view detail);
  static void AddToMonth(Totals& totals, int month, core::Money debit, core::Money credit);
  const Totals* Find(const AccountTerm& term) const;

  StatementPeriod period_;
  TotalsMap general_;  // by 总账科目
  TotalsMap detail_;   // by account and detail account
};

// The value of a kind-2 content as the cell shows it before formatting: the
// terms joined by their signs from 0, as plain number text; the empty text
// when the first term has other than six cells.
std::string EvaluateAccountFormula(const std::string& content, const AccountTotals& totals);

}  // namespace statements
