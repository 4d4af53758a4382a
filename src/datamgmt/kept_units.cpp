/*
 * Fills gaps in an unpacked backup that has no unit list, by copying in the present books of units
 * it lacks, and words the notice that names them.
 */
#include "datamgmt/kept_units.h"

#include <filesystem>

#include "accounts/account_tables.h"
#include "core/error_out.h"
#include "operators/operator_tables.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"

namespace datamgmt {

namespace fs = std::filesystem;

namespace {

// Looks at the entry itself without following links: a link in the archive counts as present, and
// a link in the data folder is not a directory to copy.
fs::file_type TypeAt(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type();
}

}  // namespace

bool KeepUnitsAddedSince(const std::string& staged, const std::string& programFolder, const RestoreLayout& layout,
                         std::vector<std::string>* kept, std::string* error) {
  if (!layout.systemFolder.empty()) return true;  // the archive brings its own unit list
  std::vector<std::string> units;
  if (!UnitsListedIn(operators::UnitTablePath(programFolder), layout.tablePassword, &units).empty()) return true;
  for (const std::string& code : units) {
    const std::string into = accounts::UnitFolderOf(staged, code);
    const std::string from = accounts::UnitFolderOf(programFolder, code);
    // With units 1001 and 1002 listed and only 1001 in the archive, 1001 is skipped, so its
    // restored books stay, and 1002 is copied if its folder exists.
    if (TypeAt(into) != fs::file_type::not_found || TypeAt(from) != fs::file_type::directory) continue;
    if (!platform::CopyFolderTree(from, into))
      return core::Fail(error, "核算单位" + code + "的账簿不能保留：" + platform::FsLastErrorInStaging(staged));
    // Noted only after its copy succeeded; on a failure `kept` still names the units copied
    // before.
    if (kept) kept->push_back(code);
  }
  return true;
}

std::string KeptUnitsNotice(const std::vector<std::string>& kept) {
  if (kept.empty()) return {};
  std::string codes;
  for (const std::string& code : kept) codes += (codes.empty() ? "" : "、") + code;
  const char* them = kept.size() == 1 ? "它" : "它们";
  return "核算单位" + codes + "在备份之后建立，备份中没有" + them + "的数据：" + them + "的账簿保持原样。";
}

}  // namespace datamgmt
