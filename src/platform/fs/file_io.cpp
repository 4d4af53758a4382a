#include "platform/fs/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace platform {
namespace {

thread_local std::string g_lastError;

bool Fail(const std::string& what, const std::string& path) {
  g_lastError = what + " " + path + ": " + std::strerror(errno);
  return false;
}

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

const std::string& FsLastError() { return g_lastError; }
void SetFsLastError(std::string text) { g_lastError = std::move(text); }

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail("cannot open", path);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return Fail("cannot read", path);
  }
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      bytes.clear();
      errno = saved;
      return Fail("cannot read", path);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  return WriteFileByPieces(path, [&](const FilePieceWriter& put) { return put(bytes); });
}

bool WriteFileByPieces(const std::string& path, const std::function<bool(const FilePieceWriter& put)>& produce) {
  std::string folder = FolderOf(path);
  std::random_device rd;
  std::string temp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(rd());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail("cannot create", temp);
  int writeError = 0;  // the producer may run code that changes errno after a failed write
  const FilePieceWriter put = [&](std::string_view piece) {
    if (writeError == 0 && !WriteAll(fd, piece)) writeError = errno != 0 ? errno : EIO;
    return writeError == 0;
  };
  bool produced = produce(put);
  if (produced && writeError == 0 && ::fsync(fd) != 0) writeError = errno;
  if (!produced || writeError != 0) {
    int saved = writeError != 0 ? writeError : EIO;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    return Fail("cannot write", temp);
  }
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return Fail("cannot write", temp);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return Fail("cannot replace", path);
  }
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
