#include "platform/instance/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/instance/lock_holder.h"

namespace platform {
namespace {

// False while another holder's lock is in the way, and on any other failure.
bool Lock(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return false;
  return true;
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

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
  // $XDG_RUNTIME_DIR, or a private folder that Qt creates with mode 0700;
  // Qt answers nothing when neither is fit.
  const std::string folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
  struct stat st {};
  if (folder.empty() || folder.front() != '/' || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
    return {};
  return folder;
}

SingleInstanceLock::SingleInstanceLock(std::string_view title, std::string folder) : folder_(std::move(folder)) {
  if (!folder_.empty()) path_ = folder_ + "/" + StableFileName("tavrin-instance", title, ".lock");
}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

bool SingleInstanceLock::TryAcquire() {
  if (IsHeld()) return true;
  if (folder_.empty()) return false;
  // Reading is all a lock needs: a copy of another user who may only read the
  // folder meets the lock too.
  int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 || !Lock(folder)) {
    CloseIfOpen(folder);
    return false;
  }
  fd_ = folder;
  return true;
}

std::optional<LockHolder> SingleInstanceLock::Holder() const {
  if (IsHeld() || folder_.empty()) return std::nullopt;
  return FindLockHolder(folder_);
}

bool SingleInstanceLock::PathNamesLockedFolder() const {
  struct stat held {};
  struct stat named {};
  return IsHeld() && ::fstat(fd_, &held) == 0 && ::stat(folder_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

void SingleInstanceLock::Release() {
  CloseIfOpen(fd_);  // closing drops the lock
}

}  // namespace platform
