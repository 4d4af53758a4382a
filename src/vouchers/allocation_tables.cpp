/*
 * Looks after the rows that hold the apportioning of voucher lines, in an account's work table and
 * in its ledger. CheckApportioningPrepared tells whether the work table has a row for the line,
 * MoveApportioning brings that row into the ledger, and RemoveApportionings takes a whole voucher
 * out of the ledger. The account becomes part of file names, so these three test it with
 * IsFileSafeAccount before they open anything.
 */
#include "allocation_tables.h"

#include "core/table_lookup.h"
#include "core/unit_tables.h"
#include "core/whole_number.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"

namespace vouchers {

bool IsFileSafeAccount(const std::string& account) {
  return !account.empty() && account.find_first_of("/\\") == std::string::npos &&
         account.find("..") == std::string::npos;
}

std::string AllocationWorkPath(const core::UnitBooks& place, const std::string& account) {
  return place.AllocationWorkFolder() + "/" + account + core::kAllocationWorkSuffix;
}

bool IsLineRow(const platform::Record& r, int lineNo) { return core::ReadWholeNumber(r, "行次") == lineNo; }

core::Reading<std::size_t> FindLineRow(platform::TableHandle h, int lineNo) {
  return core::GoToFirstRecord(h, [lineNo](const platform::Record& r) { return IsLineRow(r, lineNo); });
}

std::string CheckApportioningPrepared(const core::UnitBooks& place, const std::string& account, int lineNo) {
  const std::string missing = "发现多栏科目没有分摊，请分摊以后再保存";
  // The digit at the end tells the causes apart: 1 for no work table that can be opened, 2 for a
  // table without a row for this line.
  if (!IsFileSafeAccount(account) || !platform::FileExists(AllocationWorkPath(place, account))) return missing + "1";
  const core::ScopedTable work = place.Open(AllocationWorkPath(place, account));
  if (!work) return missing + "1";
  const core::Reading<std::size_t> found = FindLineRow(*work, lineNo);
  if (!found) return found.Refusal();
  return *found != 0 ? std::string() : missing + "2";
}

bool MoveApportioning(const core::UnitBooks& place, const std::string& account, const VoucherId& id, int lineNo) {
  if (!IsFileSafeAccount(account)) return false;
  core::ScopedTable ledgerTable = place.Open(place.AllocationLedger(account));
  if (!ledgerTable) return false;
  const platform::TableHandle ledger = *ledgerTable;
  const core::ScopedTable work = place.Open(AllocationWorkPath(place, account));
  bool ok = static_cast<bool>(work);
  const auto ofLine = [&](const platform::Record& r) { return SameVoucher(r, id) && IsLineRow(r, lineNo); };
  // The line's old rows go first, so moving it again replaces them instead of doubling them.
  ok = ok && platform::TableDeleteWhere(ledger, ofLine) && platform::TablePurge(ledger);
  // Counted after the purge, so the appended rows are exactly those numbered above it: with 7 rows
  // left, row 8 gets the new 号 and rows 1 to 7 keep theirs.
  const std::size_t before = platform::TableRecordCount(ledger);
  // The work row may carry the number the voucher had when it was copied in.
  ok = ok && platform::TableAppendFrom(ledger, *work, [&](const platform::Record& r) {
         return core::ReadWholeNumber(r, "年") == id.year && core::ReadWholeNumber(r, "月") == id.month &&
                IsLineRow(r, lineNo);
       });
  ok = ok && platform::TableSetFieldsWhere(ledger, [before](const platform::Record& r) { return r.Number() > before; },
                                           {{"号", platform::Value(id.number)}});
  // Close stands first so that it runs even when an earlier step failed.
  return ledgerTable.Close() && ok;
}

bool RemoveApportionings(const core::UnitBooks& place, const std::string& account, const VoucherId& id) {
  // Nothing to remove counts as success here, whereas MoveApportioning fails without a ledger it
  // can open.
  if (!IsFileSafeAccount(account)) return true;
  const std::string path = place.AllocationLedger(account);
  if (!platform::FileExists(path)) return true;
  core::ScopedTable ledger = place.Open(path);
  if (!ledger) return false;
  const bool ok = platform::TableDeleteWhere(*ledger, [&](const platform::Record& r) { return SameVoucher(r, id); }) &&
                  platform::TablePurge(*ledger);
  return ledger.Close() && ok;
}

}  // namespace vouchers
