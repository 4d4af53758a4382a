#include "default_chart.h"

#include "accounts/account_tables.h"
#include "platform/fs/file_io.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace accounts {

namespace {

void Note(std::string* error, const std::string& text) {
  if (error != nullptr && error->empty()) *error = text;
}

// Opens the table, empties it, appends every row, closes it; all failures noted.
bool RefillTable(const std::string& path, const std::string& password,
                 const std::vector<std::vector<platform::FieldValue>>& rows, std::string* error) {
  platform::TableHandle h = platform::TableOpen(path, password);
  if (h == 0) {
    Note(error, path + ": " + platform::TableLastError());
    return false;
  }
  bool ok = platform::TableClear(h);
  for (std::size_t i = 0; ok && i < rows.size(); ++i) ok = platform::TableAppendRecord(h, rows[i]);
  if (!ok) Note(error, path + ": " + platform::TableLastError());
  if (!platform::TableClose(h)) {
    Note(error, path + ": " + platform::TableLastError());
    ok = false;
  }
  return ok;
}

}  // namespace

DefaultChart ReadDefaultChart(const std::string& iniPath) {
  DefaultChart chart;
  for (const auto& row : platform::SplitText(platform::IniRead(iniPath, "配置", "一级"), "/")) {
    auto items = platform::SplitText(row, ",");
    if (items.size() < 6) continue;
    chart.accounts.push_back({items[0], items[1], items[2], items[4], static_cast<int>(platform::ToNumber(items[5]))});
  }
  for (const auto& row : platform::SplitText(platform::IniRead(iniPath, "配置", "明细"), "/")) {
    auto items = platform::SplitText(row, ",");
    if (items.size() < 3) continue;
    chart.details.push_back({items[0], items[1], items[2]});
  }
  return chart;
}

bool WriteChartTables(const std::string& folder, const std::string& password, const DefaultChart& chart,
                      std::string* error) {
  using platform::NoValue;
  using platform::Value;
  std::vector<std::vector<platform::FieldValue>> accountRows;
  for (const auto& a : chart.accounts)
    accountRows.push_back({Value(a.name), Value(a.direction), Value(a.shortcut), NoValue(), Value(a.number),
                           Value(a.kind)});
  std::vector<std::vector<platform::FieldValue>> detailRows;
  for (const auto& d : chart.details)
    detailRows.push_back({NoValue(), NoValue(), Value(d.account), Value(d.name), NoValue(), Value(d.direction)});

  const std::string detailPath = folder + "/" + DetailAccountTableDef().file;
  bool ok = RefillTable(folder + "/" + AccountTableDef().file, password, accountRows, error);
  if (!platform::FileExists(detailPath) && !platform::TableCreate(detailPath, DetailAccountTableDef().fields, password)) {
    Note(error, detailPath + ": " + platform::TableLastError());
    return false;
  }
  return RefillTable(detailPath, password, detailRows, error) && ok;
}

bool CreateDefaultAccountChart(const std::string& iniPath, const std::string& folder, const std::string& password,
                               std::string* error) {
  const std::string path = folder + "/" + AccountTableDef().file;
  if (!platform::TableCreate(path, AccountTableDef().fields, password)) {
    Note(error, path + ": " + platform::TableLastError());
    return false;
  }
  return WriteChartTables(folder, password, ReadDefaultChart(iniPath), error);
}

}  // namespace accounts
