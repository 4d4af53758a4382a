#pragma once
// The balances of every general and detail account at the end of month M of
// year Y: last year's December rows plus this year's voucher lines of months 1
// to M, one row per account, stored as the (Y, M) rows of "bb.edb" and
// "mxbb.edb". Computed from those sources alone, so a second run gives the same
// rows. Both tables change together or not at all.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "ledgers/balance_tables.h"
#include "ledgers/posted_lines.h"

namespace ledgers {

inline constexpr const char* kCarryForwardDone = "结转完成";

struct CarryForwardResult {
  bool ok = false;
  std::string message;  // "结转完成", or what failed; nothing was changed then
  std::size_t accountRows = 0;
  std::size_t detailRows = 0;
};

// The rows a carry-forward writes: one per general account and one per
// (carrying account, detail account).
struct CarriedBalances {
  std::vector<BalanceRow> accounts;
  std::vector<BalanceRow> details;
};

// The voucher lines come first, then last year's December rows, so an account
// takes the 方向 of its first line in the period, else that of its December
// row. Lines with a 总账科目 count for the general balances; lines with a
// 明细科目 for the detail balances under their 核算科目 (detail lines leave
// 总账科目 empty).
CarryForwardResult CarryForwardBalances(const core::UnitBooks& books, int year, int month);

}  // namespace ledgers
