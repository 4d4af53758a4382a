#include "ledgers/carry_forward.h"

#include <string_view>

#include "core/chart_sides.h"
#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "core/typed_reading.h"
#include "core/whole_number.h"
#include "ledgers/balance_consolidation.h"
#include "ledgers/line_groups.h"

namespace ledgers {

namespace {

bool IsLastDecember(const BalanceRow& row, int year) { return row.year == year - 1 && row.month == 12; }

// Replaces the (year, month) rows of the table with `rows`, inside the running transaction.
bool ReplaceMonthRows(const core::UnitBooks& books, const std::string& path, const std::vector<BalanceRow>& rows,
                      int year, int month, std::string& error) {
  const core::ScopedTable table = books.Open(path);
  if (!table) {
    error = platform::TableErrorText(platform::TableLastReason(), path);
    return false;
  }
  const platform::TableHandle h = *table;
  const bool ok = platform::TableDeleteWhere(h,
                                             [&](const platform::Record& r) {
                                               return core::ReadWholeNumber(r, "年") == year &&
                                                      core::ReadWholeNumber(r, "月") == month;
                                             }) &&
                  platform::TablePurge(h) && AppendBalanceRows(h, rows);
  if (!ok) error = platform::TableErrorText(platform::TableLastReason(), path);
  return ok;
}

// The lines come first, so an account takes the 方向 of its first line: the
// side of its account in the chart, whatever side a line or row was stored with.
// The lines are grouped by 总账科目, 核算科目, 明细科目 and stored 方向 while
// the table is walked; the groups then go to the balances in the order they
// first came, so each account still meets its first line first.
struct CarryAccumulators {
  core::ChartSides sides;
  LineGroups<4> lines;
  BalanceAccumulator accounts{BalanceKey::Account};
  BalanceAccumulator details{BalanceKey::AccountAndDetail};

  void AddLine(const PostedLineView& v, int year, int month) {
    if (v.year != year || v.month > month) return;
    lines.Add({v.account, v.carryingAccount, v.detail, v.direction}, v.debit, v.credit);
  }
  void AddCarried(BalanceAccumulator& to, BalanceRow row) const {
    row.direction = sides.SideOf(row.account, "", row.direction);
    to.Add(row);
  }
  CarriedBalances Finish(const std::vector<BalanceRow>& accountRows, const std::vector<BalanceRow>& detailRows,
                         int year, int month) {
    for (const LineGroups<4>::Group& group : lines.Groups()) {
      const auto& [account, carrying, detail, direction] = group.texts;
      const std::string_view side = sides.SideOf(account, carrying, direction);
      if (!account.empty()) accounts.Add(account, {}, group.debit, group.credit, side);
      if (!detail.empty()) details.Add(carrying, detail, group.debit, group.credit, side);
    }
    for (const BalanceRow& row : accountRows)
      if (IsLastDecember(row, year)) AddCarried(accounts, row);
    for (const BalanceRow& row : detailRows)
      if (IsLastDecember(row, year)) AddCarried(details, row);
    return {accounts.Rows(year, month), details.Rows(year, month)};
  }
};

}  // namespace

CarryForwardResult CarryForwardBalances(const core::UnitBooks& books, int year, int month) {
  CarryForwardResult result;
  auto fail = [&](const std::string& reason) {
    result.message = "结转失败，余额表没有改动：" + reason;
    return result;
  };
  if (year < 1 || year > 9999) return fail("结转年度应在1到9999之间");
  if (month < 1 || month > 12) return fail("结转月份应在1到12之间");
  const std::string voucherTablePath = books.VoucherLines();
  const std::string accountPath = books.AccountBalances();
  const std::string detailPath = books.DetailBalances();

  std::string error;
  CarryAccumulators sums;
  if (!core::ReadChartSides(books, sums.sides, &error)) return fail(error);
  {
    const core::ScopedTable vouchers = books.Open(voucherTablePath);
    if (!vouchers) return fail(platform::TableErrorText(platform::TableLastReason(), voucherTablePath));
    // Summed while scanning, a year of lines is never held; only the blocks of the year are read.
    const core::Reading<std::size_t> walk = ForEachPostedLine(
        *vouchers, [&](const PostedLineView& v) { sums.AddLine(v, year, month); }, {year, std::nullopt, std::nullopt});
    if (!walk) return fail(walk.Refusal());
  }
  const core::Reading<std::vector<BalanceRow>> accountRows = ReadBalanceRows(books, accountPath, LastDecemberOf(year));
  if (!accountRows) return fail(accountRows.Refusal());
  const core::Reading<std::vector<BalanceRow>> detailRows = ReadBalanceRows(books, detailPath, LastDecemberOf(year));
  if (!detailRows) return fail(detailRows.Refusal());

  const CarriedBalances carried = sums.Finish(*accountRows, *detailRows, year, month);
  if (!AllAmountsValid(carried.accounts) || !AllAmountsValid(carried.details)) return fail("金额超出范围");

  core::TableTransaction save;
  if (!save.Began()) return fail(save.Error());
  if (!ReplaceMonthRows(books, accountPath, carried.accounts, year, month, error) ||
      !ReplaceMonthRows(books, detailPath, carried.details, year, month, error))
    return fail(error);  // the guard puts both tables back
  if (!save.Commit()) return fail(save.Error());
  result.ok = true;
  result.message = kCarryForwardDone;
  result.accountRows = carried.accounts.size();
  result.detailRows = carried.details.size();
  return result;
}

}  // namespace ledgers
