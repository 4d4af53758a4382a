/*
 * Passes the change to core::WriteVoucherLines and, if it was written and emptied is not set, asks
 * SummariseAgainNotice about the changed vouchers.
 */
#include "vouchers/voucher_lines_write.h"

#include "vouchers/summary_tables.h"

namespace vouchers {

VoucherLinesWritten WriteVoucherLines(const core::UnitBooks& books, const VoucherLinesWriter& write) {
  const core::VoucherLinesWritten door = core::WriteVoucherLines(books, write);
  VoucherLinesWritten result{door.written, door.why, {}};
  if (door.written && !door.emptied) result.summariseAgain = SummariseAgainNotice(books, door.changed);
  return result;
}

}  // namespace vouchers
