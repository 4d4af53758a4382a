#include "platform/fs/file_ops.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/fs/file_io.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/journals.h"
#include "platform/fs/program_folder.h"
#include "platform/fs/write_guard.h"

namespace platform {
namespace {

bool Fail(std::string_view action, const std::string& path, int error) { return FailOnFile(action, path, error); }

// A rename names the file that stays where it was, and the name it was to take
// only when that name is taken (a working name means nothing to the user).
bool FailRename(const std::string& from, const std::string& to, int error) {
  if (error == EEXIST) {
    SetFsLastError("不能改名：" + QuotedPlace(to) + "已经存在", from);
    return false;
  }
  return Fail("不能改名", from, error);
}

OpenFileHooks& Hooks() {
  static OpenFileHooks hooks;
  return hooks;
}

bool RefuseLocked(const std::string& path) {
  SetFsLastError("正在被其他程序使用（请关闭其他程序后再试）", path);
  return false;
}

// Writes the bytes of `from` into `to` a piece at a time: a durable
// replacement, or a scratch file that is not flushed.
bool CopyFileBytes(const std::string& from, const std::string& to, CopyDurability durability) {
  const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail("不能打开", from, errno);
  int readError = 0;
  const FileProducer copy = [&](const FilePieceWriter& put) {
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        readError = errno;
        return false;
      }
      if (n == 0) return true;
      if (!put(std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
    }
  };
  const bool written =
      durability == CopyDurability::Scratch ? WriteScratchByPieces(to, copy) : WriteFileByPieces(to, copy);
  ::close(fd);
  if (readError != 0) return Fail("不能读取", from, readError);
  return written;
}

}  // namespace

void SetOpenFileHooks(OpenFileHooks hooks) { Hooks() = std::move(hooks); }

bool IsLockedByAnotherProgram(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

bool CopyFileTo(const std::string& from, const std::string& to) {
  return CopyFileTo(from, to, CopyDurability::Durable);
}

bool CopyFileTo(const std::string& from, const std::string& to, CopyDurability durability) {
  if (!ReadAllowed(from) || !WriteAllowed(to)) return false;
  const OpenFileHooks& hooks = Hooks();
  OpenFileCopy source = hooks.beforeRead ? hooks.beforeRead(from) : OpenFileCopy::NotOpen;
  if (source == OpenFileCopy::Failed) return false;
  if (source == OpenFileCopy::NotOpen && IsLockedByAnotherProgram(from)) return RefuseLocked(from);
  // A file whose save a crash interrupted is copied only once it is settled here.
  if (!SettleJournalOf(from)) return false;
  {
    // The source must be there and readable before an open target is touched.
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail("不能打开", from, errno);
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    ::close(fd);
    if (folder) return Fail("不能读取", from, EISDIR);
  }
  OpenFileCopy target = hooks.replaceOpen ? hooks.replaceOpen(to, from) : OpenFileCopy::NotOpen;
  if (target != OpenFileCopy::NotOpen) return target == OpenFileCopy::Done;
  if (IsLockedByAnotherProgram(to)) return RefuseLocked(to);
  return CopyFileBytes(from, to, durability);
}

bool DeleteFileAt(const std::string& path) {
  if (!WriteAllowed(path)) return false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return Fail("不能删除", path, errno);
  if (S_ISDIR(st.st_mode)) return Fail("不能删除", path, EISDIR);
  if (::unlink(path.c_str()) != 0) return Fail("不能删除", path, errno);
  // A journal of the removed file would be played into the next file of its name.
  SettleJournalOf(path);
  return true;
}

bool RenameFileTo(const std::string& from, const std::string& to) {
  if (!WriteAllowed(from) || !WriteAllowed(to)) return false;
  // A journal stays where it is: the file leaves it settled, and none waits for the new name.
  if (!SettleJournalOf(from) || !SettleJournalOf(to)) return false;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return FailRename(from, to, errno);
  // File systems without RENAME_NOREPLACE: check, then rename.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return FailRename(from, to, EEXIST);
  if (::rename(from.c_str(), to.c_str()) != 0) return FailRename(from, to, errno);
  return true;
}

bool AppendFileBytes(const std::string& path, std::string_view bytes) {
  if (!WriteAllowed(path)) return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return Fail("不能打开", path, errno);
  if (!WriteAll(fd, bytes)) {
    const int saved = errno;
    ::close(fd);
    return Fail("不能写入", path, saved);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) return Fail("不能写入", path, errno);
  return true;
}

}  // namespace platform
