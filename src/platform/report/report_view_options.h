#pragma once
// What a user of a viewer chooses over the report as generated: the rows
// sorted by one column, only the rows that hold a searched text, columns
// taken out of view; and the rows and columns shown written out as CSV.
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

  bool operator==(const ReportViewOptions&) const = default;
};

// Orders and filters the records by the options (columns by their data
// field). Cells that both read as numbers compare as numbers, others as text
// in the Chinese collation; equal rows keep their order.
void ApplyRowOptions(const ReportModel& model, const ReportViewOptions& options,
                     std::vector<std::vector<std::string>>& records);

// The detail columns shown: visible in the model and not hidden by the options.
std::vector<int> ShownColumns(const ReportModel& model, const ReportViewOptions& options);

// The shown columns' titles, then one line per record of the last
// generation, comma separated with quotes where a cell needs them, lines
// ended by CR LF, UTF-8 with a byte-order mark (so spreadsheets read the
// Chinese right).
std::string ReportCsv(const Report& report);

}  // namespace platform::report
