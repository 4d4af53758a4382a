#pragma once
// Keeps a second copy of the program from starting on the same data folder.
// The lock is an exclusive advisory lock (flock) on the data folder itself:
// every copy working on that folder meets it, whoever runs it and whatever
// path it was reached by, nothing can delete it from under a running copy (a
// folder with the books in it is not removed, and a new folder by that name
// would not be the books), and the kernel releases it whenever the process
// ends, also by a crash or a kill. Anyone who may open the folder for reading
// may take the lock, so a data folder others can read can be held by them.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A stable file name for any key, "<prefix>-<16 hex digits><suffix>" (keys such
// as titles and paths hold Chinese and "/").
std::string StableFileName(std::string_view prefix, std::string_view key, std::string_view suffix);
// The user's own runtime folder ($XDG_RUNTIME_DIR, or a private folder of mode
// 0700); empty when there is none this user alone may use.
std::string UserRuntimeFolder();

// Who holds a lock that refused this process.
struct LockHolder {
  uid_t user = 0;
  std::string userName;   // the account's name, else the number
  bool mayWrite = false;  // whether that user may write the locked folder
};

class SingleInstanceLock {
 public:
  // `folder` is the data folder; without one there is nothing to lock.
  SingleInstanceLock(std::string_view title, std::string folder);
  ~SingleInstanceLock();  // releases the lock
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // True when this object holds the lock afterwards; false while any other
  // holder (another process of any user, or another object of this one) lives,
  // and when there is no folder to lock.
  bool TryAcquire();
  bool IsHeld() const { return fd_ >= 0; }
  void Release();

  // Whether the folder's path still names the folder that is locked: false
  // once it was renamed or moved away (the lock goes with it) and when nothing
  // is held. A folder put at the old name is other books, free to be locked.
  bool PathNamesLockedFolder() const;

  // The holder in the way after TryAcquire failed, when the system tells
  // (nothing when the lock is free, or its holder cannot be seen).
  std::optional<LockHolder> Holder() const;

  // A name keyed by the title in the data folder, for what lives beside the
  // lock (the front request's socket); empty without a folder.
  const std::string& LockPath() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
  int fd_ = -1;
};

}  // namespace platform
