#pragma once
// Allocation schemes of a unit's multi-column accounts, "fpfa.edb": per
// account and scheme name one ratio (percent) per column.
#include <string>
#include <utility>
#include <vector>

#include "accounts/account_tables.h"
#include "platform/table/table_types.h"
#include "vouchers/voucher_tables.h"

namespace vouchers {

// "fpfa.edb" is declared with the chart, which ships it in the template unit
// and renames accounts in it.
using accounts::AllocationSchemeTableDef;

// Column name and ratio, in the scheme's order.
using SchemeRows = std::vector<std::pair<std::string, double>>;

// The account's scheme names, each once, in table order. Those readers give
// none when the table cannot be read whole.
std::vector<std::string> SchemeNames(const core::UnitBooks& place, const std::string& account);
// The same names sorted as the table database sorts texts (by their GBK bytes), for the scheme editor.
std::vector<std::string> SchemeNamesByName(const core::UnitBooks& place, const std::string& account);
SchemeRows ReadScheme(const core::UnitBooks& place, const std::string& account, const std::string& name);
// The ratio of each column by the scheme (0 for a column it does not name).
std::vector<double> SchemeRatios(const core::UnitBooks& place, const std::string& account, const std::string& name,
                                 const std::vector<std::string>& columns);

// Saves (replaces) a scheme. Empty on success, otherwise the message:
// "请填写一个便于识别的方案名称", a name too long for 方案名称,
// "分配比例相加要等于100", or why the table could not be written.
std::string SaveScheme(const core::UnitBooks& place, const std::string& account, const std::string& name,
                       const SchemeRows& rows);

// The columns of a multi-column account: the fields of its structure table
// after the ten that describe a line. None when it has no structure.
std::vector<std::string> AccountColumns(const core::UnitBooks& place, const std::string& account);

}  // namespace vouchers
