#include "datamgmt/staged_data_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>

#include "core/book_registry.h"
#include "core/data_folders.h"
#include "core/unit_tables.h"
#include "datamgmt/book_files.h"
#include "datamgmt/data_folder_tables.h"
#include "datamgmt/table_tree_check.h"
#include "operators/operator_tables.h"
#include "operators/units.h"
#include "platform/table/record.h"
#include "platform/text/quoted_name.h"

namespace datamgmt {

namespace fs = std::filesystem;

namespace {

// The kind of what lies at `path`, not following a link (a link is neither).
enum class Kind { Missing, Folder, File, Other };
Kind KindAt(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (ec || status.type() == fs::file_type::not_found) return Kind::Missing;
  if (status.type() == fs::file_type::directory) return Kind::Folder;
  if (status.type() == fs::file_type::regular) return Kind::File;
  return Kind::Other;
}

// The refusal for the first of `tables` (paths below `staged`) that is not
// there as a file, else empty.
std::string FirstTableMissing(const std::string& staged, const std::vector<std::string>& tables) {
  for (const std::string& table : tables)
    if (KindAt(staged + "/" + table) != Kind::File) return "其中没有" + platform::QuotedName(table);
  return {};
}

// `names` each below `folder`: "cdk" and "pswd.edb" give "cdk/pswd.edb".
std::vector<std::string> Below(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(folder + "/" + name);
  return paths;
}

// The tables outside the units that every data folder holds in the folders the
// archive brings: a folder it does not bring stays the installation's own.
std::vector<std::string> FolderTablesOf(const RestoreLayout& layout) {
  std::vector<std::string> tables;
  for (const std::string& table : TablesEveryDataFolderHolds().folders) {
    const std::string top = table.substr(0, table.find('/'));
    if (top != layout.systemFolder &&
        std::find(layout.folders.begin(), layout.folders.end(), top) != layout.folders.end())
      tables.push_back(table);
  }
  return tables;
}

// A unit's folder below the data folder and the books every unit holds there.
std::string UnitFolder(const std::string& code) { return std::string(core::kUnitsFolder) + "/" + code; }
std::vector<std::string> UnitBooksOf(const std::string& code) {
  return Below(UnitFolder(code), TablesEveryDataFolderHolds().unitBooks);
}

// The names of the entries of `folder` of that type, in name order.
std::vector<std::string> EntriesOf(const std::string& folder, fs::file_type type) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->symlink_status(ec).type() == type) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The accounts of a unit's chart, or nothing when the chart cannot be read.
std::optional<std::set<std::string>> ChartAccounts(const std::string& chart, const std::string& password) {
  std::set<std::string> accounts;
  if (!TableFault(chart, password, [&](const platform::Record& r) { accounts.insert(r.Text("总账科目")); }).empty())
    return std::nullopt;
  return accounts;
}

// The account tables of a unit whose account its chart lacks.
void UndescribedAccountTables(const std::string& folder, const std::string& code, const std::string& password,
                              std::vector<UndescribedBook>& found) {
  const std::string unit = UnitFolder(code);
  std::optional<std::set<std::string>> chart;
  bool chartRead = false;
  for (const std::string& name : EntriesOf(folder + "/" + unit, fs::file_type::regular)) {
    const core::BookFile* file = core::FindBookFile(DataFolderBookFiles(), unit + "/" + name);
    if (!file || file->naming != core::BookNaming::AnyAccount) continue;
    if (!chartRead) {
      chart = ChartAccounts(folder + "/" + unit + "/" + core::AccountTableDef().file, password);
      chartRead = true;
    }
    if (!chart) return;
    const std::string account = name.substr(0, name.size() - file->name.size());
    if (!chart->count(account))
      found.push_back({unit + "/" + name, "所属的科目" + platform::QuotedName(account) + "不在该单位的科目表中"});
  }
}

}  // namespace

std::vector<UndescribedBook> BooksNotDescribed(const std::string& folder, const std::vector<std::string>& units,
                                               const std::string& password) {
  std::vector<UndescribedBook> found;
  const std::set<std::string> listed(units.begin(), units.end());
  for (const std::string& name : EntriesOf(folder + "/" + core::kUnitsFolder, fs::file_type::directory))
    if (core::IsUnitCodeName(name) && !listed.count(name))
      found.push_back({UnitFolder(name), "是核算单位" + name + "的账簿，但单位表中没有这个单位"});
  for (const std::string& code : units) UndescribedAccountTables(folder, code, password, found);
  // A year's table is named by the four digits of its year: a year the
  // program's dates hold never begins with 0 ("j").
  std::set<std::string> yearFolders;
  for (const core::BookFile& file : DataFolderBookFiles())
    if (file.naming == core::BookNaming::YearLetters) yearFolders.insert(file.folder);
  for (const std::string& yearFolder : yearFolders)
    for (const std::string& name : EntriesOf(folder + "/" + yearFolder, fs::file_type::regular)) {
      const core::BookFile* file = core::FindBookFile(DataFolderBookFiles(), yearFolder + "/" + name);
      if (file && file->naming == core::BookNaming::YearLetters && name.front() == 'j')
        found.push_back({yearFolder + "/" + name, "的名称不是哪一年的表"});
    }
  return found;
}

