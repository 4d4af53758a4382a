#include "platform/table/table_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/fs/system_reason.h"
#include "platform/table/table_failure.h"

namespace platform::tabledata {

bool TableLock::Acquire(const std::string& path, std::string& error) {
  Release();
  // The file may be replaced between our open and our lock (a create or copy
  // put a new file in its place): then the lock is on a file that is no longer
  // the table, and we try again on the new one.
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      error = OnFile(errno == ENOENT ? std::string("数据表文件不存在") : "不能打开数据表文件：" + SystemReason(errno),
                     path);
      return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int saved = errno;
      ::close(fd);
      error = OnFile(
          saved == EWOULDBLOCK ? std::string("数据表正在被其他程序使用") : "不能锁定数据表文件：" + SystemReason(saved),
          path);
      return false;
    }
    struct stat locked {
    }, current{};
    if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &current) == 0 && locked.st_dev == current.st_dev &&
        locked.st_ino == current.st_ino) {
      fd_ = fd;
      return true;
    }
    ::close(fd);
  }
  error = OnFile("数据表文件正在被反复替换", path);
  return false;
}

void TableLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace platform::tabledata
