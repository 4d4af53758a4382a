#pragma once
// The one way to change the voucher lines of a unit ("pz.edb"): the change,
// the voucher window's copies of the lines and the question whether stored
// summaries still agree all go together, so no writer can forget one of them.
#include <functional>
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "vouchers/voucher_tables.h"

namespace vouchers {

// What a write did to the lines, as its writer reports it.
struct VoucherLinesChange {
  std::vector<VoucherId> vouchers;  // each voucher whose lines were written or removed
  bool emptied = false;             // the table was emptied whole (no summary is named then)
};

struct VoucherLinesWritten {
  bool written = false;
  std::string why;  // not written: the writer's reason, else the table layer's
  // Written: what the writer says after its own message when a stored summary
  // covering a changed voucher no longer agrees (SummariseAgainNotice), else "".
  std::string summariseAgain;
};

// Changes "pz.edb" and whatever else goes with it (`write`, which fills
// `change` and returns false, with `why` when it has one, to undo everything)
// in one table transaction, together with the voucher window's copies. The
// stored summaries are never changed; the notice says which to make again.
using VoucherLinesWriter = std::function<bool(VoucherLinesChange& change, std::string& why)>;
VoucherLinesWritten WriteVoucherLines(const core::UnitBooks& books, const VoucherLinesWriter& write);

}  // namespace vouchers
