#pragma once
// Keeps a second copy of the program from starting: a lock keyed by the program
// title, held by this process until it ends. The lock is an advisory file lock
// (flock) on a file in the folder the caller names (the program's data folder,
// which every copy working on it shares, whoever runs it) or in the user's own
// runtime folder, so the kernel releases it whenever the process ends, also by
// a crash or a kill.
#include <string>
#include <string_view>

namespace platform {

// A stable file name for any key, "<prefix>-<16 hex digits><suffix>" (keys such
// as titles and paths hold Chinese and "/").
std::string StableFileName(std::string_view prefix, std::string_view key, std::string_view suffix);
// The user's own runtime folder ($XDG_RUNTIME_DIR, or a private folder of mode
// 0700); empty when there is none this user alone may use.
std::string UserRuntimeFolder();

class SingleInstanceLock {
 public:
  // `folder` is where the lock file lives; empty means the user's runtime folder.
  explicit SingleInstanceLock(std::string_view title, std::string folder = {});
  ~SingleInstanceLock();  // releases the lock
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // True when this object holds the lock afterwards; false while any other
  // holder (another process of any user, or another object of this one) lives,
  // and when there is no folder to lock.
  bool TryAcquire();
  bool IsHeld() const { return fd_ >= 0; }
  void Release();

  // Empty when there is no folder for the lock.
  const std::string& LockPath() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;        // the lock file, or the folder when the file cannot be opened
  int folderFd_ = -1;  // the folder, shared by every holder of a lock file there
};

}  // namespace platform
