#include "statements/statement_table.h"

#include "ledgers/posted_lines.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/table/table.h"

namespace statements {

namespace {

std::string TablePath(const StatementPlace& place) { return place.unitFolder + "/bbzt.edb"; }

bool Fail(std::string* error, const std::string& path) {
  if (error != nullptr) *error = path + ": " + platform::TableLastError();
  return false;
}

}  // namespace

const platform::TableDef& StatementTableDef() {
  static const platform::TableDef def{"bbzt.edb",
                                      {{"名称", platform::FieldType::Text, 30},
                                       {"数据", platform::FieldType::Memo, 0},
                                       {"计算", platform::FieldType::Memo, 0}}};
  return def;
}

const std::vector<std::string>& DefaultStatementNames() {
  static const std::vector<std::string> names{"资产负债表", "现金流量表", "利润表", "利润分配表"};
  return names;
}

bool EnsureStatementTable(const StatementPlace& place, std::string* error) {
  const std::string path = TablePath(place);
  if (platform::FileExists(path)) return true;
  if (!place.createTable || !place.createTable(path, StatementTableDef().fields)) return Fail(error, path);
  platform::TableHandle h = place.openTable(path);
  bool written = h != 0;
  for (const std::string& name : DefaultStatementNames())
    written = written && platform::TableAppendRecord(h, {platform::Value(name)});
  const bool closed = h != 0 && platform::TableClose(h);
  if (written && closed) return true;
  // No half-filled list left behind: the next opening tries again.
  const bool failed = Fail(error, path);
  platform::DeleteFileAt(path);
  return failed;
}

std::optional<std::vector<std::string>> ReadStatementNames(const StatementPlace& place, std::string* error) {
  platform::TableHandle h = place.openTable(TablePath(place));
  if (h == 0) {
    Fail(error, TablePath(place));
    return std::nullopt;
  }
  std::vector<std::string> names;
  platform::TableForEachRecord(h, [&](const platform::Record& r) { names.push_back(r.Text("名称")); });
  platform::TableClose(h);
  return names;
}

bool IsUsableStatementName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace statements
