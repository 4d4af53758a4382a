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
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return quoted + "\"";
}

}  // namespace

std::vector<int> ShownColumns(const ReportModel& model, const ReportViewOptions& options) {
  std::vector<int> shown;
  for (std::size_t i = 0; i < model.detail.columns.size(); ++i) {
    const Column& c = model.detail.columns[i];
    if (c.visible && !IsHidden(options, c.name)) shown.push_back(static_cast<int>(i));
  }
  return shown;
}

void ApplyRowOptions(const ReportModel& model, const ReportViewOptions& options,
                     std::vector<std::vector<std::string>>& records) {
  const auto cell = [](const std::vector<std::string>& record, int field) -> const std::string& {
    static const std::string empty;
    return field >= 0 && field < static_cast<int>(record.size()) ? record[field] : empty;
  };
  if (!options.search.empty()) {
    const QString wanted = QString::fromStdString(options.search);
    std::vector<int> fields;
    for (int c : ShownColumns(model, options)) fields.push_back(FieldIndex(model, model.detail.columns[c].dataField));
    std::erase_if(records, [&](const std::vector<std::string>& record) {
      return std::none_of(fields.begin(), fields.end(), [&](int f) {
        return QString::fromStdString(cell(record, f)).contains(wanted, Qt::CaseInsensitive);
      });
    });
  }
  const Column* column = options.sortColumn.empty() ? nullptr : FindColumn(model.detail, options.sortColumn);
  if (!column) return;
  const int field = FieldIndex(model, column->dataField);
  if (field < 0) return;
  QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
  collator.setNumericMode(true);
  std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
    const std::string& x = cell(options.descending ? b : a, field);
    const std::string& y = cell(options.descending ? a : b, field);
    double nx = 0, ny = 0;
    if (AsNumber(x, &nx) && AsNumber(y, &ny)) return nx < ny;
    return collator.compare(QString::fromStdString(x), QString::fromStdString(y)) < 0;
  });
}

std::string ReportCsv(const Report& report) {
  const ReportModel& model = report.Model();
  const std::vector<int> shown = ShownColumns(model, report.ViewOptions());
  std::string csv = "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < shown.size(); ++i) csv += (i ? "," : "") + CsvCell(model.detail.columns[shown[i]].title);
  csv += "\r\n";
  for (const std::vector<std::string>& record : report.Records()) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const int field = FieldIndex(model, model.detail.columns[shown[i]].dataField);
      csv += (i ? "," : "") + CsvCell(field >= 0 && field < static_cast<int>(record.size()) ? record[field] : "");
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace platform::report
