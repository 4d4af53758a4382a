/*
 * Adds up a period's voucher lines per account, splits the accounts into a debit and a credit
 * half, and lays the halves side by side as text rows. ComputeBalanceReport drives the work: it
 * reads the chart's sides, groups the posted lines, feeds the groups and any carried December rows
 * to the builder, and takes the result. BalanceTableRows then turns that result into cells. The
 * order of feeding matters, because it decides the order of the accounts in each half.
 */
#include "statements/trial_balance.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart_sides.h"
#include "ledgers/balance_tables.h"
#include "ledgers/line_groups.h"
#include "ledgers/posted_lines.h"
#include "platform/table/record.h"
#include "platform/text/text_ops.h"
#include "statements/auxiliary_accounts.h"

namespace statements {

using core::Money;

namespace {

// Each ending begins with 月 because it is joined directly to the typed month.
const char* TitleEnding(BalanceReport report) {
  switch (report) {
    case BalanceReport::Month: return "月当月实际发生余额表(不含上年结转)";
    case BalanceReport::YearActual: return "月本年实际发生平衡表";
    case BalanceReport::Cumulative: return "月本年累计试算平衡表";
  }
  return "";
}

// Replaces whatever the side held before, so one TwoSidedBalance can be reused. On false its
// contents must not be used.
bool HalfResult(const ledgers::BalanceAccumulator& half, BalanceSide* side) {
  const std::vector<ledgers::BalanceRow> rows = half.Rows(0, 0);
  if (!ledgers::AllAmountsValid(rows)) return false;
  side->rows.clear();
  side->debit = side->credit = side->balance = Money();
  for (const ledgers::BalanceRow& row : rows) {
    side->rows.push_back({row.account, row.debit, row.credit, row.balance});
    side->debit += row.debit;
    side->credit += row.credit;
    side->balance += row.balance;
  }
  // Checked again after adding, since rows that are each in range can still sum to a total that
  // isn't.
  return side->debit.IsValid() && side->credit.IsValid() && side->balance.IsValid();
}

}  // namespace

std::string BalanceReportTitle(BalanceReport report, const std::string& yearText, const std::string& monthText) {
  return yearText + "年" + monthText + TitleEnding(report);
}

// For year 2024 and month 5, a line of March 2024 is refused by Month but taken by YearActual and
// Cumulative; a line of June 2024 is taken by YearActual only.
bool BalancePeriod::TakesLine(int lineYear, int lineMonth) const {
  if (lineYear != year) return false;
  switch (report) {
    case BalanceReport::Month: return lineMonth == month;
    case BalanceReport::YearActual: return true;
    case BalanceReport::Cumulative: return lineMonth <= month;
  }
  return false;
}

void TwoSidedBalanceBuilder::Add(std::string_view account, Money debit, Money credit, std::string_view direction) {
  if (account.empty()) return;
  if (direction == ledgers::kDebitSide) debitSide_.Add(account, "", debit, credit, ledgers::kDebitSide);
  if (direction == ledgers::kCreditSide) creditSide_.Add(account, "", debit, credit, ledgers::kCreditSide);
}

bool TwoSidedBalanceBuilder::Result(TwoSidedBalance* out) const {
  // Stops at the first half that fails, so the credit side may then still hold old values.
  return HalfResult(debitSide_, &out->debitSide) && HalfResult(creditSide_, &out->creditSide);
}

bool ComputeBalanceReport(const core::UnitBooks& books, BalanceReport report, core::YearMonth typed,
                          TwoSidedBalance* out, std::string* error) {
  const BalancePeriod period{report, typed.Year(), typed.Month()};
  TwoSidedBalanceBuilder builder;
  // Every line and row stands on its account's side in the chart, whatever side it was stored with.
  core::ChartSides sides;
  // Only the blocks of the period's year (of its month for the month's report) are read.
  const platform::RecordKey key{
      period.year, report == BalanceReport::Month ? std::optional<std::int64_t>(period.month) : std::nullopt,
      std::nullopt};
  // Summed by account and the side each line was stored with: the chart's side is
  // then looked up once per account instead of once per line of a year's walk.
  ledgers::LineGroups<2> sums;
  // The chart comes first and a failure there skips the voucher lines, keeping its error text.
  bool read = core::ReadChartSides(books, sides, error) &&
              books.ReadWholeIfPresent(
                  books.VoucherLines(),
                  [&](platform::TableHandle h) {
                    return ledgers::ForEachPostedLine(
                        h,
                        [&](const ledgers::PostedLineView& line) {
                          if (!line.account.empty() && period.TakesLine(line.year, line.month))
                            sums.Add({line.account, line.direction}, line.debit, line.credit);
                        },
                        key);
                  },
                  error);
  // The year's lines first, so an account with lines this year takes its place from them.
  for (const ledgers::LineGroups<2>::Group& sum : sums.Groups()) {
    // An account stored under both sides arrives as two groups. If the chart puts both on one side
    // they merge in the builder: debits of 100 and 40 become one row of 140.
    const auto& [account, storedSide] = sum.texts;
    builder.Add(account, sum.debit, sum.credit, sides.SideOf(account, "", storedSide));
  }
  // Skipped after a failed read, so the first error isn't overwritten.
  if (read && period.TakesLastDecember())
    read = books.WalkIfPresent(
        books.AccountBalances(),
        [&](const platform::Record& r) {
          builder.Add(r.Text("总账科目"), Money::FromDouble(r.Num("借方金额")), Money::FromDouble(r.Num("贷方金额")),
                      sides.SideOf(r.Text("总账科目"), "", r.Text("方向")));
        },
        error, ledgers::LastDecemberOf(period.year));
  if (!read) return false;
  // The sums are only taken once everything has been read; a failure here is about range, not
  // about the tables.
  if (!builder.Result(out)) {
    if (error) *error = "金额合计超出范围，无法列出平衡表";
    return false;
  }
  return true;
}

std::vector<BalanceTableRow> BalanceTableRows(const TwoSidedBalance& balance) {
  // With 3 debit and 5 credit accounts there are 6 rows: the left cells of rows 3 and 4 stay empty
  // and row 5 holds both totals. With no accounts the totals row alone remains.
  const std::size_t accounts = std::max(balance.debitSide.rows.size(), balance.creditSide.rows.size());
  std::vector<BalanceTableRow> rows(accounts + 1);
  const auto fill = [&](const BalanceSide& side, int first) {
    for (std::size_t i = 0; i < side.rows.size(); ++i) {
      const BalanceSideRow& row = side.rows[i];
      rows[i][first] = row.account;
      rows[i][first + 1] = AuxiliaryAmountText(row.debit);
      rows[i][first + 2] = AuxiliaryAmountText(row.credit);
      rows[i][first + 3] = AuxiliaryAmountText(row.balance);
    }
    BalanceTableRow& totals = rows.back();
    totals[first] = "累计：";
    totals[first + 1] = AuxiliaryAmountText(side.debit);
    totals[first + 2] = AuxiliaryAmountText(side.credit);
    totals[first + 3] = AuxiliaryAmountText(side.balance);
  };
  fill(balance.debitSide, 0);
  // The right half starts at column 5, which leaves column 4 as the blank divider.
  fill(balance.creditSide, 5);
  return rows;
}

BalanceTableRow BalanceTableTitles() {
  const std::vector<std::string> titles =
      platform::SplitText("资产科目，借方金额，贷方金额，余额，，负债权益科目，借方金额，贷方金额，余额", "，");
  BalanceTableRow row;
  for (std::size_t i = 0; i < row.size() && i < titles.size(); ++i) row[i] = titles[i];
  return row;
}

}  // namespace statements
