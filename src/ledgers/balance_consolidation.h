#pragma once
// Folding balance rows and movement rows into one row per account: the sums of
// each account's rows, dated with the caller's year and month, in the order in
// which each account first occurs, with the 方向 of its first row. An account
// whose first row is neither "真" nor "假" is dropped. The input 余额 values play
// no part: the balance follows from the sums.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ledgers/balance_tables.h"

namespace ledgers {

enum class BalanceKey { Account, AccountAndDetail };

// Folds rows one at a time, so that a caller scanning a table need not keep them.
class BalanceAccumulator {
 public:
  explicit BalanceAccumulator(BalanceKey key) : key_(key) {}
  void Add(std::string_view account, std::string_view detail, core::Money debit, core::Money credit,
           std::string_view direction);
  void Add(const BalanceRow& row) { Add(row.account, row.detail, row.debit, row.credit, row.direction); }
  // The consolidated rows so far, dated with the year and month.
  std::vector<BalanceRow> Rows(int year, int month) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  BalanceKey key_;
  std::vector<BalanceRow> groups_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> indexOf_;
  std::string scratch_;  // the key being looked up, reused
};

// One pass over the rows. An amount sum beyond the range of amounts is invalid
// (core::Money): check with AllAmountsValid.
std::vector<BalanceRow> ConsolidateBalances(const std::vector<BalanceRow>& rows, BalanceKey key, int year, int month);

bool AllAmountsValid(const std::vector<BalanceRow>& rows);

// The same over an open table with the bb (Account) or mxbb (AccountAndDetail)
// fields: afterwards it holds only the consolidated rows. All or nothing: in
// the running transaction, else in one of its own. False when the table cannot
// be read whole or rewritten (TableLastError) or a sum leaves the range of
// amounts.
bool ConsolidateBalanceTable(platform::TableHandle h, BalanceKey key, int year, int month);

}  // namespace ledgers
