#pragma once
// The voucher window's two work copies of a unit's vouchers (the books'
// VoucherYearStore and VoucherMonthTable): the year's lines and the chosen
// month's lines sorted by number; the month's number list and the next number.
#include <optional>
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "vouchers/voucher_line.h"

namespace vouchers {

// Year, month and number of one voucher.
struct VoucherId {
  int year = 0;
  int month = 0;
  int number = 0;
  friend bool operator==(const VoucherId&, const VoucherId&) = default;
};

// Whether a stored line is of the voucher (its year, month and number read as
// whole numbers).
bool SameVoucher(const platform::Record& r, const VoucherId& id);

// Replaces the year's store by the lines of "pz.edb" of that year.
bool BuildVoucherStore(const core::UnitBooks& place, int year);
// Replaces the month table by the store's lines of that month sorted by
// number, and gives the month's distinct numbers in that order; none when a
// table cannot be read or written (the reason in platform::TableLastError()).
std::optional<std::vector<int>> BuildMonthTable(const core::UnitBooks& place, int month);

// The number a new voucher of the month proposes: the last of the list plus 1,
// 1 for an empty list.
int NextVoucherNumber(const std::vector<int>& numbers);

// The voucher's lines from the month table in 行次 order; empty when it has
// none or the table cannot be read.
VoucherLines ReadVoucher(const core::UnitBooks& place, const VoucherId& id);
// The same from any of the unit's tables of voucher lines (VoucherLines() for
// the voucher as stored).
VoucherLines ReadVoucherFrom(const core::UnitBooks& place, const std::string& path, const VoucherId& id);

}  // namespace vouchers
