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

}  // namespace

CarriedBalances ComputeCarriedBalances(const std::vector<PostedLine>& lines,
                                       const std::vector<BalanceRow>& accountRows,
                                       const std::vector<BalanceRow>& detailRows, int year, int month) {
  std::vector<BalanceRow> accounts;
  std::vector<BalanceRow> details;
  for (const PostedLine& line : lines) {
    if (!platform::SameNumber(line.year, year) || line.month > month + platform::kNumberTolerance) continue;
    BalanceRow row;
    row.debit = line.debit;
    row.credit = line.credit;
    row.direction = line.direction;
    if (!line.account.empty()) {
      row.account = line.account;
      accounts.push_back(row);
    }
    if (!line.detail.empty()) {
      row.account = line.carryingAccount;
      row.detail = line.detail;
      details.push_back(std::move(row));
    }
  }
  for (const BalanceRow& row : accountRows)
    if (IsLastDecember(row, year)) accounts.push_back(row);
  for (const BalanceRow& row : detailRows)
    if (IsLastDecember(row, year)) details.push_back(row);
  return {ConsolidateBalances(accounts, BalanceKey::Account, year, month),
          ConsolidateBalances(details, BalanceKey::AccountAndDetail, year, month)};
}

CarryForwardResult CarryForwardBalances(const std::string& unitFolder, const std::string& voucherTablePath,
                                        const TableOpener& open, int year, int month) {
  CarryForwardResult result;
  auto fail = [&](const std::string& reason) {
    result.message = "结转失败，余额表没有改动：" + reason;
    return result;
  };
  if (month < 1 || month > 12) return fail("结转月份应在1到12之间");
  const std::string accountPath = unitFolder + "/" + AccountBalanceTableDef().file;
  const std::string detailPath = unitFolder + "/" + DetailBalanceTableDef().file;

  std::string error;
  platform::TableHandle vouchers = open(voucherTablePath);
  if (vouchers == 0) return fail(voucherTablePath + ": " + platform::TableLastError());
  const std::vector<PostedLine> lines = ReadPostedLines(
      vouchers, [&](double lineYear, std::string_view, std::string_view) { return platform::SameNumber(lineYear, year); });
  platform::TableClose(vouchers);
  const std::vector<BalanceRow> accountRows = ReadTableRows(open, accountPath, error);
  if (!error.empty()) return fail(error);
  const std::vector<BalanceRow> detailRows = ReadTableRows(open, detailPath, error);
  if (!error.empty()) return fail(error);

  const CarriedBalances carried = ComputeCarriedBalances(lines, accountRows, detailRows, year, month);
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
