#pragma once
// The two-sided balance tables of the auxiliary reports: the month's actual
// movements (当月合计), the whole year's (本年实际) and the cumulative trial
// balance (本年累计, last December's totals plus this year's lines up to the
// month). Lines whose 方向 is "真" go to the left (debit-side) half, "假" to
// the right; each half lists its accounts in the order their first line comes,
// with debit, credit and balance by side, and closes with its "累计：" totals.
// The books balance when the two halves' balances agree.
#include <array>
#include <string>
#include <vector>

#include "core/money.h"
#include "core/typed_period.h"
#include "core/unit_books.h"
#include "ledgers/balance_consolidation.h"

namespace statements {

enum class BalanceReport {
  Month,       // 当月合计: year Y, month M
  YearActual,  // 本年实际: year Y, every month (the title still names M)
  Cumulative,  // 本年累计: year Y, months up to M, plus "bb.edb" rows of Y − 1, month 12
};

// The title: the boxes' texts as typed, e.g. "2024年05月当月实际发生余额表(不含上年结转)".
std::string BalanceReportTitle(BalanceReport report, const std::string& yearText, const std::string& monthText);

struct BalanceSideRow {
  std::string account;
  core::Money debit, credit, balance;
};

// One half: its accounts and its totals (the balance by the half's side).
struct BalanceSide {
  std::vector<BalanceSideRow> rows;
  core::Money debit, credit, balance;
};

struct TwoSidedBalance {
  BalanceSide debitSide;   // 资产科目: balance = debit − credit
  BalanceSide creditSide;  // 负债权益科目: balance = credit − debit
  bool Balanced() const { return debitSide.balance == creditSide.balance; }
};

// Which lines and rows a report takes.
struct BalancePeriod {
  BalanceReport report = BalanceReport::Month;
  int year = 0, month = 0;
  bool TakesLine(int lineYear, int lineMonth) const;
  bool TakesLastDecember() const { return report == BalanceReport::Cumulative; }
};

// Folds lines and carried rows into the two halves, in the order they come.
// A row without 总账科目, or whose 方向 is neither "真" nor "假", counts nowhere.
class TwoSidedBalanceBuilder {
 public:
  void Add(std::string_view account, core::Money debit, core::Money credit, std::string_view direction);
  // False when a sum leaves the range of amounts.
  bool Result(TwoSidedBalance* out) const;

 private:
  ledgers::BalanceAccumulator debitSide_{ledgers::BalanceKey::Account};
  ledgers::BalanceAccumulator creditSide_{ledgers::BalanceKey::Account};
};

// The report of the period over the unit's "pz.edb" (and "bb.edb" for the
// cumulative one). False with the reason in *error when a table cannot be
// read or a sum leaves the range of amounts.
bool ComputeBalanceReport(const core::UnitBooks& books, BalanceReport report, core::YearMonth period,
                          TwoSidedBalance* out, std::string* error);

inline constexpr int kBalanceTableColumns = 9;
using BalanceTableRow = std::array<std::string, kBalanceTableColumns>;

// The grid's rows under its header: max(left, right) account rows, each half
// filled from the top, then the "累计：" row. Amounts as exact decimals, "0"
// for nothing; column 4 stays empty.
std::vector<BalanceTableRow> BalanceTableRows(const TwoSidedBalance& balance);

// The header row: 资产科目, 借方金额, 贷方金额, 余额, "", 负债权益科目, 借方金额, 贷方金额, 余额.
BalanceTableRow BalanceTableTitles();

}  // namespace statements
