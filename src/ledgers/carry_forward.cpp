#include "ledgers/carry_forward.h"

#include "ledgers/balance_consolidation.h"

namespace ledgers {

namespace {

bool IsLastDecember(const BalanceRow& row, int year) { return row.year == year - 1 && row.month == 12; }

std::vector<BalanceRow> ReadTableRows(const TableOpener& open, const std::string& path, std::string& error) {
  platform::TableHandle h = open(path);
  if (h == 0) {
    error = path + ": " + platform::TableLastError();
    return {};
  }
  std::vector<BalanceRow> rows = ReadBalanceRows(h);
  platform::TableClose(h);
  return rows;
}

// Replaces the (year, month) rows of the table with `rows`, inside the running transaction.
bool ReplaceMonthRows(const TableOpener& open, const std::string& path, const std::vector<BalanceRow>& rows,
                      int year, int month, std::string& error) {
  platform::TableHandle h = open(path);
  if (h == 0) {
    error = path + ": " + platform::TableLastError();
    return false;
  }
  const bool ok = platform::TableDeleteWhere(h, [&](const platform::Record& r) {
                    return platform::SameNumber(r.Num("年"), year) && platform::SameNumber(r.Num("月"), month);
                  }) && platform::TablePurge(h) && AppendBalanceRows(h, rows);
  if (!ok) error = path + ": " + platform::TableLastError();
  platform::TableClose(h);
  return ok;
}

// The lines come first, so an account takes the 方向 of its first line.
struct CarryAccumulators {
  BalanceAccumulator accounts{BalanceKey::Account};
  BalanceAccumulator details{BalanceKey::AccountAndDetail};

  void AddLine(double lineYear, double lineMonth, std::string_view account, std::string_view carrying,
               std::string_view detail, core::Money debit, core::Money credit, std::string_view direction, int year,
               int month) {
    if (!platform::SameNumber(lineYear, year) || lineMonth > month + platform::kNumberTolerance) return;
    if (!account.empty()) accounts.Add(account, {}, debit, credit, direction);
    if (!detail.empty()) details.Add(carrying, detail, debit, credit, direction);
  }
  CarriedBalances Finish(const std::vector<BalanceRow>& accountRows, const std::vector<BalanceRow>& detailRows,
                         int year, int month) {
    for (const BalanceRow& row : accountRows)
      if (IsLastDecember(row, year)) accounts.Add(row);
    for (const BalanceRow& row : detailRows)
      if (IsLastDecember(row, year)) details.Add(row);
    return {accounts.Rows(year, month), details.Rows(year, month)};
  }
};

}  // namespace

CarryForwardResult CarryForwardBalances(const std::string& unitFolder, const std::string& voucherTablePath,
                                        const TableOpener& open, int year, int month) {
  CarryForwardResult result;
  auto fail = [&](const std::string& reason) {
    result.message = "结转失败，余额表没有改动：" + reason;
    return result;
  };
  if (year < 1 || year > 9999) return fail("结转年度应在1到9999之间");
  if (month < 1 || month > 12) return fail("结转月份应在1到12之间");
  const std::string accountPath = unitFolder + "/" + AccountBalanceTableDef().file;
  const std::string detailPath = unitFolder + "/" + DetailBalanceTableDef().file;

  std::string error;
  platform::TableHandle vouchers = open(voucherTablePath);
  if (vouchers == 0) return fail(voucherTablePath + ": " + platform::TableLastError());
  // Summed while scanning: a year of lines is never held.
  CarryAccumulators sums;
  ForEachPostedLine(vouchers, [&](const PostedLineView& v) {
    sums.AddLine(v.year, v.month, v.account, v.carryingAccount, v.detail, v.debit, v.credit, v.direction, year, month);
  });
  platform::TableClose(vouchers);
  const std::vector<BalanceRow> accountRows = ReadTableRows(open, accountPath, error);
  if (!error.empty()) return fail(error);
  const std::vector<BalanceRow> detailRows = ReadTableRows(open, detailPath, error);
  if (!error.empty()) return fail(error);

  const CarriedBalances carried = sums.Finish(accountRows, detailRows, year, month);
  if (!AllAmountsValid(carried.accounts) || !AllAmountsValid(carried.details)) return fail("金额超出范围");

  if (!platform::TableBeginTransaction()) return fail(platform::TableLastError());
  if (!ReplaceMonthRows(open, accountPath, carried.accounts, year, month, error) ||
      !ReplaceMonthRows(open, detailPath, carried.details, year, month, error)) {
    platform::TableRollback();
    return fail(error);
  }
  if (!platform::TableCommit()) {
    error = platform::TableLastError();
    platform::TableRollback();
    return fail(error);
  }
  result.ok = true;
  result.message = kCarryForwardDone;
  result.accountRows = carried.accounts.size();
  result.detailRows = carried.details.size();
  return result;
}

}  // namespace ledgers
