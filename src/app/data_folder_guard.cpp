#include "app/data_folder_guard.h"

#include <utility>

#include "platform/fs/write_guard.h"

namespace app {
namespace {

bool Below(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() && path.starts_with(folder) &&
                            (folder.ends_with('/') || path[folder.size()] == '/'));
}

}  // namespace

DataFolderGuard::DataFolderGuard(const platform::SingleInstanceLock& lock, std::string folder)
    : lock_(lock), folder_(std::move(folder)) {
  platform::SetWriteCheck([this](const std::string& path) -> std::string {
    return Below(path, folder_) && Moved() ? kDataFolderMovedMessage : std::string();
  });
}

DataFolderGuard::~DataFolderGuard() {
  // Saves refused meanwhile wait in memory: the tables closed at the program's
  // end must not write them into the folder at the old name either.
  if (!Moved()) {
    platform::SetWriteCheck({});
    return;
  }
  platform::SetWriteCheck([folder = folder_](const std::string& path) -> std::string {
    return Below(path, folder) ? kDataFolderMovedMessage : std::string();
  });
}

bool DataFolderGuard::Moved() const { return !lock_.PathNamesLockedFolder(); }

bool DataFolderGuard::MovedNews() {
  if (told_ || !Moved()) return false;
  told_ = true;
  return true;
}

}  // namespace app
