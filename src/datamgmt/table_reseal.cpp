#include "datamgmt/table_reseal.h"

#include <vector>

#include "core/scoped_table.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"

namespace datamgmt {

bool ResealTablesBelow(const std::string& folder, const std::string& from, const std::string& to, std::string* error) {
  if (from == to) return true;
  const auto fail = [&](const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
  };
  std::vector<std::string> files, folders;
  if (!platform::ListFiles(folder, files) || !platform::ListFolders(folder, folders))
    return fail(folder + "：" + platform::FsLastError());
  for (const std::string& file : files) {
    if (!file.ends_with(".edb")) continue;
    const std::string path = folder + "/" + file;
    core::ScopedTable table(platform::TableOpen(path, from));
    if (!table) return fail(path + "：" + platform::TableLastError());
    const bool sealed = platform::TableSetPassword(*table, to);
    if (!table.Close() || !sealed) return fail(path + "：" + platform::TableLastError());
  }
  for (const std::string& sub : folders)
    if (!ResealTablesBelow(folder + "/" + sub, from, to, error)) return false;
  return true;
}

}  // namespace datamgmt
