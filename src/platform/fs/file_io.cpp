/*
 * Reads whole files into memory and writes them either by atomic replacement or in place. A
 * replacement runs in two halves joined by a PreparedReplacement: the first resolves a link, fills
 * a temporary file and syncs it, the second settles the target's journal and renames. The one-shot
 * writers wrap their bytes in a producer, so they share the piecewise code. Reported reasons come
 * from errno, so failure paths save it or report before clean-up calls can change it. The step
 * hook is one process-wide function.
 */
#include "platform/fs/file_io.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <random>
#include <utility>

#include "platform/fs/journals.h"
#include "platform/fs/killed_writes.h"
#include "platform/fs/write_guard.h"

namespace platform {
namespace {

bool Fail(std::string_view action, const std::string& path) { return FailOnFile(action, path, errno); }

std::function<void(int)>& AtomicWriteSteps() {
  static std::function<void(int)> hook;
  return hook;
}

void ReachedAtomicWriteStep(int step) {
  if (AtomicWriteSteps()) AtomicWriteSteps()(step);
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The file an atomic write of `path` replaces: a symbolic link's target, so that
// the rename does not turn the link into a plain file.
bool ReplacedFile(const std::string& path, std::string& target) {
  struct stat st {};
  // A path that does not exist yet also lands here and stands for itself, so a first write can
  // create it.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
    target = path;
    return true;
  }
  // With a null buffer realpath allocates the result, which must be released with free. A link
  // whose target is missing fails here instead of being replaced.
  std::unique_ptr<char, decltype(&::free)> resolved(::realpath(path.c_str(), nullptr), &::free);
  if (!resolved) return Fail("是链接，它指向的文件不能打开", path);
  target = resolved.get();
  return true;
}

}  // namespace

// One write may take only part of the bytes: if 6 of 10 are taken, p moves on by 6 and the loop
// goes round for the remaining 4. Empty input succeeds without a write call.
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

// Cuts at the last slash: "/a/b" gives "/a", "/b" gives "/" rather than an empty string, and "b"
// gives ".".
std::string FolderOfPath(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Best effort: a folder that cannot be opened or synced is not reported, since the rename or
// removal before it has already taken effect.
void SyncFolder(const std::string& folder) {
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  if (!ReadAllowed(path)) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail("不能打开", path);
  struct stat st {};
  // Opening a folder read-only succeeds, so it has to be turned away here. errno is set after the
  // close, which could overwrite it.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return Fail("不能读取", path);
  }
  // The size is only a hint for the allocation; the loop reads until end of file, so a file that
  // grows or reports size 0 is still read to its end.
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
      return Fail("不能读取", path);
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

bool WriteScratchFile(const std::string& path, std::string_view bytes) {
  return WriteScratchByPieces(path, [&](const FilePieceWriter& put) { return put(bytes); });
}

bool WriteScratchByPieces(const std::string& path, const FileProducer& produce) {
  // The journal is settled before the open below, because O_TRUNC empties the existing file at
  // once.
  if (!SettleJournalOf(path)) return false;
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, unlike an
  // atomic write, which goes through to the link's target.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return Fail("不能建立", path);
  int writeError = 0;  // the producer may run code that changes errno after a failed write
  const bool written = produce([&](std::string_view piece) {
    if (WriteAll(fd, piece)) return true;
    writeError = errno != 0 ? errno : EIO;
    return false;
  });
  const int saved = written ? 0 : (writeError != 0 ? writeError : (errno != 0 ? errno : EIO));
  if (::close(fd) != 0 || !written) {
    if (saved != 0) errno = saved;
    // Reported before the unlink, which may change errno. When only the close failed, saved is 0
    // and errno still holds the close error.
    const bool failed = Fail("不能写入", path);
    ::unlink(path.c_str());
    return failed;
  }
  return true;
}

bool WriteFileByPieces(const std::string& path, const FileProducer& produce) {
  PreparedReplacement prepared;
  return PrepareReplacement(path, produce, prepared) && CommitReplacement(prepared);
}

bool PrepareReplacement(const std::string& path, const FileProducer& produce, PreparedReplacement& out,
                        const std::function<bool(int fd)>& onWritten) {
  if (!ReplacedFile(path, out.target)) return false;
  if (!WriteAllowed(out.target)) return false;
  std::random_device rd;
  // The temporary file sits in the target's folder because rename cannot cross file systems. The
  // process id and a random number keep concurrent writers apart, and O_EXCL refuses a name that
  // is already taken.
  out.temp = out.target + std::string(kAtomicWriteTag) + std::to_string(::getpid()) + "_" + std::to_string(rd());
  int fd = ::open(out.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Fail("不能建立", path);
  ReachedAtomicWriteStep(1);
  int writeError = 0;  // the producer may run code that changes errno after a failed write
  // The new file keeps the permissions (and as root the owner) of the one it replaces.
  struct stat old {};
  if (::stat(out.target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    // Done before any byte is written, so the new content is not readable under wider permissions
    // than the old file had. It also undoes the effect of the umask on the mode given to open.
    if (::fchmod(fd, old.st_mode & 07777) != 0) writeError = errno;
    if (writeError == 0 && ::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) writeError = errno;
  }
  const FilePieceWriter put = [&](std::string_view piece) {
    // The first error sticks: later pieces are not written, and even a producer that ignores the
    // false and returns true cannot get the file accepted.
    if (writeError == 0 && !WriteAll(fd, piece)) writeError = errno != 0 ? errno : EIO;
    return writeError == 0;
  };
  bool produced = writeError == 0 && produce(put);
  // The bytes must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (produced && writeError == 0 && ::fsync(fd) != 0) writeError = errno;
  if (produced && writeError == 0 && onWritten && !onWritten(fd)) writeError = errno != 0 ? errno : EIO;
  if (!produced || writeError != 0) {
    // A producer that gives up without a write error is reported as EIO.
    int saved = writeError != 0 ? writeError : EIO;
    ::close(fd);
    ::unlink(out.temp.c_str());
    errno = saved;
    return Fail("不能写入", path);
  }
  if (::close(fd) != 0) {
    int saved = errno;
    ::unlink(out.temp.c_str());
    errno = saved;
    return Fail("不能写入", path);
  }
  ReachedAtomicWriteStep(2);
  return true;
}

// Takes a successfully prepared replacement. The temporary file is gone on every return: renamed
// on success, removed on failure.
bool CommitReplacement(const PreparedReplacement& prepared) {
  // What a crash left beside the old file must not be played into the new one.
  if (!SettleJournalOf(prepared.target)) {
    ::unlink(prepared.temp.c_str());
    return false;
  }
  if (::rename(prepared.temp.c_str(), prepared.target.c_str()) != 0) {
    int saved = errno;
    ::unlink(prepared.temp.c_str());
    errno = saved;
    return Fail("不能替换", prepared.target);
  }
  ReachedAtomicWriteStep(3);
  SyncFolder(FolderOfPath(prepared.target));
  ReachedAtomicWriteStep(4);
  return true;
}

void SetAtomicWriteStepHook(std::function<void(int step)> hook) { AtomicWriteSteps() = std::move(hook); }

void DiscardReplacement(const PreparedReplacement& prepared) {
  // An empty name means nothing was prepared. After a commit the temporary name no longer exists,
  // so the unlink finds nothing to remove.
  if (!prepared.temp.empty()) ::unlink(prepared.temp.c_str());
}

bool IsTemporaryNameOf(std::string_view name, std::string_view fileName) {
  const std::string_view tag = kAtomicWriteTag;
  // The name must be longer than file name and tag together, which also keeps the substr calls
  // below within range.
  if (name.size() <= fileName.size() + tag.size() || name.substr(0, fileName.size()) != fileName) return false;
  std::string_view rest = name.substr(fileName.size());
  if (rest.substr(0, tag.size()) != tag) return false;
  rest.remove_prefix(tag.size());
  auto underscore = rest.find('_');
  // Both sides of the first underscore must be non-empty digits: after the tag, "12_7" matches,
  // while "12_", "_7" and "12_7_8" do not.
  return underscore != std::string_view::npos && AllDigits(rest.substr(0, underscore)) &&
         AllDigits(rest.substr(underscore + 1));
}

// Follows links: a link to a regular file counts, a folder or a dangling link does not.
bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
