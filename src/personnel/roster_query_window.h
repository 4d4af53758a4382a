#pragma once
// The window "查询" beside the roster: a text, date or department query whose
// matching staff the roster then shows, and "全部显示" back to every record.
#include <functional>
#include <string>

#include "personnel/roster_query.h"

namespace platform::forms {
class Form;
}

namespace personnel::editing {

inline constexpr const char* kQueryWindowName = "查询";

// What a query hands the roster: the mode (1 every record, 2 the query result)
// and the description for its label ("" with mode 1).
using ShowQueryResult = std::function<void(int mode, const std::string& description)>;

// Opens the window modeless inside `roster` (at its right edge; any place without one).
bool OpenRosterQueryWindow(const QueryTables& tables, const std::string& programFolder, platform::forms::Form* roster,
                           ShowQueryResult show);

}  // namespace personnel::editing
