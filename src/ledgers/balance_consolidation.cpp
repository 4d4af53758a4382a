/*
 * Adds rows up by account in an accumulator that keeps its groups in a vector and finds them
 * through a map from key to vector position. Balances are not kept while adding; they are worked
 * out when the rows are taken out. The table version reads, folds and checks everything in memory
 * before it clears the table, so a refusal up to that point leaves the table as it was.
 */
#include "ledgers/balance_consolidation.h"

#include "core/table_transaction.h"

namespace ledgers {

void BalanceAccumulator::Add(std::string_view account, std::string_view detail, core::Money debit, core::Money credit,
                             std::string_view direction) {
  scratch_.assign(account);
  if (key_ == BalanceKey::AccountAndDetail) {
    scratch_.push_back('\0');  // names never hold NUL, so the pair is unambiguous
    scratch_.append(detail);
  }
  // The transparent hash lets the lookup run on a view; the map stores a key of its own only for a
  // new account.
  auto it = indexOf_.find(std::string_view(scratch_));
  if (it == indexOf_.end()) {
    // The size is read before the push below, so it is the position the new row will take: 0 for
    // the first account, 1 for the second.
    it = indexOf_.emplace(scratch_, groups_.size()).first;
    BalanceRow first;
    first.account = account;
    if (key_ == BalanceKey::AccountAndDetail) first.detail = detail;
    first.direction = direction;
    groups_.push_back(std::move(first));
  }
  // Bound only after the push, which may move the vector's rows.
  BalanceRow& group = groups_[it->second];
  group.debit += debit;
  group.credit += credit;
}

std::vector<BalanceRow> BalanceAccumulator::Rows(int year, int month) const {
  std::vector<BalanceRow> result;
  result.reserve(groups_.size());
  for (const BalanceRow& group : groups_) {
    // Tested here rather than in Add, so later rows of such an account join its group and are
    // dropped with it.
    if (group.direction != kDebitSide && group.direction != kCreditSide) continue;
    // Works on a copy: the groups stay undated, and more rows can still be added afterwards.
    BalanceRow row = group;
    row.year = year;
    row.month = month;
    row.balance = BalanceBySide(row.debit, row.credit, row.direction);
    result.push_back(std::move(row));
  }
  return result;
}

std::vector<BalanceRow> ConsolidateBalances(const std::vector<BalanceRow>& rows, BalanceKey key, int year, int month) {
  BalanceAccumulator accumulator(key);
  for (const BalanceRow& row : rows) accumulator.Add(row);
  return accumulator.Rows(year, month);
}

bool AllAmountsValid(const std::vector<BalanceRow>& rows) {
  for (const BalanceRow& row : rows)
    if (!row.debit.IsValid() || !row.credit.IsValid() || !row.balance.IsValid()) return false;
  return true;
}

bool ConsolidateBalanceTable(platform::TableHandle h, BalanceKey key, int year, int month) {
  // A table read in part would be written back as the whole.
  const core::Reading<std::vector<BalanceRow>> read = ReadBalanceRows(h);
  if (!read) return false;
  const std::vector<BalanceRow> rows = ConsolidateBalances(*read, key, year, month);
  if (!AllAmountsValid(rows)) return false;
  // All or nothing: inside the caller's transaction, or in one of its own.
  if (platform::TableInTransaction()) return platform::TableClear(h) && AppendBalanceRows(h, rows);
  core::TableTransaction save;
  // The chain stops at the first failure, so the commit is reached only when every row has been
  // appended.
  return save.Began() && platform::TableClear(h) && AppendBalanceRows(h, rows) && save.Commit();
}

}  // namespace ledgers
