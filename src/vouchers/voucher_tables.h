#pragma once
// The voucher window's two work copies of a unit's vouchers (the books'
// VoucherYearStore and VoucherMonthTable): the year's lines and the chosen
// month's lines sorted by number; the month's number list and the next number.
#include <optional>
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "core/voucher_copies.h"
#include "vouchers/voucher_line.h"

namespace vouchers {

// Year, month and number of one voucher.
using VoucherId = core::VoucherKey;

// Whether a stored line is of the voucher (its year, month and number read as
// whole numbers).
bool SameVoucher(const platform::Record& r, const VoucherId& id);

// Makes the year's store hold the lines of "pz.edb" of that year. A store
// that the writers of "pz.edb" kept in step with it (the tables' notes say so,
// see core/voucher_copies.h) is kept as it is; otherwise it is made anew.
bool BuildVoucherStore(const core::UnitBooks& place, int year);
// Makes the month table hold the store's lines of that month sorted by number
// (kept when it is in step with the store already; the vouchers changed since
// then follow at its end), and gives the month's distinct numbers in
// ascending order; none when a table cannot be read or written (the reason in
// platform::TableLastError()).
std::optional<std::vector<int>> BuildMonthTable(const core::UnitBooks& place, int month);

// The unmarked lines of a table of voucher lines with the year, month and
// number given (an empty one: any), in table order; none when it cannot be read.
std::optional<VoucherLines> ReadKeyedLines(const core::UnitBooks& place, const std::string& path,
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

}  // namespace vouchers
