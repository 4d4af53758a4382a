#pragma once
// The in-memory chart of a unit that the sign-in state and the ledger module
// keep: one row per "zzkm.edb" record (filled by the accounts module).
#include <array>
#include <string>
#include <vector>

namespace core {

// 总账科目, 方向, 快捷方式 and the record number as decimal text.
using AccountRow = std::array<std::string, 4>;
using AccountList = std::vector<AccountRow>;

// The columns a multi-column ledger shows, and so the most a multi-column
// account may have.
inline constexpr int kMultiColumnLimit = 12;

}  // namespace core
