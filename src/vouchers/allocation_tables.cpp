#include "allocation_tables.h"

#include <cmath>

#include "core/unit_tables.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"

namespace vouchers {

bool IsFileSafeAccount(const std::string& account) {
  return !account.empty() && account.find_first_of("/\\") == std::string::npos && account.find("..") == std::string::npos;
}

std::string AllocationWorkPath(const core::UnitBooks& place, const std::string& account) {
  return place.AllocationWorkFolder() + "/" + account + core::kAllocationWorkSuffix;
}

std::string CheckApportioningPrepared(const core::UnitBooks& place, const std::string& account, int lineNo) {
  const std::string missing = "发现多栏科目没有分摊，请分摊以后再保存";
  if (!IsFileSafeAccount(account) || !platform::FileExists(AllocationWorkPath(place, account))) return missing + "1";
  platform::TableHandle h = core::OpenModuleTable(AllocationWorkPath(place, account), place.Password());
  if (!h) return missing + "1";
  const bool found = platform::TableFirst(h) &&
                     platform::TableFind(h, [lineNo](const platform::Record& r) { return SameNumber(r.Num("行次"), lineNo); });
  platform::TableClose(h);
  return found ? std::string() : missing + "2";
}

bool MoveApportioning(const core::UnitBooks& place, const std::string& account, const VoucherId& id, int lineNo) {
  if (!IsFileSafeAccount(account)) return false;
  platform::TableHandle ledger = core::OpenModuleTable(place.AllocationLedger(account), place.Password());
  if (!ledger) return false;
  platform::TableHandle work = core::OpenModuleTable(AllocationWorkPath(place, account), place.Password());
  bool ok = work != 0;
  const auto ofLine = [&](const platform::Record& r) { return SameVoucher(r, id) && SameNumber(r.Num("行次"), lineNo); };
  ok = ok && platform::TableDeleteWhere(ledger, ofLine) && platform::TablePurge(ledger);
  const std::size_t before = platform::TableRecordCount(ledger);
  // The work row may carry the number the voucher had when it was copied in.
  ok = ok && platform::TableAppendFrom(ledger, work, [&](const platform::Record& r) {
         return SameNumber(r.Num("年"), id.year) && SameNumber(r.Num("月"), id.month) && SameNumber(r.Num("行次"), lineNo);
       });
  ok = ok && platform::TableSetFieldsWhere(
                 ledger, [before](const platform::Record& r) { return r.Number() > before; },
                 {{"号", platform::Value(id.number)}});
  if (work) platform::TableClose(work);
  return platform::TableClose(ledger) && ok;
}

bool RemoveApportionings(const core::UnitBooks& place, const std::string& account, const VoucherId& id) {
  if (!IsFileSafeAccount(account)) return true;
  const std::string path = place.AllocationLedger(account);
  if (!platform::FileExists(path)) return true;
  platform::TableHandle ledger = core::OpenModuleTable(path, place.Password());
  if (!ledger) return false;
  const bool ok = platform::TableDeleteWhere(ledger, [&](const platform::Record& r) { return SameVoucher(r, id); }) &&
                  platform::TablePurge(ledger);
  return platform::TableClose(ledger) && ok;
}

}  // namespace vouchers
