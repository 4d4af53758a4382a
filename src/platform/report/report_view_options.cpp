/*
 * Applies a viewer's choices to a report's records and columns and writes out what is shown.
 * OrderedColumns settles the column order and ShownColumns filters it; the search and the three
 * writers go through ShownColumns, so they agree on which columns count. ApplyRowOptions changes
 * the records in place, while ShownTable takes the report's records as they stand and neither
 * filters nor sorts them. SortedByTitle and ColumnMoved return a changed copy of the options,
 * which has no effect until the caller uses it.
 */
#include "platform/report/report_view_options.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdlib>

#include "platform/report/report.h"

namespace platform::report {
namespace {

bool IsHidden(const ReportViewOptions& options, const std::string& column) {
  return std::find(options.hiddenColumns.begin(), options.hiddenColumns.end(), column) != options.hiddenColumns.end();
}

// The text as a number when the whole of it is one.
bool AsNumber(const std::string& text, double* value) {
  // strtod on an empty text stops where it starts, which is also the end, so without this test an
  // empty cell would read as 0.
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

const std::string& Cell(const std::vector<std::string>& record, int field) {
  // Static because the function returns a reference; a negative field or a record too short gives
  // this empty text instead of a read out of range.
  static const std::string empty;
  return field >= 0 && field < static_cast<int>(record.size()) ? record[field] : empty;
}

// Cells that both read as numbers compare as numbers, others as text.
void SortRecords(const ReportModel& model, const ReportViewOptions& options,
                 std::vector<std::vector<std::string>>& records) {
  // An unknown sort column, or one with no matching data field, leaves the order as fetched.
  const Column* column = options.sortColumn.empty() ? nullptr : FindColumn(model.detail, options.sortColumn);
  if (!column) return;
  const int field = FieldIndex(model, column->dataField);
  if (field < 0) return;
  QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
  // Digits inside text compare by value, so A2 comes before A10.
  collator.setNumericMode(true);
  std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
    // Descending swaps the operands instead of reversing the result, which keeps equal rows in
    // their order both ways. With a = 5 and b = 3, x is 3 and y is 5, so the 5 goes first.
    const std::string& x = Cell(options.descending ? b : a, field);
    const std::string& y = Cell(options.descending ? a : b, field);
    double nx = 0, ny = 0;
    if (AsNumber(x, &nx) && AsNumber(y, &ny)) return nx < ny;
    return collator.compare(QString::fromStdString(x), QString::fromStdString(y)) < 0;
  });
}

// The titles of the columns shown, then the records of the last generation
// cut to those columns, in the order shown.
std::vector<std::vector<std::string>> ShownTable(const Report& report) {
  const ReportModel& model = report.Model();
  const std::vector<int> shown = ShownColumns(model, report.ViewOptions());
  std::vector<std::vector<std::string>> table(1);
  std::vector<int> fields;
  for (int c : shown) {
    table[0].push_back(model.detail.columns[c].title);
    // A negative index stays in the list and gives empty cells, which keeps the other cells under
    // their titles.
    fields.push_back(FieldIndex(model, model.detail.columns[c].dataField));
  }
  for (const std::vector<std::string>& record : report.Records()) {
    std::vector<std::string>& line = table.emplace_back();
    for (int f : fields) line.push_back(Cell(record, f));
  }
  return table;
}

std::string CsvCell(const std::string& text) {
  // The cell say "hi" comes out as "say ""hi""". Going byte by byte holds for Chinese too, as no
  // byte of a multi-byte UTF-8 character equals one of these.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return quoted + "\"";
}

}  // namespace

// With columns A, B, C, D and the order C, A the result is 2, 0, 1, 3. The placed flags keep a
// name listed twice from showing its column twice.
std::vector<int> OrderedColumns(const ReportModel& model, const ReportViewOptions& options) {
  const std::vector<Column>& columns = model.detail.columns;
  std::vector<int> order;
  std::vector<bool> placed(columns.size(), false);
  for (const std::string& name : options.columnOrder)
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (!placed[i] && columns[i].name == name) {
        placed[i] = true;
        order.push_back(static_cast<int>(i));
        break;
      }
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (!placed[i]) order.push_back(static_cast<int>(i));
  return order;
}

