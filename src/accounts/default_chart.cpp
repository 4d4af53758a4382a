/*
 * Fills a unit's general and detail account tables from the ini file's default chart. The ini text
 * is first read into plain structs, then turned into table rows, and both tables are emptied and
 * refilled in one transaction. Each failure leaves its text in the optional error string.
 */
#include "default_chart.h"

#include "accounts/account_tables.h"
#include "core/table_transaction.h"
#include "platform/fs/file_io.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "platform/text/number_text.h"
#include "platform/text/text_ops.h"

namespace accounts {

namespace {

// Keeps the first text only, so a later, more general failure does not replace the one that names
// the table. A caller that passes no string gets just the false result.
void Note(std::string* error, const std::string& text) {
  if (error != nullptr && error->empty()) *error = text;
}

// Opens the table, empties it and appends every row (inside the caller's
// transaction); the failure noted.
bool RefillTable(const core::UnitBooks& books, const std::string& path,
                 const std::vector<std::vector<platform::FieldValue>>& rows, std::string* error) {
  const core::ScopedTable table = books.Open(path);
  bool ok = table && platform::TableClear(*table);
  for (std::size_t i = 0; ok && i < rows.size(); ++i) ok = platform::TableAppendRecord(*table, rows[i]);
  if (!ok) Note(error, platform::TableErrorText(platform::TableLastReason(), path));
  return ok;
}

}  // namespace

DefaultChart ReadDefaultChart(const std::string& iniPath) {
  DefaultChart chart;
  for (const auto& row : platform::SplitText(platform::IniRead(iniPath, "配置", "一级"), "/")) {
    auto items = platform::SplitText(row, ",");
    // A row of five items is skipped whole; "a,b,c,d,5,2" becomes name a, direction b, shortcut c,
    // number 5 and kind 2.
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

bool WriteChartTables(const core::UnitBooks& books, const DefaultChart& chart, std::string* error) {
  using platform::NoValue;
  using platform::Value;
  // Values go by position, so their order must stay that of the table's fields.
  std::vector<std::vector<platform::FieldValue>> accountRows;
  for (const auto& a : chart.accounts)
    accountRows.push_back(
        {Value(a.name), Value(a.direction), Value(a.shortcut), NoValue(), Value(a.number), Value(a.kind)});
  std::vector<std::vector<platform::FieldValue>> detailRows;
  for (const auto& d : chart.details)
    detailRows.push_back({NoValue(), NoValue(), Value(d.account), Value(d.name), NoValue(), Value(d.direction)});

  const std::string detailPath = books.DetailAccounts();
  // Done before the transaction begins, so this creation is not among the changes it guards.
  if (!books.CreateIfMissing(detailPath, DetailAccountTableDef())) {
    Note(error, platform::TableErrorText(platform::TableLastReason(), detailPath));
    return false;
  }
  core::TableTransaction save;
  if (!save.Began()) {
    Note(error, save.Error());
    return false;
  }
  // When the second refill fails the general accounts are already replaced; the rollback brings
  // them back.
  if (!RefillTable(books, books.Accounts(), accountRows, error) || !RefillTable(books, detailPath, detailRows, error)) {
    save.Rollback();
    return false;
  }
  if (save.Commit()) return true;
  Note(error, save.Error());
  return false;
}

bool CreateDefaultAccountChart(const std::string& iniPath, const core::UnitBooks& books, std::string* error) {
  const std::string path = books.Accounts();
  // The general table has to be made here, since WriteChartTables creates just the detail table.
  if (!books.Create(path, AccountTableDef().fields)) {
    Note(error, platform::TableErrorText(platform::TableLastReason(), path));
    return false;
  }
  return WriteChartTables(books, ReadDefaultChart(iniPath), error);
}

}  // namespace accounts
