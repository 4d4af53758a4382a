#pragma once
// Account and column names become file and field names (a multi-column
// account's tables are named by the account, its fields by the columns), so a
// name that cannot safely be one is refused before anything is written.
#include <string>
#include <vector>

namespace accounts {

// The most GBK bytes an account name may take (the width of 总账科目).
inline constexpr int kAccountNameWidth = 18;
// The most GBK bytes a detail or column name may take (the width of 明细科目).
inline constexpr int kDetailNameWidth = 40;

// "" when the text can be an account name, else the message that refuses it.
std::string CheckAccountName(const std::string& name);
// The same for a column of a multi-column account: also refused when it
// repeats one of the fixed fields of the account's tables.
std::string CheckColumnName(const std::string& name);

}  // namespace accounts
