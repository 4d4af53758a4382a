#include "datamgmt/template_staging.h"

#include <filesystem>
#include <vector>

#include "core/error_out.h"
#include "core/scoped_table.h"
#include "datamgmt/book_files.h"
#include "datamgmt/table_tree_check.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/table/table.h"
#include "platform/text/quoted_name.h"

namespace datamgmt {

namespace {

// A folder's own name ("ys" of "/…/ys/"), as messages start a path below it.
std::string FolderName(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return std::filesystem::path(folder).filename().string();
}

// ResealTablesBelow over `folder`, which lies at `place` below the data folder
// it is a copy of ("" for the whole) and is named `relative` in messages.
bool ResealBelow(const std::string& folder, const std::string& place, const std::string& relative,
                 const std::string& from, const std::string& to, std::string* error) {
  const auto fail = [&](const std::string& name, const std::string& why) {
    return core::Fail(error, platform::QuotedName(name) + why);
  };
  const auto below = [&](const std::string& name) { return place.empty() ? name : place + "/" + name; };
  std::vector<std::string> files, folders;
  if (!platform::ListFiles(folder, files) || !platform::ListFolders(folder, folders))
    return fail(relative, "中的文件无法列出");
  for (const std::string& file : files) {
    const std::string path = folder + "/" + file;
    if (!HoldsBookTable(path, below(file))) continue;
    core::ScopedTable table(platform::TableOpen(path, from));
    if (!table) return fail(relative + "/" + file, "不能读取：" + platform::TableLastReason());
    const bool sealed = platform::TableSetPassword(*table, to);
    if (!table.Close() || !sealed)
      return fail(relative + "/" + file, "不能换用本机的密码：" + platform::TableLastReason());
  }
  for (const std::string& sub : folders)
    if (!ResealBelow(folder + "/" + sub, below(sub), relative + "/" + sub, from, to, error)) return false;
  return true;
}

}  // namespace

bool ResealTablesBelow(const std::string& folder, const std::string& from, const std::string& to, std::string* error) {
  if (from == to) return true;
  return ResealBelow(folder, {}, FolderName(folder), from, to, error);
}

bool StageTemplateCopy(const std::string& templateFolder, const std::string& staging, const std::string& from,
                       const std::string& to, const std::function<void()>& onStep, std::string* error) {
  const std::string name = FolderName(templateFolder);
  if (std::string fault = UncopiedEntryBelow(templateFolder, name); !fault.empty())
    return core::Fail(error, "模板不能使用：" + fault);
  if (!platform::CopyFolderTree(templateFolder, staging, onStep))
    return core::Fail(error, "模板复制失败：" + platform::FsLastErrorInStaging(staging));
  // The copy is read, not the template: what is checked is what will be placed.
  if (std::string fault = TablesBelowFault(staging, {}, name, from); !fault.empty())
    return core::Fail(error, "模板不能使用：" + fault);
  // Named as the template's own files: the staging folder is the program's business.
  return from == to || ResealBelow(staging, {}, name, from, to, error);
}

}  // namespace datamgmt
