#include "platform/fs/file_ops.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fs/file_io.h"

namespace platform {
namespace {

bool Fail(const std::string& what, const std::string& path, int error) {
  SetFsLastError(what + " " + path + ": " + std::strerror(error));
  return false;
}

OpenFileHooks& Hooks() {
  static OpenFileHooks hooks;
  return hooks;
}

bool RefuseLocked(const std::string& path) {
  SetFsLastError("file is in use by another program: " + path);
  return false;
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
  const OpenFileHooks& hooks = Hooks();
  OpenFileCopy source = hooks.beforeRead ? hooks.beforeRead(from) : OpenFileCopy::NotOpen;
  if (source == OpenFileCopy::Failed) return false;
  if (source == OpenFileCopy::NotOpen && IsLockedByAnotherProgram(from)) return RefuseLocked(from);
  std::string bytes;
  if (!ReadFileBytes(from, bytes)) return false;
  OpenFileCopy target = hooks.replaceOpen ? hooks.replaceOpen(to, bytes) : OpenFileCopy::NotOpen;
  if (target != OpenFileCopy::NotOpen) return target == OpenFileCopy::Done;
  if (IsLockedByAnotherProgram(to)) return RefuseLocked(to);
  return durability == CopyDurability::Scratch ? WriteScratchFile(to, bytes) : WriteFileBytes(to, bytes);
}

bool DeleteFileAt(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return Fail("cannot delete", path, errno);
  if (S_ISDIR(st.st_mode)) return Fail("cannot delete", path, EISDIR);
  if (::unlink(path.c_str()) != 0) return Fail("cannot delete", path, errno);
  return true;
}

bool RenameFileTo(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return Fail("cannot rename " + from + " to", to, errno);
  // File systems without RENAME_NOREPLACE: check, then rename.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return Fail("cannot rename " + from + " to", to, EEXIST);
  if (::rename(from.c_str(), to.c_str()) != 0) return Fail("cannot rename " + from + " to", to, errno);
  return true;
}

bool AppendFileBytes(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return Fail("cannot open", path, errno);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int saved = errno;
      ::close(fd);
      return Fail("cannot append to", path, saved);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) return Fail("cannot append to", path, errno);
  return true;
}

}  // namespace platform