std::string UnitsListedIn(const std::string& path, const std::string& password, std::vector<std::string>* units) {
  std::vector<std::string> codes;
  bool plainCodes = true;
  const std::string why = TableFault(path, password, [&](const platform::Record& r) {
    // A folder name is made of the code: only whole numbers of up to nine digits.
    const double code = r.Num("单位代码");
    if (r.FieldPosition("单位代码") == 0 || !(code >= 1 && code < 1e9) || code != std::floor(code))
      plainCodes = false;
    else
      codes.push_back(operators::UnitCodeText(static_cast<std::int64_t>(code)));
  });
  if (!why.empty()) return "不能读取：" + why;
  if (!plainCodes) return "中有不正确的单位代码";
  if (codes.empty()) return "中没有核算单位";
  *units = std::move(codes);
  return {};
}

std::vector<std::string> TablesAskedFor(const RestoreLayout& layout, const std::vector<std::string>& units) {
  std::vector<std::string> tables;
  if (!layout.systemFolder.empty()) tables = Below(layout.systemFolder, TablesEveryDataFolderHolds().system);
  for (const std::string& code : units) {
    const std::vector<std::string> books = UnitBooksOf(code);
    tables.insert(tables.end(), books.begin(), books.end());
  }
  const std::vector<std::string> folderTables = FolderTablesOf(layout);
  tables.insert(tables.end(), folderTables.begin(), folderTables.end());
  return tables;
}

std::vector<std::string> LayoutTopNames(const RestoreLayout& layout) {
  std::vector<std::string> names = layout.folders;
  names.insert(names.end(), layout.files.begin(), layout.files.end());
  return names;
}

std::string StagedDataFault(const std::string& staged, const std::string& programFolder, const RestoreLayout& layout) {
  for (const std::string& folder : layout.folders) {
    const Kind kind = KindAt(staged + "/" + folder);
    if (kind == Kind::Missing) return "其中没有" + platform::QuotedName(folder);
    if (kind != Kind::Folder) return "其中的" + platform::QuotedName(folder) + "不是文件夹";
  }
  for (const std::string& file : layout.files) {
    const Kind kind = KindAt(staged + "/" + file);
    if (kind != Kind::Missing && kind != Kind::File) return "其中的" + platform::QuotedName(file) + "不是文件";
  }

  const std::string& password = layout.tablePassword;
  const std::string unitTableFile = operators::UnitTableDef().file;
  // Without a system folder of its own, the archive's units are the installation's.
  std::string unitTablePath = operators::UnitTablePath(programFolder);
  std::string unitTableName = "本机的" + platform::QuotedName(std::string(operators::kDataStem) + "/" + unitTableFile);
  if (!layout.systemFolder.empty()) {
    const std::string& system = layout.systemFolder;
    // The operators, the units, their groups: without one the data cannot be signed in to or managed.
    if (std::string missing = FirstTableMissing(staged, Below(system, TablesEveryDataFolderHolds().system));
        !missing.empty())
      return missing;
    const std::string unitTable = system + "/" + unitTableFile;
    // Every other table of the system folder (operators, their groups, ...)
    // reads whole; the unit table is read below, once, for its units.
    if (std::string fault =
            TablesBelowFault(staged + "/" + system, system, system, password,
                             [&](const std::string&, const std::string& name) { return name == unitTable; });
        !fault.empty())
      return fault;
    unitTablePath = staged + "/" + unitTable;
    unitTableName = platform::QuotedName(unitTable);
  }

  // The units the data will be signed in with: each needs its folder and books.
  std::vector<std::string> units;
  if (const std::string why = UnitsListedIn(unitTablePath, password, &units); !why.empty()) return unitTableName + why;
  for (const std::string& code : units) {
    const std::string unit = UnitFolder(code);
    if (KindAt(staged + "/" + unit) != Kind::Folder)
      return "其中没有核算单位" + code + "的数据" + platform::QuotedName(unit);
    if (std::string missing = FirstTableMissing(staged, UnitBooksOf(code)); !missing.empty()) return missing;
  }
  // Books the data's own tables do not describe would come in where nobody can reach them.
  if (const std::vector<UndescribedBook> undescribed = BooksNotDescribed(staged, units, password); !undescribed.empty())
    return "其中的" + platform::QuotedName(undescribed.front().place) + undescribed.front().why;
  // A table every data folder holds would otherwise be gone after the swap.
  if (std::string missing = FirstTableMissing(staged, FolderTablesOf(layout)); !missing.empty()) return missing;
  // Every table of every module folder, the units' books among them, reads whole
  // (the system folder's were read above).
  for (const std::string& folder : layout.folders) {
    if (folder == layout.systemFolder) continue;
    if (const std::string fault = TablesBelowFault(staged + "/" + folder, folder, folder, password); !fault.empty())
      return fault;
  }
  return {};
}

}  // namespace datamgmt
