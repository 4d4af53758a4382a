#pragma once
// Saving the column structure of a multi-column account: its column rows in
// "dlkm.edb", its structure table and column table rebuilt with one double
// field per column (amounts kept by column name, new columns at 0), its
// allocation schemes dropped and its 属性 set to 3. All or nothing.
#include <string>
#include <vector>

#include "accounts/chart_store.h"
#include "core/account_list.h"

namespace accounts {

// The most columns a multi-column account may have: its ledger shows twelve.
inline constexpr int kMaxMultiColumns = core::kMultiColumnLimit;
inline constexpr const char* kTooManyColumns = "多栏结构最多12栏";

// Columns with an empty name are passed over; more than kMaxMultiColumns
// named columns are refused with kTooManyColumns. A column left out of the
// list is deleted as a detail account is (account_rows.h): refused while lines,
// its amounts in the column table or its balances name it, its balance rows
// going with it. On success the message is
// "<account>账户创建成功"; a failure says "<account>创建失败" and the reason in
// `detail`, and leaves every table as it was.
ChartOutcome SaveMultiColumnStructure(const core::UnitBooks& tables, const std::string& account,
                                      const std::vector<std::string>& columns, const std::string& direction,
                                      std::string* detail = nullptr);

}  // namespace accounts
