/*
 * Keeps the unit's list of statements in a table file that is created on first need and afterwards
 * only read. EnsureStatementTable comes first, so that ReadStatementNames has a file to open; both
 * take the path from the one table definition and report a failure through the optional error
 * text.
 */
#include "statements/statement_table.h"

#include "core/table_walk.h"
#include "ledgers/posted_lines.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/table/table.h"

namespace statements {

namespace {

std::string TablePath(const core::UnitBooks& books) { return books.Path(StatementTableDef().file); }

// Returns false in every case, so a caller can report and leave in one statement. It asks for the
// last reason, so it must run before another table call can change that.
bool FailTable(std::string* error, const std::string& path) {
  if (error != nullptr) *error = platform::TableErrorText(platform::TableLastReason(), path);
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

core::BookFiles StatementBookFiles() { return {core::BookTable(core::kEachUnitFolder, StatementTableDef())}; }

const std::vector<std::string>& DefaultStatementNames() {
  static const std::vector<std::string> names{"资产负债表", "现金流量表", "利润表", "利润分配表"};
  return names;
}

bool EnsureStatementTable(const core::UnitBooks& books, std::string* error) {
  const std::string path = TablePath(books);
  if (platform::FileExists(path)) return true;
  if (!books.Create(path, StatementTableDef().fields)) return FailTable(error, path);
  core::ScopedTable table = books.Open(path);
  // Starts false when the table did not open, so the && below never dereferences an empty handle.
  bool written = static_cast<bool>(table);
  for (const std::string& name : DefaultStatementNames())
    written = written && platform::TableAppendRecord(*table, {platform::Value(name)});
  // Closes even after a failed append, and a failed close counts as a failure too.
  const bool closed = table && table.Close();
  if (written && closed) return true;
  // No half-filled list left behind: the next opening tries again.
  const bool failed = FailTable(error, path);
  // The reason is already in *error, so the deletion cannot replace it.
  platform::DeleteFileAt(path);
  return failed;
}

std::optional<std::vector<std::string>> ReadStatementNames(const core::UnitBooks& books, std::string* error) {
  const core::ScopedTable table = books.Open(TablePath(books));
  if (!table) {
    FailTable(error, TablePath(books));
    return std::nullopt;
  }
  std::vector<std::string> names;
  const core::Reading<std::size_t> walk =
      core::WalkTable(*table, [&](const platform::Record& r) { names.push_back(r.Text("名称")); });
  // A walk that fails part way discards the names gathered so far.
  if (!walk) {
    if (error != nullptr) *error = walk.Refusal();
    return std::nullopt;
  }
  return names;
}

// An embedded null character is refused because it would end the path early wherever it is passed
// on as a C string.
bool IsUsableStatementName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace statements
