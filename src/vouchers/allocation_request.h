#pragma once
// The hand-off from the voucher window to the allocation window, and the
// steps around it: the refusals before the allocation window opens, the work
// table it works on, its row for the line, and clearing a line's apportioning.
#include <string>
#include <vector>

#include "core/money.h"
#include "vouchers/voucher_line.h"
#include "vouchers/voucher_tables.h"

namespace vouchers {

// What the allocation window is given about the line it apportions.
struct AllocationShared {
  std::string account;  // the line's 总账科目
  core::Money debit;
  core::Money credit;
  std::string direction;  // the line's 方向, the account's side ("真" debit)
  int year = 0;
  int month = 0;
  int day = 0;
  int number = 0;
  int lineNo = 0;  // 行次
  std::string narration;
};

// Why the allocation line `index` cannot be apportioned (empty when it can):
// "请填写分摊金额", "借贷方同时存在数据怎么分摊的了？", "系统自制凭证，不能修改",
// "尚未创建多栏科目". A line followed by a detail line is refused silently:
// `silent` is set and the text is empty.
std::string CheckAllocatable(const core::UnitBooks& place, const VoucherLines& lines, std::size_t index, bool& silent);

// Makes sure the work table of the account exists: a new one starts with the
// apportionings the voucher already has in the account's ledger.
bool PrepareAllocationWork(const core::UnitBooks& place, const AllocationShared& shared);

// The work table's row of the line, written from the hand-off (the column
// amounts kept); the values of the whole row in field order.
bool OpenAllocationRow(const core::UnitBooks& place, const AllocationShared& shared,
                       std::vector<std::string>& fieldNames, std::vector<double>& values);

// Writes the line's row back with the given column amounts (the fields after
// the ten that describe the line).
bool SaveAllocationRow(const core::UnitBooks& place, const AllocationShared& shared,
                       const std::vector<core::Money>& columns);

// Drops a line's prepared apportioning from the account's work table (a line
// that picks another account starts afresh).
bool ClearLineApportioning(const core::UnitBooks& place, const std::string& account, int lineNo);

// The number of fields before the columns of a multi-column row.
inline constexpr int kAllocationRowFixedFields = 10;

}  // namespace vouchers
