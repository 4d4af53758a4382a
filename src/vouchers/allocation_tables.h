#pragma once
// The tables of a multi-column account's apportionings: the ledger table
// "<account>fzpz.edb" in the unit folder and the voucher window's work table
// "<account>lspz.edb" in the allocation work folder, one row per allocation
// line (行次) of the voucher being entered.
#include <cstddef>
#include <string>

#include "core/typed_reading.h"
#include "core/unit_tables.h"
#include "vouchers/voucher_tables.h"

namespace vouchers {

// False for an account name that cannot name a file of its own (empty, a
// path separator, a parent reference): such an account has no tables.
bool IsFileSafeAccount(const std::string& account);

std::string AllocationWorkPath(const core::UnitBooks& place, const std::string& account);  // "lspz.edb"

// Whether a row is the apportioning of line `lineNo` (its 行次 read as a whole
// number); FindLineRow makes the first such row current and gives its number,
// 0 when none is, the reason when the table cannot be read up to it.
bool IsLineRow(const platform::Record& r, int lineNo);
core::Reading<std::size_t> FindLineRow(platform::TableHandle h, int lineNo);

// Empty when the work table holds the apportioning of line `lineNo`, otherwise
// the message saying which part is missing.
std::string CheckApportioningPrepared(const core::UnitBooks& place, const std::string& account, int lineNo);

// Replaces the voucher's apportioning of line `lineNo` in the account's ledger
// by the work table's row, numbered as the voucher. Call inside a transaction.
bool MoveApportioning(const core::UnitBooks& place, const std::string& account, const VoucherId& id, int lineNo);

// Removes every apportioning of the voucher from the account's ledger (a
// missing ledger has none). Call inside a transaction.
bool RemoveApportionings(const core::UnitBooks& place, const std::string& account, const VoucherId& id);

}  // namespace vouchers
