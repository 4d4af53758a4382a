/*
 * Keeps a designed statement as a layout file shared by the program's units plus a row in the
 * unit's own list table, and changes the two in an order that limits what a failure can leave
 * behind. Saving prepares the new file beside the old one, commits the table row in a transaction,
 * then swaps the file in, writing the old 数据 back if the swap fails. Deleting commits the row
 * removal before it considers the file. Loading reads only the layout file and falls back to an
 * empty grid. Failure texts come from last-error values, so they are built before any clean-up
 * call.
 */
#include "statements/designer_statement_store.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/data_folders.h"
#include "core/error_out.h"
#include "core/grid_record_list.h"
#include "core/table_transaction.h"
#include "core/table_walk.h"
#include "core/typed_reading.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/grid/grid_file.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "statements/statement_loading.h"
#include "statements/statement_table.h"

namespace statements {

namespace {

using core::Fail;

// Reads the table layer's last error at the moment of the call, so callers build the text before
// Rollback or any other table call can replace it. With no reason recorded, `what` stands alone
// without the colon.
std::string TableFailure(const std::string& what) {
  const std::string& reason = platform::TableLastError();
  return reason.empty() ? what : what + "：" + reason;
}

// The name is captured by value, so the condition does not depend on the caller's string. It
// matches exactly, and where rows share a name it picks all of them.
platform::Condition NamedCondition(const std::string& name) {
  return [name](const platform::Record& r) { return r.Text("名称") == name; };
}

// 数据 := `data` on the statement's rows, in one transaction; false with the reason.
bool WriteStatementData(const core::UnitBooks& books, const std::string& name, const std::string& data,
                        std::string* error) {
  // The transaction begins before the table is opened, and the inner block ends before Commit, so
  // the table handle is out of scope by then.
  core::TableTransaction save;
  if (!save.Began()) return Fail(error, save.Error());
  {
    const core::ScopedTable table = books.Open(books.Path(StatementTableDef().file));
    if (!table || !platform::TableSetFieldsWhere(*table, NamedCondition(name), {{"数据", platform::Value(data)}})) {
      const std::string reason = TableFailure("报表目录无法写入");
      save.Rollback();
      return Fail(error, reason);
    }
  }
  if (!save.Commit()) return Fail(error, TableFailure("报表目录无法写入：" + save.Error()));
  return true;
}

// Whether the open list names the statement: read up to its first row of that
// name, whose 数据 goes to `data` when given. Refused when the list cannot be
// read that far, which tells nothing of the rows after.
core::Reading<bool> FindStatementRow(platform::TableHandle list, const std::string& name, std::string* data) {
  bool found = false;
  // The callback's result steers the walk: true goes on to the next record, false stops at the
  // first match.
  const core::Reading<std::size_t> search = core::SearchTable(list, [&](const platform::Record& r) {
    if (r.Text("名称") != name) return true;
    found = true;
    if (data != nullptr) *data = r.Text("数据");
    return false;
  });
  // A refusal is passed on rather than turned into false, so that callers can tell "not listed"
  // from "not known".
  if (!search) return core::Reading<bool>::Refused(search.Refusal());
  return found;
}

// 数据 of the first row of that name ("" when there is none); false when the list cannot be read.
bool ReadStatementData(const core::UnitBooks& books, const std::string& name, std::string* data) {
  const core::ScopedTable table = books.Open(books.Path(StatementTableDef().file));
  if (!table) return false;
  data->clear();
  // The cast asks whether the list could be read, not whether the name was found: a readable list
  // without the name gives true and empty `data`.
  return static_cast<bool>(FindStatementRow(*table, name, data));
}

void EmptyGrid(platform::grid::GridControl& grid) {
  platform::GridClear(grid);
  platform::GridSetRowCount(grid, 2);
  platform::GridSetColumnCount(grid, 2);
  platform::GridSetCell(grid, 0, 1, "");
  platform::GridSetCell(grid, 1, 0, "");
  grid.model().clearCurrent();
}

}  // namespace

std::string DesignerGridFile(const std::string& programFolder, const std::string& name) {
  return programFolder + "/grf/" + name + ".egd";
}

bool SaveDesignedStatement(const platform::grid::GridControl& grid, const core::UnitBooks& books,
                           const std::string& name, std::string* error) {
  if (!IsUsableStatementName(name)) return Fail(error, "报表名称“" + name + "”不能用作文件名");
  const std::string path = DesignerGridFile(books.ProgramFolder(), name);
  if (!platform::IsDirectory(platform::FolderOfPath(path)))
    return Fail(error, "没有报表格式文件夹" + platform::QuotedPlace(platform::FolderOfPath(path)));
  // Taken before anything changes, because it is what goes back into the list if the file swap
  // fails. If it cannot be read, the save stops here with nothing touched.
  std::string oldData;
  if (!ReadStatementData(books, name, &oldData)) return Fail(error, TableFailure("报表目录无法读取"));

  // The new layout waits beside the old one until the list has taken the new 数据.
  const std::string text = platform::grid::GridFileText(grid.model());
  platform::PreparedReplacement layout;
  if (!platform::PrepareReplacement(
          path, [&](const platform::FilePieceWriter& put) { return put(text); }, layout))
    return Fail(error, "报表格式文件无法写入：" + platform::FsLastError());
  // The table goes second, while the layout is only prepared: a failure here just discards the
  // prepared file, and the old layout was never replaced.
  if (!WriteStatementData(books, name, core::GridToRecordList(grid, "&", "!"), error)) {
    platform::DiscardReplacement(layout);
    return false;
  }
  if (!platform::CommitReplacement(layout)) {
    // The reason is copied before the clean-up calls, which could set another file error.
    const std::string reason = "报表格式文件无法写入：" + platform::FsLastError();
    platform::DiscardReplacement(layout);
    WriteStatementData(books, name, oldData, nullptr);  // the list as it was
    return Fail(error, reason);
  }
  return true;
}

bool AnotherUnitListsStatement(const core::UnitBooks& books, const std::string& name) {
  const std::string units = core::DataSubfolder(books.ProgramFolder(), core::kUnitsFolder);
  std::vector<std::string> codes;
  if (!platform::IsDirectory(units)) return false;
  // When the folders cannot be listed, nothing is known of the other units, so the answer is the
  // one that keeps the layout file.
  if (!platform::ListFolders(units, codes)) return true;
  for (const std::string& code : codes) {
    const std::string folder = units + "/" + code;
    const std::string list = folder + "/" + StatementTableDef().file;
    std::error_code ignored;
    // The comparison is made on disk, so the unit's own folder is recognised even when its path is
    // spelled differently. The error_code form gives false instead of throwing, and a unit without
    // a list file is passed over.
    if (std::filesystem::equivalent(folder, books.Folder(), ignored) || !platform::FileExists(list)) continue;
    // A list that cannot be read may name it: its layout file is kept.
    const core::ScopedTable table = books.Open(list);
    if (!table) return true;
    const core::Reading<bool> listed = FindStatementRow(*table, name, nullptr);
    // The refusal is tested first, so the value is only read from a successful reading.
    if (!listed || *listed) return true;
  }
  return false;
}

bool DeleteDesignedStatement(const core::UnitBooks& books, const std::string& name, std::string* error) {
  core::TableTransaction removal;
  if (!removal.Began()) return Fail(error, removal.Error());
  {
    const core::ScopedTable table = books.Open(books.Path(StatementTableDef().file));
    // Removing and purging share one transaction, so a failed purge also brings the removed rows
    // back.
    if (!table || !platform::TableDeleteWhere(*table, NamedCondition(name)) || !platform::TablePurge(*table)) {
      const std::string reason = TableFailure("报表目录无法改动");
      removal.Rollback();
      return Fail(error, reason);
    }
  }
  // The layout file is considered only after this commit. If the commit fails, the rows stay and
  // still have their layout.
  if (!removal.Commit()) return Fail(error, TableFailure("报表目录无法改动：" + removal.Error()));
  // The layout file is shared by every unit that lists the name.
  if (IsUsableStatementName(name) && !AnotherUnitListsStatement(books, name))
    platform::DeleteFileAt(DesignerGridFile(books.ProgramFolder(), name));
  return true;
}

LayoutShown LoadDesignedStatement(platform::grid::GridControl& grid, const core::UnitBooks& books,
                                  const std::string& name, std::string* error) {
  // A name that cannot name a file gives an empty path and ends like a missing file: emptied grid,
  // no error text.
  const std::string path = IsUsableStatementName(name) ? StatementLayoutFile(books.ProgramFolder(), name) : "";
  if (path.empty() || !platform::FileExists(path)) {
    EmptyGrid(grid);
    return LayoutShown::Missing;
  }
  platform::GridClear(grid);
  if (!platform::GridLoadFile(grid, path)) {
    Fail(error, "报表格式文件无法读取：" + platform::GridFileError());
    // Emptied again after the failed load, so that nothing of a partly read layout stays on
    // screen. The reason was taken first.
    EmptyGrid(grid);
    return LayoutShown::Damaged;
  }
  return LayoutShown::Loaded;
}

}  // namespace statements
