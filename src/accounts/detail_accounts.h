#pragma once
// The detail accounts of a three-column account ("slkm.edb") and the columns
// of a multi-column account ("dlkm.edb"), as the chart window maintains them.
// Each operation gives the account's new 属性 in `kind` when it changed it.
#include <string>
#include <vector>

#include "accounts/chart_store.h"

namespace accounts {

// The accounts whose details stand for customers and suppliers: their own
// set-up adds them, the chart window may add but neither rename nor delete them.
bool IsPartnerAccount(const std::string& account);
inline constexpr const char* kPartnerAccountMessage =
    "往来单位名称不能在此添加，如果是客户，请从客户设置中添加，如果是供应商，请从供应设置中添加，系统会自动在此"
    "添加科目明细";

// The 明细科目 of the account's rows of a detail or column table, in record order.
bool ReadDetailNames(const core::UnitBooks& tables, const std::string& path, const std::string& account,
                     std::vector<std::string>& names);

// Adds a detail account; the account becomes three-column (kind 2).
ChartOutcome AddDetailAccount(const core::UnitBooks& tables, const std::string& account, const std::string& name,
                              const std::string& direction, int* kind);
// Renames a detail account in every table that names it (account_rows.h):
// the voucher lines, the balances, all or nothing.
ChartOutcome ModifyDetailAccount(const core::UnitBooks& tables, const std::string& account, const std::string& oldName,
                                 const std::string& newName, const std::string& direction);
// Deletes a detail account with its balance rows, refused while a voucher line
// uses it (kDetailInUseMessage) or a balance of it holds an amount
// (kBalanceLeftMessage); the last one makes the account plain (kind 1).
ChartOutcome DeleteDetailAccount(const core::UnitBooks& tables, const std::string& account, const std::string& name,
                                 int* kind);
// Appends a column to a multi-column account's column rows; a column beyond
// kMaxMultiColumns is refused.
ChartOutcome AddMultiColumnDetail(const core::UnitBooks& tables, const std::string& account, const std::string& name,
                                  const std::string& direction);

}  // namespace accounts
