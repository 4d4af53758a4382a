#pragma once
// The in-memory chart of a unit that the sign-in state keeps for the ledger
// windows, and its loader.
#include <string>

#include "core/account_list.h"
#include "core/unit_books.h"

namespace accounts {

// One row per "zzkm.edb" record in record order.
using core::AccountList;
using core::AccountRow;

// The list of a chart without accounts: one row ("", "真", "", "1").
AccountList EmptyChartList();

// Replaces `list` with the rows of the books' general account table. A table
// without records, or one that cannot be opened, gives the empty chart's row;
// the result is false only in the second case.
bool LoadAccountChart(const core::UnitBooks& books, AccountList& list);

}  // namespace accounts
