#pragma once
// Account and column names become file and field names (a multi-column
// account's tables are named by the account, its fields by the columns), so a
// name that cannot safely be one is refused before anything is written.
#include <string>
#include <vector>

namespace accounts {

// "" when the text can be an account name, else the message that refuses it.
// Names are measured against the chart's fields: 总账科目 for an account,
// 明细科目 for a detail or column name.
std::string CheckAccountName(const std::string& name);
// The same for a column of a multi-column account: also refused when it
// repeats one of the fixed fields of the account's tables.
std::string CheckColumnName(const std::string& name);

}  // namespace accounts
