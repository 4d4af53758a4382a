#pragma once
// The voucher commands' way through the door of the voucher lines
// (core::WriteVoucherLines): the change with the voucher window's copies, and
// then the question whether stored summaries still agree with the vouchers
// the door saw changed.
#include <string>

#include "core/unit_books.h"
#include "core/voucher_lines_write.h"

namespace vouchers {

struct VoucherLinesWritten {
  bool written = false;
  std::string why;  // not written: the writer's reason, else the table layer's
  // Written: what the writer says after its own message when a stored summary
  // covering a changed voucher no longer agrees (SummariseAgainNotice), else "".
  std::string summariseAgain;
};

// core::WriteVoucherLines, and the notice. The stored summaries are never
// changed; the notice says which to make again.
using core::VoucherLinesWriter;
VoucherLinesWritten WriteVoucherLines(const core::UnitBooks& books, const VoucherLinesWriter& write);

}  // namespace vouchers
