#include "datamgmt/table_tree_check.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "datamgmt/book_files.h"
#include "platform/table/table.h"
#include "platform/text/quoted_name.h"

namespace datamgmt {

namespace fs = std::filesystem;

namespace {

// Checks one file of the walk (its path, its path below the data folder and
// its name in messages); empty when it passes.
using FileCheck =
    std::function<std::string(const std::string& path, const std::string& place, const std::string& name)>;

// `below` joined to `name` with "/" unless it is the data folder itself ("").
std::string Joined(const std::string& below, const std::string& name) {
  return below.empty() ? name : below + "/" + name;
}

// Every entry below `folder` (at `place` below the data folder, `relative` in
// messages) in name order, sub-folders after the files of their folder; the
// first fault ends the walk.
std::string WalkFault(const std::string& folder, const std::string& place, const std::string& relative,
                      const FileCheck& check) {
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    entries.push_back(*it);
  if (ec) return platform::QuotedName(relative) + "不能读取：其中的文件无法列出";
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  std::vector<std::string> folders;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    const std::string shown = relative + "/" + name;
    const fs::file_type own = entry.symlink_status(ec).type();
    if (own == fs::file_type::directory) {
      folders.push_back(name);
      continue;
    }
    const fs::file_type target = own == fs::file_type::symlink ? entry.status(ec).type() : own;
    if (own == fs::file_type::symlink && target == fs::file_type::not_found)
      return platform::QuotedName(shown) + "是无效的链接（它指向的文件不存在）";
    if (own == fs::file_type::symlink && target == fs::file_type::directory)
      return platform::QuotedName(shown) + "是指向文件夹的链接";
    if (target != fs::file_type::regular) return platform::QuotedName(shown) + "不是文件或文件夹";
    if (check)
      if (std::string why = check(entry.path().string(), Joined(place, name), shown); !why.empty()) return why;
  }
  for (const std::string& name : folders)
    if (std::string why = WalkFault(folder + "/" + name, Joined(place, name), relative + "/" + name, check);
        !why.empty())
      return why;
  return {};
}

}  // namespace

std::string TableFault(const std::string& path, const std::string& password,
                       const std::function<void(const platform::Record&)>& visit) {
  core::ScopedTable table(platform::TableOpen(path, password));
  // The reason alone: the caller names the file as the user knows it (within the archive, the template).
  if (!table) return platform::TableLastReason();
  if (!visit) return platform::TableReadsWhole(*table) ? std::string() : platform::TableLastReason();
  const core::Reading<std::size_t> walk = core::WalkTable(*table, visit);
  return walk ? std::string() : platform::TableLastReason();
}

std::string TablesBelowFault(const std::string& folder, const std::string& place, const std::string& relative,
                             const std::string& password, const TableFilter& readElsewhere) {
  return WalkFault(folder, place, relative,
                   [&](const std::string& path, const std::string& inData, const std::string& name) {
                     if (!HoldsBookTable(path, inData) || (readElsewhere && readElsewhere(path, name)))
                       return std::string();
                     const std::string why = TableFault(path, password);
                     return why.empty() ? why : platform::QuotedName(name) + "不能读取：" + why;
                   });
}

std::string UncopiedEntryBelow(const std::string& folder, const std::string& relative) {
  return WalkFault(folder, relative, relative, {});
}

}  // namespace datamgmt
