#pragma once
// The voucher window's work copy of a unit's vouchers (the books'
// VoucherMonthTable): the chosen month's lines sorted by number; the month's
// number list and the next number.
#include <optional>
#include <string>
#include <vector>

#include "core/typed_reading.h"
#include "core/unit_books.h"
#include "core/voucher_copies.h"
#include "vouchers/voucher_line.h"

namespace vouchers {

// Year, month and number of one voucher.
using VoucherId = core::VoucherKey;

// Whether a stored line is of the voucher (its year, month and number read as
// whole numbers).
bool SameVoucher(const platform::Record& r, const VoucherId& id);

// Makes the month table hold the lines of "pz.edb" of that year and month
// sorted by number, and gives the month's distinct numbers in ascending order;
// none when a table cannot be read or written (the reason in
// platform::TableLastError()). A month table that the writers of "pz.edb"
// kept in step with it (the notes say so, see core/voucher_copies.h) is kept,
// the vouchers changed since then at its end; otherwise it is made anew from
// the month's lines alone, found by their key without reading the others.
std::optional<std::vector<int>> BuildMonthTable(const core::UnitBooks& place, int year, int month);

// The unmarked lines of a table of voucher lines with the year, month and
// number given (an empty one: any), in table order; refused naming the file
// when it cannot be opened or read.
core::Reading<VoucherLines> ReadKeyedLines(const core::UnitBooks& place, const std::string& path,
                                           const platform::RecordKey& key);

// The number a new voucher of the month proposes: the last of the list plus 1,
// 1 for an empty list.
int NextVoucherNumber(const std::vector<int>& numbers);

// The voucher's lines from the month table in 行次 order; empty when it has
// none or the table cannot be read.
VoucherLines ReadVoucher(const core::UnitBooks& place, const VoucherId& id);
// The same from any of the unit's tables of voucher lines (VoucherLines() for
// the voucher as stored).
VoucherLines ReadVoucherFrom(const core::UnitBooks& place, const std::string& path, const VoucherId& id);
// The voucher as stored in "pz.edb", in 行次 order (empty when it is not
// there); refused naming the file when the table cannot be opened or read,
// so that a correction over it says why instead of finding no voucher.
core::Reading<VoucherLines> ReadStoredVoucher(const core::UnitBooks& place, const VoucherId& id);

}  // namespace vouchers
