#pragma once
// The side each general account of a unit's chart stands on ("zzkm.edb"
// 方向: "真" the debit side, "假" the credit side). A voucher line stands on
// its account's side whoever wrote it: the door of the voucher lines sets it
// on every line it writes, and the reports read it from here, so a line
// stored with another side still shows on its account's. A line whose
// account the chart does not hold keeps the side it was written with.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/unit_books.h"
#include "core/voucher_copies.h"
#include "platform/table/table.h"

namespace core {

class ChartSides {
 public:
  ChartSides() = default;
  // Adds or replaces an account's side; a side other than "真" and "假" is no side.
  void Set(std::string account, std::string side);
  // The side of a line on `account` or, for a detail line without one, on
  // `carryingAccount` (核算科目); `written` when the chart names no side for it.
  std::string_view SideOf(std::string_view account, std::string_view carryingAccount, std::string_view written) const;

 private:
  // Looked up once per line a report reads: by hash, with the line's text as it is.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> sides_;
};

// The chart of `books`: empty without "zzkm.edb"; false with the reason in
// *error when it is there and cannot be read.
bool ReadChartSides(const UnitBooks& books, ChartSides& sides, std::string* error);

// Sets 方向 from the chart on every line of the listed vouchers that stands on
// another side, reading only the blocks of their months. False with the table
// layer's reason when a line cannot be read or written.
bool SetVoucherLineSides(platform::TableHandle lines, const ChartSides& sides, const std::vector<VoucherKey>& vouchers);

}  // namespace core