std::vector<int> ShownColumns(const ReportModel& model, const ReportViewOptions& options) {
  std::vector<int> shown;
  for (int i : OrderedColumns(model, options)) {
    const Column& c = model.detail.columns[i];
    if (c.visible && !IsHidden(options, c.name)) shown.push_back(i);
  }
  return shown;
}

ReportViewOptions SortedByTitle(ReportViewOptions options, const std::string& column) {
  // Has to come before sortColumn is overwritten, or the first click on a new column would already
  // count as the second.
  options.descending = options.sortColumn == column && !options.descending;
  options.sortColumn = column;
  return options;
}

ReportViewOptions ColumnMoved(const ReportModel& model, ReportViewOptions options, const std::string& column,
                              const std::string& target) {
  std::vector<std::string> names;
  // Hidden columns are named too, so they keep a place in the order for when they are shown again.
  for (int i : OrderedColumns(model, options)) names.push_back(model.detail.columns[i].name);
  const auto from = std::find(names.begin(), names.end(), column);
  const auto to = std::find(names.begin(), names.end(), target);
  if (from == names.end() || to == names.end() || from == to) return options;
  // Taken out first, the column lands before the target when it came from the
  // right and after it when it came from the left: in the target's place.
  const std::ptrdiff_t place = to - names.begin();
  // With A, B, C, D, dropping A on C gives place 2 and B, C, A, D; dropping D on B gives place 1
  // and A, D, B, C. The place is kept as an index because the erase can invalidate the iterator to
  // the target.
  names.erase(from);
  names.insert(names.begin() + place, column);
  options.columnOrder = std::move(names);
  return options;
}

void ApplyRowOptions(const ReportModel& model, const ReportViewOptions& options,
                     std::vector<std::vector<std::string>>& records) {
  if (!options.search.empty()) {
    const QString wanted = QString::fromStdString(options.search);
    std::vector<int> fields;
    for (int c : ShownColumns(model, options)) fields.push_back(FieldIndex(model, model.detail.columns[c].dataField));
    std::erase_if(records, [&](const std::vector<std::string>& record) {
      return std::none_of(fields.begin(), fields.end(), [&](int f) {
        return QString::fromStdString(Cell(record, f)).contains(wanted, Qt::CaseInsensitive);
      });
    });
  }
  SortRecords(model, options, records);
  // Cut last, so the limit counts the rows that matched, in sorted order: of 100 records with 40
  // matches, a limit of 10 keeps the first 10 of the 40.
  if (options.rowLimit > 0 && records.size() > static_cast<std::size_t>(options.rowLimit))
    records.resize(static_cast<std::size_t>(options.rowLimit));
}

std::string ReportCsv(const Report& report) {
  std::string csv = "\xEF\xBB\xBF";
  for (const std::vector<std::string>& line : ShownTable(report)) {
    for (std::size_t i = 0; i < line.size(); ++i) csv += (i ? "," : "") + CsvCell(line[i]);
    csv += "\r\n";
  }
  return csv;
}

std::string ReportTabText(const Report& report) {
  std::string text = "\xEF\xBB\xBF";
  for (const std::vector<std::string>& line : ShownTable(report)) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      std::string cell = line[i];
      // Each character is replaced by one blank, so a CR LF inside a cell becomes two.
      std::replace_if(
          cell.begin(), cell.end(), [](char ch) { return ch == '\t' || ch == '\r' || ch == '\n'; }, ' ');
      text += (i ? "\t" : "") + cell;
    }
    text += "\r\n";
  }
  return text;
}

std::string ReportHtml(const Report& report) {
  const auto escaped = [](const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
  };
  const std::string title = escaped(report.Title());
  std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head>\n<body>\n";
  html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n";
  const std::vector<std::vector<std::string>> table = ShownTable(report);
  for (std::size_t r = 0; r < table.size(); ++r) {
    html += "<tr>";
    // Row 0 holds the column titles and gets header cells.
    for (const std::string& cell : table[r]) html += (r ? "<td>" : "<th>") + escaped(cell) + (r ? "</td>" : "</th>");
    html += "</tr>\n";
  }
  return html + "</table>\n</body></html>\n";
}

}  // namespace platform::report
