#pragma once
// The roster's queries: the staff records that match are copied into the query
// result table, which the roster then shows, with a line that says what was asked.
#include <string>
#include <vector>

#include "core/unit_books.h"
#include "platform/text/date_time.h"

namespace personnel::editing {

inline constexpr const char* kQueryResultFile = "lsk/lssj.edb";

struct QueryTables {
  core::UnitBooks books;
  std::string staffTable;
  std::string resultTable;  // replaced by every query
};

struct QueryResult {
  bool ok = false;
  std::string description;  // for the roster's label: "文化程度：本科"
  std::string message;      // why nothing was asked or found; empty when ok
  int icon = 0;
};

// The staff table's text fields and date-time fields, in field order: the
// columns a text and a date query offer.
struct QueryColumns {
  std::vector<std::string> text, dates;
};
QueryColumns ReadQueryColumns(const QueryTables& tables);

// Records whose text column holds exactly `value` (case and blanks count).
QueryResult QueryByText(const QueryTables& tables, const std::string& column, const std::string& value);
// Records whose date column lies from `first` to `last`, both days included.
QueryResult QueryByDate(const QueryTables& tables, const std::string& column, const platform::DateTime& first,
                        const platform::DateTime& last);
// Records of the department `path` and of the departments below it; a sibling
// whose name merely begins with the same text is not one of them.
QueryResult QueryByDepartment(const QueryTables& tables, const std::string& path);

}  // namespace personnel::editing
