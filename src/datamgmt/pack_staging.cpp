#include "datamgmt/pack_staging.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/error_out.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"

namespace datamgmt {

namespace {

using core::Fail;

constexpr const char* kStagingMark = ".tavrin-staging";
constexpr int kMostStagingFolders = 1000;

std::string StagingName(const std::string& stem, int n) {
  return "." + stem + kStagingMark + (n == 0 ? std::string() : std::to_string(n));
}

int OpenFolderNoLink(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder open at `fd` is still the one at `path` (not removed or replaced
// by another meanwhile) and belongs to this user.
bool StillOursAt(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && S_ISDIR(named.st_mode) &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino && held.st_uid == ::geteuid();
}

// Takes the folder's lock without waiting. `busy` tells a holder in the way
// apart from a file system that takes no lock.
bool LockFolder(int fd, bool* busy) {
  *busy = false;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    *busy = errno == EWOULDBLOCK;
    return false;
  }
  return true;
}

}  // namespace

bool IsPackStagingName(const std::string& name) {
  const std::string mark = kStagingMark;
  if (name.size() < 2 || name[0] != '.') return false;
  const std::size_t at = name.find(mark);
  // A stem of at least one character without dots, then the mark, then digits.
  if (at == std::string::npos || at < 2 || name.find('.', 1) != at) return false;
  for (std::size_t i = at + mark.size(); i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

PackStaging::PackStaging(const std::string& parent, const std::string& stem, std::string* error) : parent_(parent) {
  // `parent` is a folder the user chose or one of the data folder: named as such.
  if (!platform::CreateFolder(parent)) {
    Fail(error, platform::FsErrorText(platform::FsLastReason(), platform::FsLastErrorFile(), parent));
    return;
  }
  for (int n = 0; n < kMostStagingFolders; ++n) {
    const std::string path = parent + "/" + StagingName(stem, n);
    if (::mkdir(path.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      platform::FailOnFile("不能建立", path, errno);
      Fail(error, platform::FsLastErrorInStaging(path, parent));
      return;
    }
    // Only a folder made here is used. Another start's clean-up may take it
    // before it is held: then the next name.
    const int fd = OpenFolderNoLink(path);
    if (fd < 0) continue;
    bool busy = false;
    if ((!LockFolder(fd, &busy) && busy) || !StillOursAt(fd, path)) {
      ::close(fd);
      continue;
    }
    ::fchmod(fd, 0700);  // whatever the umask: a copy of the books and the operators
    fd_ = fd;
    path_ = path;
    return;
  }
  Fail(error, platform::QuotedPlace(parent, parent) + "中无法建立临时文件夹");
}

PackStaging::~PackStaging() {
  if (path_.empty()) return;
  platform::RemoveFolderTree(path_, parent_);
  ::close(fd_);
}

void RemoveLeftPackStaging(const std::string& parent) {
  std::vector<std::string> names;
  if (!platform::ListFolders(parent, names)) return;
  for (const std::string& name : names) {
    if (!IsPackStagingName(name)) continue;
    const std::string path = parent + "/" + name;
    const int fd = OpenFolderNoLink(path);
    if (fd < 0) continue;
    // Free of its lock: the pack that made it has ended without removing it.
    bool busy = false;
    if (StillOursAt(fd, path) && LockFolder(fd, &busy)) platform::RemoveFolderTree(path, parent);
    ::close(fd);
  }
}

}  // namespace datamgmt
