#include "datamgmt/staged_data_check.h"

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "core/unit_tables.h"
#include "datamgmt/table_tree_check.h"
#include "operators/operator_tables.h"
#include "operators/units.h"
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

// The marker every data folder holds beside its system tables ("cdk/cdk.edb"):
// an empty file, which the first run writes last, not a table. Taken by its
// name and size; anything else by that name is read as a table.
bool IsEmptyDataMarker(const std::string& path, const std::string& name, const std::string& systemFolder) {
  std::error_code ec;
  return name == systemFolder + "/" + operators::kDataStem + ".edb" && fs::file_size(path, ec) == 0 && !ec;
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
    const std::string operatorTable = system + "/" + operators::OperatorTableDef().file;
    if (KindAt(staged + "/" + operatorTable) != Kind::File) return "其中没有" + platform::QuotedName(operatorTable);
    const std::string unitTable = system + "/" + unitTableFile;
    if (KindAt(staged + "/" + unitTable) != Kind::File) return "其中没有" + platform::QuotedName(unitTable);
    // Every other table of the system folder (operators, their groups, ...)
    // reads whole; the unit table is read below, once, for its units.
    if (std::string fault = TablesBelowFault(staged + "/" + system, system, password,
                                             [&](const std::string& path, const std::string& name) {
                                               return name == unitTable || IsEmptyDataMarker(path, name, system);
                                             });
        !fault.empty())
      return fault;
    unitTablePath = staged + "/" + unitTable;
    unitTableName = platform::QuotedName(unitTable);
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
    if (KindAt(staged + "/" + unit) != Kind::Folder)
      return "其中没有核算单位" + code + "的数据" + platform::QuotedName(unit);
    const std::string vouchers = unit + "/" + core::VoucherTableDef().file;
    if (KindAt(staged + "/" + vouchers) != Kind::File) return "其中没有" + platform::QuotedName(vouchers);
  }
  // Every table of every module folder, the units' books among them, reads whole
  // (the system folder's were read above).
  for (const std::string& folder : layout.folders) {
    if (folder == layout.systemFolder) continue;
    if (const std::string fault = TablesBelowFault(staged + "/" + folder, folder, password); !fault.empty())
      return fault;
  }
  return {};
}

}  // namespace datamgmt
