#pragma once
// What a user of a viewer chooses over the report as generated: the rows
// sorted by one column, only the rows that hold a searched text, at most a
// number of rows, columns taken out of view or put in another order; and the
// rows and columns shown written out as CSV, tab-separated text or HTML.
// The report's own events stay unaware of them: every generation applies the
// options to the records fetched and the columns the events left visible.
#include <string>
#include <vector>

namespace platform::report {

class Report;
struct ReportModel;

struct ReportViewOptions {
  std::string sortColumn;  // a detail column's name; empty: the order fetched
  bool descending = false;
  std::string search;                      // rows holding it in a shown column; empty: every row
  std::vector<std::string> hiddenColumns;  // columns the user took out of view
  // Columns by name in the order shown; columns not named follow in the
  // report's own order, names of no column are ignored.
  std::vector<std::string> columnOrder;
  int rowLimit = 0;  // rows shown at most, the first after search and sort; 0: every row

  bool operator==(const ReportViewOptions&) const = default;
};

// Orders and filters the records by the options (columns by their data
// field). Cells that both read as numbers compare as numbers, others as text
// in the Chinese collation; equal rows keep their order.
void ApplyRowOptions(const ReportModel& model, const ReportViewOptions& options,
                     std::vector<std::vector<std::string>>& records);

// Every detail column (indexes into the model) in the order the options give.
std::vector<int> OrderedColumns(const ReportModel& model, const ReportViewOptions& options);

// The detail columns shown, in the order shown: visible in the model and not
// hidden by the options.
std::vector<int> ShownColumns(const ReportModel& model, const ReportViewOptions& options);

// A click on a column's title: sorts by it, ascending; a second click on the
// same column turns the direction.
ReportViewOptions SortedByTitle(ReportViewOptions options, const std::string& column);

// A column's title dropped on another's: the column takes that column's
// place and the columns between move up by one. Unknown names change nothing.
ReportViewOptions ColumnMoved(const ReportModel& model, ReportViewOptions options, const std::string& column,
                              const std::string& target);

// The shown columns' titles, then one line per record of the last
// generation, comma separated with quotes where a cell needs them, lines
// ended by CR LF, UTF-8 with a byte-order mark (so spreadsheets read the
// Chinese right).
std::string ReportCsv(const Report& report);

// The same rows and columns as text with tabs between the cells (tabs and
// line breaks inside a cell become blanks), lines ended by CR LF, UTF-8 with a
// byte-order mark; and as an HTML page (titled with the report's document
// name) holding one table.
std::string ReportTabText(const Report& report);
std::string ReportHtml(const Report& report);

}  // namespace platform::report
