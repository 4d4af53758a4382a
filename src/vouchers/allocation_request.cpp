#include "allocation_request.h"

#include <cmath>

#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "vouchers/allocation_tables.h"

namespace vouchers {

namespace {

bool FindLineRow(platform::TableHandle h, int lineNo) {
  return platform::TableFirst(h) &&
         platform::TableFind(h, [lineNo](const platform::Record& r) { return SameNumber(r.Num("行次"), lineNo); });
}

}  // namespace

std::string CheckAllocatable(const core::UnitBooks& place, const VoucherLines& lines, std::size_t index, bool& silent) {
  silent = false;
  if (index >= lines.size()) {
    silent = true;
    return {};
  }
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
  if (platform::FileExists(work)) return true;
  const std::string ledgerPath = place.AllocationLedger(shared.account);
  const std::string source =
      platform::FileExists(ledgerPath) ? ledgerPath : place.AllocationStructure(shared.account);
  platform::TableHandle ledger = core::OpenModuleTable(source, place.Password());
  if (!ledger) return false;
  const VoucherId id{shared.year, shared.month, shared.number};
  const bool ok =
      platform::TableCopyRecords(ledger, work, [&](const platform::Record& r) { return SameVoucher(r, id); });
  platform::TableClose(ledger);
  return ok;
}

bool OpenAllocationRow(const core::UnitBooks& place, const AllocationShared& shared,
                       std::vector<std::string>& fieldNames, std::vector<double>& values) {
  platform::TableHandle h = core::OpenModuleTable(AllocationWorkPath(place, shared.account), place.Password());
  if (!h) return false;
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
  bool ok = FindLineRow(h, shared.lineNo) || platform::TableAppendBlank(h);
  ok = ok && platform::TableSetFields(h, described);
  fieldNames.clear();
  values.clear();
  for (int f = 1; ok && f <= platform::TableFieldCount(h); ++f) {
    fieldNames.push_back(platform::TableFieldName(h, f));
    values.push_back(platform::TableReadNumber(h, f));
  }
  return platform::TableClose(h) && ok;
}

bool SaveAllocationRow(const core::UnitBooks& place, const AllocationShared& shared,
                       const std::vector<core::Money>& columns) {
  platform::TableHandle h = core::OpenModuleTable(AllocationWorkPath(place, shared.account), place.Password());
  if (!h) return false;
  bool ok = FindLineRow(h, shared.lineNo) &&
            static_cast<int>(columns.size()) == platform::TableFieldCount(h) - kAllocationRowFixedFields;
  std::vector<std::pair<std::string, platform::FieldValue>> amounts;
  for (std::size_t i = 0; ok && i < columns.size(); ++i)
    amounts.emplace_back(platform::TableFieldName(h, kAllocationRowFixedFields + 1 + static_cast<int>(i)),
                         platform::Value(columns[i].ToDouble()));
  ok = ok && platform::TableSetFields(h, amounts);
  return platform::TableClose(h) && ok;
}

bool ClearLineApportioning(const core::UnitBooks& place, const std::string& account, int lineNo) {
  if (!IsFileSafeAccount(account)) return true;
  const std::string work = AllocationWorkPath(place, account);
  if (!platform::FileExists(work)) return true;
  platform::TableHandle h = core::OpenModuleTable(work, place.Password());
  if (!h) return false;
  const bool ok = platform::TableDeleteWhere(h, [lineNo](const platform::Record& r) { return SameNumber(r.Num("行次"), lineNo); }) &&
                  platform::TablePurge(h);
  return platform::TableClose(h) && ok;
}

}  // namespace vouchers
