#pragma once
// The unit's period balances: "bb.edb" holds one row per general account and
// month, "mxbb.edb" one row per detail account (its carrying account in
// 总账科目) and month. Amounts are cumulative from last year's closing totals;
// 余额 always follows from the two totals by the account's 方向.
#include <cstdint>
#include <string>
#include <vector>

#include "core/money.h"
#include "core/typed_reading.h"
#include "core/unit_books.h"
#include "core/unit_tables.h"
#include "platform/table/table.h"

namespace ledgers {

using core::AccountBalanceTableDef;
using core::DetailBalanceTableDef;

inline constexpr const char* kDebitSide = "真";
inline constexpr const char* kCreditSide = "假";

struct BalanceRow {
  int year = 0;
  int month = 0;
  std::string account;  // 总账科目
  std::string detail;   // 明细科目 (detail balances only)
  core::Money debit;
  core::Money credit;
  core::Money balance;
  std::string direction;  // "真" debit side, "假" credit side
  bool operator==(const BalanceRow&) const = default;
};

// debit − credit on the debit side ("真"), credit − debit otherwise.
core::Money BalanceBySide(core::Money debit, core::Money credit, const std::string& direction);

// A row of a bb or mxbb table (or a work table with their fields) as read:
// 明细科目 empty where the table has none, years and months read from any
// numeric field, rounded to whole numbers.
BalanceRow BalanceRowOf(const platform::Record& r);

// Every unmarked row of an open bb or mxbb table (or a work table with their
// fields), in table order (BalanceRowOf), or the
// table's reason (naming the file) when it cannot be read whole.
core::Reading<std::vector<BalanceRow>> ReadBalanceRows(platform::TableHandle h);
// The same of the books' table at `path` (with a key, only the rows that hold
// it); a table not there yet has none, one that cannot be opened gives
// "无法打开：<reason>" naming the file.
core::Reading<std::vector<BalanceRow>> ReadBalanceRows(const core::UnitBooks& books, const std::string& path,
                                                       const platform::RecordKey& key = {});

// The rows of last year's closing balances, which a year takes as its
// openings: those of December of the year before.
platform::RecordKey LastDecemberOf(std::int64_t year);

// Appends the rows by field name; false (TableLastError) when one does not fit.
bool AppendBalanceRows(platform::TableHandle h, const std::vector<BalanceRow>& rows);

}  // namespace ledgers
