#pragma once
// The running copy reads and writes only the data folder it locked. Renamed or
// moved away while the program runs, that folder keeps the lock, and its
// old name may come to name another folder (a copy put there, which a second
// start may then take as books of their own): every read and write below the
// data folder's path (a table, a file, a backup, an export, a restore) is
// refused from then on, and the user is told once.
#include <string>

#include "platform/instance/single_instance.h"

namespace app {

// What a refused write and the one notice say.
inline constexpr const char* kDataFolderMovedMessage =
    "数据文件夹已被改名或移走，本程序不再读写其中的数据。请退出本程序后重新启动。";

// While the guard lives, reads and writes of tables and files below `folder`
// go ahead only while `lock` still holds the folder `folder` names; once they
// were refused, they stay refused after the guard goes (the program's end).
class DataFolderGuard {
 public:
  DataFolderGuard(const platform::SingleInstanceLock& lock, std::string folder);
  ~DataFolderGuard();
  DataFolderGuard(const DataFolderGuard&) = delete;
  DataFolderGuard& operator=(const DataFolderGuard&) = delete;

  // True once the folder's path no longer names the locked folder.
  bool Moved() const;
  // True the first time Moved() is seen, for the one notice.
  bool MovedNews();

 private:
  const platform::SingleInstanceLock& lock_;
  std::string folder_;
  bool told_ = false;
};

}  // namespace app
