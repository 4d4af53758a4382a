#include "core/voucher_lines_write.h"

#include <optional>

#include "core/chart_sides.h"
#include "core/scoped_table.h"
#include "core/table_transaction.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/table/table_key_watch.h"

namespace core {

namespace {

int KeyPart(const std::optional<std::int64_t>& part) { return part ? static_cast<int>(*part) : 0; }

// The vouchers the watched lines belong to, before and after the change.
bool EndWatch(platform::TableHandle lines, VoucherLinesWritten& result) {
  std::vector<platform::RecordKey> keys;
  if (!platform::TableEndKeyWatch(lines, keys, result.emptied)) return false;
  for (const platform::RecordKey& key : keys)
    result.changed.push_back({KeyPart(key.year), KeyPart(key.month), KeyPart(key.number)});
  return true;
}

}  // namespace

VoucherLinesWritten WriteVoucherLines(const UnitBooks& books, const VoucherLinesWriter& write) {
  VoucherLinesWritten result;
  TableTransaction save;
  if (!save.Began()) {
    result.why = save.Error();
    return result;
  }
  const auto fail = [&] {
    save.Rollback();  // keeps the table layer's reason
    if (result.why.empty()) result.why = save.Error();
    result.changed.clear();
    result.emptied = false;
    return result;
  };
  const bool hasLines = platform::FileExists(books.VoucherLines());
  // Held open through the change, so the watched table stays the one every
  // handle of the writer shares.
  ScopedTable lines = hasLines ? books.Open(books.VoucherLines()) : ScopedTable();
  if (hasLines && (!lines || !platform::TableWatchKeys(*lines))) return fail();
  bool ok = write(result.why);
  if (hasLines) {
    ok = EndWatch(*lines, result) && ok;
    // Whoever wrote a line, it stands on its account's side in the chart.
    ChartSides sides;
    ok = ok && ReadChartSides(books, sides, &result.why) && SetVoucherLineSides(*lines, sides, result.changed);
    ok = ok && lines.Close();
    if (ok && result.emptied) ok = FollowEmptiedVoucherLines(books);
    if (ok && (!result.emptied || !result.changed.empty())) ok = FollowChangedVouchers(books, result.changed);
  }
  if (!ok) return fail();
  if (!save.Commit()) {
    result.why = save.Error();
    result.changed.clear();
    result.emptied = false;
    return result;
  }
  result.written = true;
  return result;
}

}  // namespace core
