#pragma once
// The in-memory chart of a unit that the sign-in state keeps for the ledger
// windows, and its loader.
#include <array>
#include <string>
#include <vector>

namespace accounts {

// One row per "zzkm.edb" record in record order: 总账科目, 方向, 快捷方式 and the
// record number as decimal text.
using AccountRow = std::array<std::string, 4>;
using AccountList = std::vector<AccountRow>;

// The list of a chart without accounts: one row ("", "真", "", "1").
AccountList EmptyChartList();

// Replaces `list` with the rows of the table. A table without records, or one
// that cannot be opened, gives the empty chart's row; the result is false only
// in the second case.
bool LoadAccountChart(const std::string& tablePath, const std::string& password, AccountList& list);

}  // namespace accounts
