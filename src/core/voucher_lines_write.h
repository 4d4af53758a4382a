#pragma once
// The one way to change the voucher lines of a unit ("pz.edb"). The change
// and whatever goes with it run in one table transaction; the table layer
// notes every line the change reaches, so the door itself knows which
// vouchers changed and keeps the voucher window's copies of the lines in
// step with them (core/voucher_copies.h). A writer lists nothing by hand,
// and a line it writes cannot be missed. Every line of a voucher it changed
// takes its 方向 from the chart (core/chart_sides.h), whatever the writer
// gave it.
#include <functional>
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "core/voucher_copies.h"

namespace core {

struct VoucherLinesWritten {
  bool written = false;
  std::string why;                  // not written: the writer's reason, else the table layer's
  std::vector<VoucherKey> changed;  // written: each voucher whose lines were written or removed
  bool emptied = false;             // written: the table was emptied (then `changed` is what came after)
};

// Runs `write` in one table transaction and keeps the copies in step with the
// vouchers whose lines it changed, through any handle on "pz.edb". `write`
// returns false, with `why` when it has one, to undo everything. Without a
// "pz.edb" the writer runs all the same (there are no copies to keep then).
using VoucherLinesWriter = std::function<bool(std::string& why)>;
VoucherLinesWritten WriteVoucherLines(const UnitBooks& books, const VoucherLinesWriter& write);

}  // namespace core
