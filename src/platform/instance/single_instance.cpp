#include "platform/instance/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

// Everyone may open the lock file for reading, which is all a lock needs, so
// another user working on the same folder meets it; only its maker writes it,
// and nothing ever reads what it holds.
constexpr mode_t kLockFileMode = 0644;
// Never a link's target, never waiting on a fifo planted at the lock's name.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

int OpenLockFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, kLockFileMode);
  if (fd >= 0) {
    ::fchmod(fd, kLockFileMode);  // the umask may have taken the others' read
    return fd;
  }
  fd = ::open(path.c_str(), O_RDWR | kOpenFlags);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // A lock file of this user that others cannot read (made by an older copy, or
  // under a narrow umask) is opened to them. Only a file with this one name: a
  // second name may be a hard link to someone's private file.
  if (st.st_uid == ::geteuid() && st.st_nlink == 1 && (st.st_mode & 0444) != 0444)
    ::fchmod(fd, (st.st_mode & 07777) | 0444);
  return fd;
}

// False while another holder's lock is in the way, and on any other failure.
bool Lock(int fd, int how) {
  while (::flock(fd, how | LOCK_NB) != 0)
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

SingleInstanceLock::SingleInstanceLock(std::string_view title, std::string folder) {
  if (folder.empty()) folder = UserRuntimeFolder();
  if (!folder.empty()) path_ = folder + "/" + StableFileName("tavrin-instance", title, ".lock");
}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

bool SingleInstanceLock::TryAcquire() {
  if (IsHeld()) return true;
  if (path_.empty()) return false;
  int folder = ::open(path_.substr(0, path_.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int file = OpenLockFile(path_);
  if (file >= 0) {
    // Every holder of the file also shares the folder: a copy that can open no
    // file there (a user who may only read the folder before any copy made the
    // file, or a name taken by something that is no plain file) locks the
    // folder itself, and the two meet. A folder that takes no lock at all
    // leaves the file's lock alone.
    if (!Lock(file, LOCK_EX)) {
      CloseIfOpen(file);
      CloseIfOpen(folder);
      return false;
    }
    if (folder >= 0 && !Lock(folder, LOCK_SH)) {
      const bool folderHeld = errno == EWOULDBLOCK;
      CloseIfOpen(folder);
      if (folderHeld) {
        CloseIfOpen(file);
        return false;
      }
    }
    fd_ = file;
    folderFd_ = folder;
    return true;
  }
  if (folder < 0 || !Lock(folder, LOCK_EX)) {
    CloseIfOpen(folder);
    return false;
  }
  fd_ = folder;
  return true;
}

void SingleInstanceLock::Release() {
  // The file stays: removing it could let a starting copy lock a file that is
  // being replaced. Closing drops the lock.
  CloseIfOpen(fd_);
  CloseIfOpen(folderFd_);
}

}  // namespace platform
