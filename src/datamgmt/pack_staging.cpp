#include "datamgmt/pack_staging.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "core/error_out.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/text/text_ops.h"

namespace datamgmt {

namespace {

using core::Fail;

constexpr const char* kStagingMark = ".tavrin-staging";
constexpr const char* kPlacesNote = ".pack-places";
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

std::string PlacesNotePath(const std::string& programFolder) { return programFolder + "/" + kPlacesNote; }

// The noted places, one a line.
std::vector<std::string> NotedPlaces(const std::string& programFolder) {
  std::string text;
  if (!platform::ReadFileBytes(PlacesNotePath(programFolder), text)) return {};
  std::vector<std::string> places;
  for (const std::string& line : platform::SplitText(text, "\n"))
    if (!line.empty() && std::find(places.begin(), places.end(), line) == places.end()) places.push_back(line);
  return places;
}

bool WritePlaces(const std::string& programFolder, const std::vector<std::string>& places) {
  if (places.empty())
    return platform::DeleteFileAt(PlacesNotePath(programFolder)) ||
           !platform::FileExists(PlacesNotePath(programFolder));
  std::string text;
  for (const std::string& place : places) text += place + "\n";
  return platform::WriteFileBytes(PlacesNotePath(programFolder), text);
}

bool HoldsStaging(const std::string& parent) {
  std::vector<std::string> names;
  platform::ListFolders(parent, names);
  return std::any_of(names.begin(), names.end(), [](const std::string& name) { return IsPackStagingName(name); });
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

std::string PackStaging::RefusalOf(const std::string& parent, const std::string& stem) {
  // `parent` is a folder the user chose or one of the data folder: named as such.
  if (!platform::CreateFolder(parent))
    return platform::FsErrorText(platform::FsLastReason(), platform::FsLastErrorFile(), parent);
  // The effective (file system) identity decides, as it will for the mkdir below.
  if (::faccessat(AT_FDCWD, parent.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
  const std::string path = parent + "/" + StagingName(stem, 0);
  platform::FailOnFile("不能建立", path, errno);
  return platform::FsLastErrorInStaging(path, parent);
}

PackStaging::PackStaging(const std::string& parent, const std::string& stem, std::string* error) : parent_(parent) {
  if (std::string refusal = RefusalOf(parent, stem); !refusal.empty()) {
    Fail(error, refusal);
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

NotedPackPlace::NotedPackPlace(std::string programFolder, std::string parent, std::string* error)
    : programFolder_(std::move(programFolder)), parent_(std::move(parent)) {
  // A place that a line cannot hold could not be found again.
  if (parent_.empty() || parent_.find('\n') != std::string::npos) {
    Fail(error, "文件夹的名称中不能有换行");
    return;
  }
  std::vector<std::string> places = NotedPlaces(programFolder_);
  if (std::find(places.begin(), places.end(), parent_) == places.end()) places.push_back(parent_);
  noted_ = WritePlaces(programFolder_, places);
  if (!noted_) Fail(error, platform::FsLastError());
}

NotedPackPlace::~NotedPackPlace() {
  if (!noted_) return;
  std::vector<std::string> places = NotedPlaces(programFolder_);
  places.erase(std::remove(places.begin(), places.end(), parent_), places.end());
  WritePlaces(programFolder_, places);
}

void RemoveLeftPackStagingInNotedPlaces(const std::string& programFolder) {
  std::vector<std::string> kept;
  for (const std::string& place : NotedPlaces(programFolder)) {
    RemoveLeftPackStaging(place);
    // A folder that is gone holds nothing to remove; should it come back (a
    // drive plugged in again), the next pack into it removes what is left there.
    if (platform::IsDirectory(place) && HoldsStaging(place)) kept.push_back(place);
  }
  WritePlaces(programFolder, kept);
}

}  // namespace datamgmt
