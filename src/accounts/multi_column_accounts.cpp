/*
 * Replaces the column layout of one multi-column account across its own two files and the shared
 * unit tables. Names and dropped columns are checked first, while nothing has been changed. The
 * new column table is then built in a staging file, the two current files are copied aside, and
 * both are replaced. The shared tables are changed last, inside one transaction. Two kinds of undo
 * work together: FileGuard puts the account's own files back, while the transaction covers the
 * shared rows, so a failed step or commit must reach the Restore calls.
 */
#include "accounts/multi_column_accounts.h"

#include <set>

#include "accounts/account_rows.h"
#include "accounts/account_tables.h"
#include "accounts/chart_names.h"
#include "accounts/detail_accounts.h"
#include "core/table_lookup.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/table/table_reshape.h"

namespace accounts {

using platform::NoValue;
using platform::Record;
using platform::Value;

namespace {

platform::Condition AccountIs(const std::string& account) {
  return [account](const Record& r) { return r.Text("总账科目") == account; };
}

// A file beside `path` for the save's own use.
std::string Beside(const std::string& path, const char* suffix) { return path + suffix; }

// Keeps a copy of a table file while the save runs and puts it back on failure.
class FileGuard {
 public:
  explicit FileGuard(std::string path) : path_(std::move(path)), copy_(Beside(path_, ".save")) {}
  bool Keep() {
    // Recorded before anything is replaced, because Restore and the destructor both depend on it.
    // A missing file needs no copy and counts as kept.
    existed_ = platform::FileExists(path_);
    return !existed_ || platform::TableBackupTo(path_, copy_);
  }
  // A file that was not there before the save is deleted, so a first save that fails leaves no new
  // table behind.
  void Restore() {
    if (existed_)
      platform::TableRestoreFrom(copy_, path_);
    else
      platform::DeleteFileAt(path_);
  }
  ~FileGuard() {
    if (existed_) platform::DeleteFileAt(copy_);
  }

 private:
  std::string path_;
  std::string copy_;
  bool existed_ = false;
};

}  // namespace

ChartOutcome SaveMultiColumnStructure(const core::UnitBooks& tables, const std::string& account,
                                      const std::vector<std::string>& columns, const std::string& direction,
                                      std::string* detail) {
  // The outcome always carries the same general message; the specific reason reaches the caller
  // only through `detail`, which may be null.
  const auto fail = [&](std::string reason) {
    if (detail) *detail = std::move(reason);
    return ChartOutcome::Refused(account + "创建失败");
  };
  if (std::string problem = CheckAccountName(account); !problem.empty()) return fail(problem);
  std::vector<platform::FieldDef> fields = MultiColumnLedgerFixedFields();
  std::vector<std::string> names;
  std::set<std::string> seen;
  // `names` and `fields` grow together in list order, after the fixed fields. For example, "A",
  // "", "B" gives two columns, while "A", "", "A" is refused at the second "A". The limit below
  // therefore counts named columns only.
  for (const std::string& column : columns) {
    if (column.empty()) continue;
    if (std::string problem = CheckColumnName(column); !problem.empty()) return fail(problem);
    if (!seen.insert(column).second) return fail("明细科目名称重复：" + column);
    names.push_back(column);
    fields.push_back({column, platform::FieldType::Double});
  }
  if (names.size() > static_cast<std::size_t>(kMaxMultiColumns)) return fail(kTooManyColumns);
  // A column the list no longer has is deleted: as a detail account, not while
  // lines or balances name it, and its balance rows go with it.
  std::vector<std::string> before, dropped;
  if (!ReadDetailNames(tables, tables.MultiColumnAccounts(), account, before)) return fail(platform::TableLastError());
  for (const std::string& column : before) {
    if (seen.count(column) != 0) continue;
    const core::Reading<KeptBy> kept = WhatKeeps(tables, {account, column});
    if (!kept) return fail(kept.Refusal());
    if (*kept != KeptBy::Nothing) return fail("明细科目“" + column + "”：" + DeletionRefusal(*kept, {account, column}));
    dropped.push_back(column);
  }

  // The new column table is built beside the old one first: the old rows with
  // their amounts matched by column name.
  const std::string structurePath = tables.AllocationStructure(account);
  const std::string columnPath = tables.AllocationLedger(account);
  const std::string staging = Beside(columnPath, ".new");
  // Declared before the staging file is made, so every return from here on deletes it, including
  // one after a half-finished copy.
  struct StagingRemover {
    std::string path;
    ~StagingRemover() { platform::DeleteFileAt(path); }
  } stagingRemover{staging};
  if (platform::FileExists(columnPath)) {
    // Copied in parts: a long column ledger is not held whole.
    core::ScopedTable source = tables.Open(columnPath);
    if (!source || !platform::TableCopyRecordsAs(*source, staging, fields)) return fail(platform::TableLastError());
  } else if (!tables.Create(staging, fields)) {
    return fail(platform::TableLastError());
  }

  FileGuard structureGuard(structurePath);
  FileGuard columnGuard(columnPath);
  if (!structureGuard.Keep() || !columnGuard.Keep()) return fail(platform::TableLastError());
  // The structure table is created with the fields and no rows; the column table receives the
  // staged rows.
  bool replaced = tables.Create(structurePath, fields);
  if (replaced) {
    core::ScopedTable built = tables.Open(staging);
    replaced = built && platform::TableCopyRecords(*built, columnPath);
  }
  core::TableTransaction save;
  // Each table is closed when its scope ends, the chart's at the lambda's return, so Commit runs
  // with none of them still open here. It is reached only if every step returned true.
  const bool saved = replaced && save.Began() && [&] {
    for (const std::string& column : dropped)
      if (!RemoveFromBooks(tables, {account, column})) return false;
    {
      core::ScopedTable rows = tables.Open(tables.MultiColumnAccounts());
      // The old rows go before the new ones are appended; otherwise saving the same columns twice
      // would list each of them twice.
      if (!rows || !platform::TableDeleteWhere(*rows, AccountIs(account)) || !platform::TablePurge(*rows)) return false;
      for (const std::string& name : names)
        if (!platform::TableAppendRecord(*rows, {NoValue(), NoValue(), Value(account), Value(name), Value(direction)}))
          return false;
    }
    if (platform::FileExists(tables.AllocationSchemes())) {
      core::ScopedTable schemes = tables.Open(tables.AllocationSchemes());
      if (!schemes || !platform::TableDeleteWhere(*schemes, AccountIs(account)) || !platform::TablePurge(*schemes))
        return false;
    }
    core::ScopedTable chart = tables.Open(tables.Accounts());
    if (!chart) return false;
    // An account absent from the chart (position 0) is no failure: its columns are saved and no 属性
    // is set. An unreadable chart does fail the save.
    const core::Reading<std::size_t> found = core::GoToFirstRecord(*chart, AccountIs(account));
    return found && (*found == 0 || platform::TableSetFields(*chart, {{"属性", Value(3)}}));
  }() && save.Commit();
  if (!saved) {
    // Read before the restores, whose own table operations could replace the last error.
    const std::string reason = platform::TableLastError();
    structureGuard.Restore();
    columnGuard.Restore();
    return fail(reason);
  }
  return ChartOutcome::Done(account + "账户创建成功");
}

}  // namespace accounts
