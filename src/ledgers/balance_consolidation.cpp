#include "ledgers/balance_consolidation.h"

#include <string>
#include <unordered_map>

namespace ledgers {

namespace {

std::string KeyOf(const BalanceRow& row, BalanceKey key) {
  if (key == BalanceKey::Account) return row.account;
  std::string k = row.account;
  k.push_back('\0');  // names never hold NUL, so the pair is unambiguous
  k += row.detail;
  return k;
}

}  // namespace

std::vector<BalanceRow> ConsolidateBalances(const std::vector<BalanceRow>& rows, BalanceKey key, int year,
                                            int month) {
  std::vector<BalanceRow> groups;
  std::unordered_map<std::string, std::size_t> indexOf;
  for (const BalanceRow& row : rows) {
    auto [it, isNew] = indexOf.try_emplace(KeyOf(row, key), groups.size());
    if (isNew) {
      BalanceRow first;
      first.year = year;
      first.month = month;
      first.account = row.account;
      if (key == BalanceKey::AccountAndDetail) first.detail = row.detail;
      first.direction = row.direction;
      groups.push_back(std::move(first));
    }
    BalanceRow& group = groups[it->second];
    group.debit += row.debit;
    group.credit += row.credit;
  }
  std::vector<BalanceRow> result;
  result.reserve(groups.size());
  for (BalanceRow& group : groups) {
    if (group.direction != kDebitSide && group.direction != kCreditSide) continue;
    group.balance = BalanceBySide(group.debit, group.credit, group.direction);
    result.push_back(std::move(group));
  }
  return result;
}

bool AllAmountsValid(const std::vector<BalanceRow>& rows) {
  for (const BalanceRow& row : rows)
    if (!row.debit.IsValid() || !row.credit.IsValid() || !row.balance.IsValid()) return false;
  return true;
}

bool ConsolidateBalanceTable(platform::TableHandle h, BalanceKey key, int year, int month) {
  const std::vector<BalanceRow> rows = ConsolidateBalances(ReadBalanceRows(h), key, year, month);
  if (!AllAmountsValid(rows)) return false;
  return platform::TableClear(h) && AppendBalanceRows(h, rows);
}

}  // namespace ledgers
