#include "platform/instance/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QStandardPaths>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace platform {

std::string StableFileName(std::string_view prefix, std::string_view key, std::string_view suffix) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : key) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(prefix) + "-" + digits + std::string(suffix);
}

std::string UserRuntimeFolder() {
  // $XDG_RUNTIME_DIR, or a private folder that Qt creates with mode 0700.
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
}

SingleInstanceLock::SingleInstanceLock(std::string_view title, std::string folder) {
  if (folder.empty()) folder = UserRuntimeFolder();
  path_ = folder + "/" + StableFileName("tavrin-instance", title, ".lock");
}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

bool SingleInstanceLock::TryAcquire() {
  if (IsHeld()) return true;
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // In a folder where no file can be made the lock is the file that is there,
  // or else the folder itself: every copy finds the folder alike.
  if (fd < 0) fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) fd = ::open(path_.substr(0, path_.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void SingleInstanceLock::Release() {
  if (fd_ < 0) return;
  // The file stays: removing it could let a starting copy lock a file that is
  // being replaced. Closing drops the lock.
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
