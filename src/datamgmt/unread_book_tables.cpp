#include "datamgmt/unread_book_tables.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "core/book_registry.h"
#include "datamgmt/book_files.h"
#include "datamgmt/table_tree_check.h"
#include "platform/text/quoted_name.h"

namespace datamgmt {

namespace {

// The folders of the data folder that hold files of the books ("cdk", "hsk",
// "gzk", ...), by name.
std::set<std::string> BookTopFolders() {
  std::set<std::string> folders;
  for (const core::BookFile& file : DataFolderBookFiles()) folders.insert(file.folder.substr(0, file.folder.find('/')));
  return folders;
}

}  // namespace

std::vector<UnreadBookFile> UnreadBookTables(const std::string& dataFolder, const std::string& password,
                                             const std::function<void()>& onTable) {
  std::vector<UnreadBookFile> unread;
  for (const std::string& folder : BookTopFolders()) {
    std::error_code ec;
    if (!std::filesystem::exists(dataFolder + "/" + folder, ec)) continue;  // a module never used
    // The walk hands every table of the books to this reader, which keeps
    // going past a table that fails: each one is named, not only the first.
    const std::string stopped = TablesBelowFault(
        dataFolder + "/" + folder, folder, folder, password, [&](const std::string& path, const std::string& name) {
          if (const std::string why = TableFault(path, password); !why.empty())
            unread.push_back({name, platform::QuotedName(name) + "不能读取：" + why});
          if (onTable) onTable();
          return true;
        });
    if (!stopped.empty()) unread.push_back({folder, stopped});
  }
  return unread;
}

}  // namespace datamgmt
