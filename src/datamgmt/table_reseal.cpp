/*
 * Copies a template folder to a staging folder and gives the copied tables a new password. The
 * source is first searched for entries a copy would pass over, then the copy's tables are checked
 * under the old password, and only then resealed. The first failure ends the run and leaves the
 * staging folder as it stands.
 */
#include "datamgmt/table_reseal.h"

#include <filesystem>
#include <vector>

#include "core/error_out.h"
#include "core/scoped_table.h"
#include "datamgmt/table_tree_check.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"

namespace datamgmt {

// Works depth first, a folder's own tables before its sub-folders. A failure leaves the tables
// already done under `to` and the rest under `from`.
bool ResealTablesBelow(const std::string& folder, const std::string& from, const std::string& to, std::string* error) {
  if (from == to) return true;
  const auto fail = [&](const std::string& text) { return core::Fail(error, text); };
  std::vector<std::string> files, folders;
  if (!platform::ListFiles(folder, files) || !platform::ListFolders(folder, folders))
    return fail(folder + "：" + platform::FsLastError());
  for (const std::string& file : files) {
    if (!file.ends_with(".edb")) continue;
    const std::string path = folder + "/" + file;
    core::ScopedTable table(platform::TableOpen(path, from));
    if (!table) return fail(path + "：" + platform::TableLastError());
    const bool sealed = platform::TableSetPassword(*table, to);
    // Close stands first so that it runs even after a failed reseal; its own failure counts too.
    if (!table.Close() || !sealed) return fail(path + "：" + platform::TableLastError());
  }
  for (const std::string& sub : folders)
    if (!ResealTablesBelow(folder + "/" + sub, from, to, error)) return false;
  return true;
}

bool StageTemplateCopy(const std::string& templateFolder, const std::string& staging, const std::string& from,
                       const std::string& to, const std::function<void()>& onStep, std::string* error) {
  // "/x/ys/" must lose its last slash, or filename() would be empty instead of "ys".
  std::string name = templateFolder;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  name = std::filesystem::path(name).filename().string();
  // Asked of the template, since the copy would no longer show what was left out.
  if (std::string fault = UncopiedEntryBelow(templateFolder, name); !fault.empty())
    return core::Fail(error, "模板不能使用：" + fault);
  if (!platform::CopyFolderTree(templateFolder, staging, onStep))
    return core::Fail(error, "模板复制失败：" + platform::FsLastError());
  // The copy is read, not the template: what is checked is what will be placed.
  if (std::string fault = TablesBelowFault(staging, name, from); !fault.empty())
    return core::Fail(error, "模板不能使用：" + fault);
  // Comes last because the check above opens the tables with `from`.
  return ResealTablesBelow(staging, from, to, error);
}

}  // namespace datamgmt
