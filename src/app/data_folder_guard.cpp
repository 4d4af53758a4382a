#include "app/data_folder_guard.h"

#include <utility>

#include "platform/fs/write_guard.h"

namespace app {

DataFolderGuard::DataFolderGuard(const platform::SingleInstanceLock& lock, std::string folder)
    : lock_(lock), folder_(std::move(folder)) {
  platform::SetWriteCheck([this](const std::string& path) -> std::string {
    const bool below = path == folder_ || (path.size() > folder_.size() && path.starts_with(folder_) &&
                                           (folder_.ends_with('/') || path[folder_.size()] == '/'));
    return below && Moved() ? kDataFolderMovedMessage : std::string();
  });
}

DataFolderGuard::~DataFolderGuard() { platform::SetWriteCheck({}); }

bool DataFolderGuard::Moved() const { return !lock_.PathNamesLockedFolder(); }

bool DataFolderGuard::MovedNews() {
  if (told_ || !Moved()) return false;
  told_ = true;
  return true;
}

}  // namespace app
