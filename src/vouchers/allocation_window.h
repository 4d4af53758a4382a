#pragma once
// The allocation window "多栏账簿费用分摊": the amount of one allocation line
// spread over the columns of its multi-column account, typed or by a scheme,
// saved into the voucher's work table; and the scheme editor "编辑分配方案"
// it opens.
#include "vouchers/allocation_request.h"

namespace vouchers {

inline constexpr const char* kAllocationWindowName = "多栏账簿费用分摊";
inline constexpr const char* kSchemeEditorName = "编辑分配方案";

// Control names the tests reach.
inline constexpr const char* kAllocationAmountBox = "编辑框1";
inline constexpr const char* kSchemeCombo = "组合框1";
inline constexpr const char* kAllocationGrid = "高级表格1";
inline constexpr const char* kSchemeGrid = "方案表";
inline constexpr const char* kSchemeNameBox = "方案名称框";
inline constexpr const char* kSchemeList = "列表框1";

// Opens the allocation window modally for the line handed over; the work
// table exists (PrepareAllocationWork).
void OpenAllocationWindow(const core::UnitBooks& place, const AllocationShared& shared);

// Opens the scheme editor of the account modally.
void OpenSchemeEditor(const core::UnitBooks& place, const std::string& account);

}  // namespace vouchers
