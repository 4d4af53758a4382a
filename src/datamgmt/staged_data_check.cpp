#include "datamgmt/staged_data_check.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "core/scoped_table.h"
#include "core/unit_tables.h"
#include "operators/operator_tables.h"
#include "operators/units.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"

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

// Opens the table and reads every record to the last (each block is checked
// whole as it is read); empty, or why not.
std::string TableFault(const std::string& path, const std::string& password,
                       const std::function<void(const platform::Record&)>& visit = {}) {
  core::ScopedTable table(platform::TableOpen(path, password));
  if (!table) return platform::TableLastError();
  platform::TableForEachRecord(*table, [&](const platform::Record& r) {
    if (visit) visit(r);
  });
  // A block that could not be read leaves the table refusing every operation.
  if (platform::TableRecordCount(*table) > 0 && !platform::TableGoTo(*table, 1)) return platform::TableLastError();
  return {};
}

std::string Quoted(const std::string& name) { return "“" + name + "”"; }
std::string Unreadable(const std::string& name, const std::string& why) { return Quoted(name) + "不能读取：" + why; }

// Every table (".edb") of a unit folder and its sub-folders; `relative` names
// the folder in messages.
std::string FolderTablesFault(const std::string& folder, const std::string& relative, const std::string& password) {
  std::vector<std::string> files, folders;
  if (!platform::ListFiles(folder, files) || !platform::ListFolders(folder, folders))
    return Unreadable(relative, platform::FsLastError());
  for (const std::string& file : files) {
    if (!file.ends_with(".edb")) continue;
    if (const std::string why = TableFault(folder + "/" + file, password); !why.empty())
      return Unreadable(relative + "/" + file, why);
  }
  for (const std::string& sub : folders)
    if (const std::string why = FolderTablesFault(folder + "/" + sub, relative + "/" + sub, password); !why.empty())
      return why;
  return {};
}

}  // namespace

std::vector<std::string> LayoutTopNames(const RestoreLayout& layout) {
  std::vector<std::string> names = layout.folders;
  names.insert(names.end(), layout.files.begin(), layout.files.end());
  return names;
}

std::string StagedDataFault(const std::string& staged, const std::string& programFolder, const RestoreLayout& layout) {
  for (const std::string& folder : layout.folders) {
    const Kind kind = KindAt(staged + "/" + folder);
    if (kind == Kind::Missing) return "其中没有" + Quoted(folder);
    if (kind != Kind::Folder) return "其中的" + Quoted(folder) + "不是文件夹";
  }
  for (const std::string& file : layout.files) {
    const Kind kind = KindAt(staged + "/" + file);
    if (kind != Kind::Missing && kind != Kind::File) return "其中的" + Quoted(file) + "不是文件";
  }

  const std::string& password = layout.tablePassword;
  const std::string unitTableFile = operators::UnitTableDef().file;
  // Without a system folder of its own, the archive's units are the installation's.
  std::string unitTablePath = operators::UnitTablePath(programFolder);
  std::string unitTableName = "本机的" + Quoted(std::string(operators::kDataStem) + "/" + unitTableFile);
  if (!layout.systemFolder.empty()) {
    const std::string operatorTable = layout.systemFolder + "/" + operators::OperatorTableDef().file;
    if (KindAt(staged + "/" + operatorTable) != Kind::File) return "其中没有" + Quoted(operatorTable);
    if (const std::string why = TableFault(staged + "/" + operatorTable, password); !why.empty())
      return Unreadable(operatorTable, why);
    const std::string unitTable = layout.systemFolder + "/" + unitTableFile;
    if (KindAt(staged + "/" + unitTable) != Kind::File) return "其中没有" + Quoted(unitTable);
    unitTablePath = staged + "/" + unitTable;
    unitTableName = Quoted(unitTable);
  }

  // The units the data will be signed in with: each needs its folder and books.
  std::vector<std::string> units;
  bool plainCodes = true;
  const std::string why = TableFault(unitTablePath, password, [&](const platform::Record& r) {
    // A folder name is made of the code: only whole numbers of up to nine digits.
    const double code = r.Num("单位代码");
    if (r.FieldPosition("单位代码") == 0 || !(code >= 1 && code < 1e9) || code != std::floor(code))
      plainCodes = false;
    else
      units.push_back(operators::UnitCodeText(static_cast<std::int64_t>(code)));
  });
  if (!why.empty()) return unitTableName + "不能读取：" + why;
  if (!plainCodes) return unitTableName + "中有不正确的单位代码";
  if (units.empty()) return unitTableName + "中没有核算单位";
  for (const std::string& code : units) {
    const std::string unit = "hsk/" + code;
    if (KindAt(staged + "/" + unit) != Kind::Folder) return "其中没有核算单位" + code + "的数据" + Quoted(unit);
    const std::string vouchers = unit + "/" + core::VoucherTableDef().file;
    if (KindAt(staged + "/" + vouchers) != Kind::File) return "其中没有" + Quoted(vouchers);
    if (const std::string fault = FolderTablesFault(staged + "/" + unit, unit, password); !fault.empty()) return fault;
  }
  return {};
}

}  // namespace datamgmt
