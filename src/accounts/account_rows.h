#pragma once
// The rows of the unit's tables that name an account of the chart, or one of
// its detail accounts or columns, found by the books' one description of which
// tables name them and in which fields (core::UnitTablesNamingAccounts): the
// rename of an account, a detail or a column reaches every such row, and its
// deletion is refused while figures remain and takes its rows with it. Each
// function works inside the caller's table transaction.
#include <string>

#include "core/typed_reading.h"
#include "core/unit_books.h"

namespace accounts {

// An account of the chart, or with `detail` one of its detail accounts or columns.
struct ChartEntry {
  std::string account;
  std::string detail;  // empty: the account itself
};

// Every field that names the entry gets `newName`: the account's name in
// each field holding one, or the detail's in the rows of its account. Tables
// the unit does not have are passed over; false (platform::TableLastError)
// when one cannot be changed.
bool RenameInBooks(const core::UnitBooks& books, const ChartEntry& entry, const std::string& newName);

// What keeps an entry from being deleted.
enum class KeptBy {
  Nothing,
  Lines,     // voucher lines or summary postings (for an account those with an amount, for a detail any),
             // or a column's amounts in its account's allocation ledger
  Balances,  // a period balance with an amount
};
// Looks at the lines first; the reason naming the table when one cannot be read whole.
core::Reading<KeptBy> WhatKeeps(const core::UnitBooks& books, const ChartEntry& entry);

// What refuses the deletion of the entry kept so: kAccountInUseMessage or
// kDetailInUseMessage for lines, kBalanceLeftMessage for balances; empty for nothing.
std::string DeletionRefusal(KeptBy kept, const ChartEntry& entry);

// Deletes the entry's rows of the chart's own tables and its balance rows
// (WhatKeeps has found none with an amount); lines and postings stay.
bool RemoveFromBooks(const core::UnitBooks& books, const ChartEntry& entry);

inline constexpr const char* kAccountInUseMessage = "发现该科目已制作凭证且借贷方金额不为0，不能删除";
inline constexpr const char* kDetailInUseMessage = "发现该科目已制作凭证，不能删除";
inline constexpr const char* kBalanceLeftMessage = "发现该科目尚有余额，不能删除";

}  // namespace accounts
