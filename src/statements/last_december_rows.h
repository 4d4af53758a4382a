#pragma once
// Last year's closing balances, which the statements of a year take as its
// openings: the rows of December of the year before in "bb.edb" or "mxbb.edb".
#include <cstdint>
#include <string>

#include "core/table_walk.h"
#include "core/unit_books.h"

namespace statements {

// Calls `visit` with each unmarked row whose 年 is `year` - 1 and whose 月 is
// 12, in table order; a table not there yet has none. False, with the reason
// naming the file in *error, when the table cannot be opened or read whole:
// the rows visited before then are not last year's closing.
bool ForEachLastDecemberRow(const core::UnitBooks& books, const std::string& path, std::int64_t year,
                            const core::RecordVisit& visit, std::string* error);

}  // namespace statements
