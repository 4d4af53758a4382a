/*
 * Carries one voucher line through its apportioning by way of a work table per account.
 * CheckAllocatable decides whether the line may be apportioned at all. PrepareAllocationWork has
 * to run before OpenAllocationRow, which opens the work table but does not create it.
 * OpenAllocationRow finds or adds the line's row by 行次 and hands out its values; SaveAllocationRow
 * later needs that row to be there. Changes to an existing work table run in a TableTransaction
 * whose Commit gives the result, also after a Rollback.
 */
#include "allocation_request.h"

#include "core/table_transaction.h"
#include "core/typed_reading.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "vouchers/allocation_tables.h"

namespace vouchers {

std::string CheckAllocatable(const core::UnitBooks& place, const VoucherLines& lines, std::size_t index, bool& silent) {
  silent = false;
  if (index >= lines.size()) {
    silent = true;
    return {};
  }
  // This test comes before the amounts are looked at, so a line with a detail line below it gets
  // no message even when its amount is missing.
  if (index + 1 < lines.size() && lines[index + 1].account.empty() && !lines[index + 1].detailAccount.empty()) {
    silent = true;
    return {};
  }
  const VoucherLine& line = lines[index];
  const bool hasDebit = line.debit != core::Money{};
  const bool hasCredit = line.credit != core::Money{};
  if (!hasDebit && !hasCredit) return "请填写分摊金额";
  if (hasDebit && hasCredit) return "借贷方同时存在数据怎么分摊的了？";
  if (line.generated) return "系统自制凭证，不能修改";
  if (!IsFileSafeAccount(line.account) || !platform::FileExists(place.AllocationStructure(line.account)))
    return "尚未创建多栏科目";
  return {};
}

bool PrepareAllocationWork(const core::UnitBooks& place, const AllocationShared& shared) {
  if (!IsFileSafeAccount(shared.account)) return false;
  const std::string work = AllocationWorkPath(place, shared.account);
  // An existing work table is kept as it is, so rows prepared earlier survive.
  if (platform::FileExists(work)) return true;
  const std::string ledgerPath = place.AllocationLedger(shared.account);
  const std::string source = platform::FileExists(ledgerPath) ? ledgerPath : place.AllocationStructure(shared.account);
  const core::ScopedTable ledger = place.Open(source);
  if (!ledger) return false;
  const VoucherId id{shared.year, shared.month, shared.number};
  return platform::TableCopyRecords(*ledger, work, [&](const platform::Record& r) { return SameVoucher(r, id); });
}

bool OpenAllocationRow(const core::UnitBooks& place, const AllocationShared& shared,
                       std::vector<std::string>& fieldNames, std::vector<double>& values) {
  const std::vector<std::pair<std::string, platform::FieldValue>> described{
      {"年", platform::Value(shared.year)},
      {"月", platform::Value(shared.month)},
      {"日", platform::Value(shared.day)},
      {"号", platform::Value(shared.number)},
      {"摘要", platform::Value(shared.narration)},
      {"借方金额", platform::Value(shared.debit.ToDouble())},
      {"贷方金额", platform::Value(shared.credit.ToDouble())},
      {"行次", platform::Value(shared.lineNo)},
      {"方向", platform::Value(shared.direction)}};
  fieldNames.clear();
  values.clear();
  core::TableTransaction save;
  if (!save.Began()) return false;
  {
    const core::ScopedTable work = place.Open(AllocationWorkPath(place, shared.account));
    const platform::TableHandle h = *work;
    const auto lineRow = [&] {
      const core::Reading<std::size_t> found = FindLineRow(h, shared.lineNo);
      // A found value of 0 means no row has this 行次 yet, while an empty Reading means the search
      // failed. Only the first may append, otherwise a read failure could add a second row for the
      // line.
      return found && (*found != 0 || platform::TableAppendBlank(h));
    };
    bool ok = work && lineRow() && platform::TableSetFields(h, described);
    for (int f = 1; ok && f <= platform::TableFieldCount(h); ++f) {
      // The two vectors stay parallel and start at field 1, so the first column amount, field 11,
      // is at index 10.
      fieldNames.push_back(platform::TableFieldName(h, f));
      values.push_back(platform::TableReadNumber(h, f));
    }
    if (!ok) save.Rollback();
  }
  return save.Commit();
}

bool SaveAllocationRow(const core::UnitBooks& place, const AllocationShared& shared,
                       const std::vector<core::Money>& columns) {
  core::TableTransaction save;
  if (!save.Began()) return false;
  {
    const core::ScopedTable work = place.Open(AllocationWorkPath(place, shared.account));
    const platform::TableHandle h = *work;
    const auto lineRow = [&] {
      const core::Reading<std::size_t> found = FindLineRow(h, shared.lineNo);
      return found && *found != 0;
    };
    bool ok = work && lineRow() &&
              static_cast<int>(columns.size()) == platform::TableFieldCount(h) - kAllocationRowFixedFields;
    std::vector<std::pair<std::string, platform::FieldValue>> amounts;
    // With 13 fields exactly 3 amounts are accepted, and columns[0] goes to field 11.
    for (std::size_t i = 0; ok && i < columns.size(); ++i)
      amounts.emplace_back(platform::TableFieldName(h, kAllocationRowFixedFields + 1 + static_cast<int>(i)),
                           platform::Value(columns[i].ToDouble()));
    if (!(ok && platform::TableSetFields(h, amounts))) save.Rollback();
  }
  return save.Commit();
}

bool ClearLineApportioning(const core::UnitBooks& place, const std::string& account, int lineNo) {
  // An account that cannot name a work file, or has none, leaves nothing to drop, which counts as
  // success.
  if (!IsFileSafeAccount(account)) return true;
  const std::string work = AllocationWorkPath(place, account);
  if (!platform::FileExists(work)) return true;
  core::TableTransaction save;
  if (!save.Began()) return false;
  {
    const core::ScopedTable table = place.Open(work);
    const bool ok =
        table &&
        platform::TableDeleteWhere(*table, [lineNo](const platform::Record& r) { return IsLineRow(r, lineNo); }) &&
        platform::TablePurge(*table);
    if (!ok) save.Rollback();
  }
  return save.Commit();
}

}  // namespace vouchers
