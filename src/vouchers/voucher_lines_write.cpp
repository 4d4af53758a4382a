#include "vouchers/voucher_lines_write.h"

#include "core/table_transaction.h"
#include "core/voucher_copies.h"
#include "vouchers/summary_tables.h"

namespace vouchers {

VoucherLinesWritten WriteVoucherLines(const core::UnitBooks& books, const VoucherLinesWriter& write) {
  VoucherLinesWritten result;
  VoucherLinesChange change;
  {
    core::TableTransaction save;
    if (!save.Began()) {
      result.why = save.Error();
      return result;
    }
    bool ok = write(change, result.why);
    if (ok)
      ok =
          change.emptied ? core::FollowEmptiedVoucherLines(books) : core::FollowChangedVouchers(books, change.vouchers);
    if (!ok) {
      save.Rollback();  // keeps the table layer's reason
      if (result.why.empty()) result.why = save.Error();
      return result;
    }
    if (!save.Commit()) {
      result.why = save.Error();
      return result;
    }
  }
  result.written = true;
  if (!change.emptied) result.summariseAgain = SummariseAgainNotice(books, change.vouchers);
  return result;
}

}  // namespace vouchers
