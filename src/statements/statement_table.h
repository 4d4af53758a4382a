#pragma once
// The unit's list of statements "bbzt.edb": one row per statement, its name
// naming the layout file; created with the four standard statements when a
// unit has none yet.
#include <optional>
#include <string>
#include <vector>

#include "core/book_registry.h"
#include "core/unit_books.h"
#include "platform/table/table_types.h"

namespace statements {

const platform::TableDef& StatementTableDef();  // "bbzt.edb": 名称, 数据, 计算
// The list as a file of each unit's books.
core::BookFiles StatementBookFiles();

// The statements a new unit lists, in this order.
const std::vector<std::string>& DefaultStatementNames();

// Creates "bbzt.edb" with the four standard statements when the unit has
// none; an existing table is never changed. False with the reason in *error.
bool EnsureStatementTable(const core::UnitBooks& books, std::string* error);

// The names in table order (none when the table cannot be read: *error says why).
std::optional<std::vector<std::string>> ReadStatementNames(const core::UnitBooks& books, std::string* error);

// A name that can name a layout file: not empty, no path separators, not a
// relative folder. The list comes from a table a user may have edited.
bool IsUsableStatementName(const std::string& name);

}  // namespace statements
