/*
 * Runs work against a folder stripped of its write permissions, either in a forked child that
 * reports through a pipe or in the calling process. Both ways hold a scoped object that restores
 * the permissions, and both shed root's identity, since permission bits do not stop root. The
 * child sheds it for good, the calling thread only for file access and only for a while.
 */
#include "support/read_only_folder.h"

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace testsupport {

// Checks the others' execute bit from the parent upwards: for /tmp/a/b it looks at /tmp/a, /tmp
// and /. A folder that cannot be queried counts as out of reach.
bool OtherUsersReach(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path above = std::filesystem::absolute(folder, ec).lexically_normal().parent_path();
  for (;; above = above.parent_path()) {
    struct stat st {};
    if (::stat(above.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    if (above == above.root_path()) return true;
  }
}

namespace {

namespace fs = std::filesystem;
using fs::perms;

constexpr uid_t kNobody = 65534;

// Takes away every write permission below the folder (and lets anyone read
// and pass through it); puts the permissions back when it goes.
class ReadOnlyTree {
 public:
  explicit ReadOnlyTree(const fs::path& root) {
    std::error_code ec;
    Take(root);
    // The iterator yields only what lies below the root, hence the separate Take(root). Symbolic
    // links are skipped because changing permissions follows the link and could reach a file
    // outside the tree.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
      if (!it->is_symlink()) Take(it->path());
  }
  ~ReadOnlyTree() {
    std::error_code ec;
    for (const auto& [path, mode] : saved_) fs::permissions(path, mode, ec);
  }
  ReadOnlyTree(const ReadOnlyTree&) = delete;
  ReadOnlyTree& operator=(const ReadOnlyTree&) = delete;

 private:
  // A path whose mode cannot be read is left alone, as there would be nothing to restore.
  // Otherwise a folder becomes 0555 and a file 0444.
  void Take(const fs::path& path) {
    std::error_code ec;
    const perms mode = fs::status(path, ec).permissions();
    if (ec) return;
    saved_.emplace_back(path, mode);
    const bool folder = fs::is_directory(path, ec);
    const perms readable = folder ? perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                        perms::others_read | perms::others_exec
                                  : perms::owner_read | perms::group_read | perms::others_read;
    fs::permissions(path, readable, ec);
  }
  std::vector<std::pair<fs::path, perms>> saved_;
};

}  // namespace

// On Linux, moving the file system uid away from 0 also drops the thread's capability to override
// permission bits. The effective uid stays 0, which lets the destructor switch back.
FilesAsNobody::FilesAsNobody() : root_(::geteuid() == 0) {
  if (!root_) return;
  ::setfsgid(kNobody);
  ::setfsuid(kNobody);
}

FilesAsNobody::~FilesAsNobody() {
  if (!root_) return;
  ::setfsuid(0);
  ::setfsgid(0);
}

std::optional<std::string> InReadOnlyFolder(const std::string& folder, const std::function<std::string()>& work) {
  ReadOnlyTree readOnly(folder);
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    // The group goes first: once setuid has given up root, setgid would be refused.
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
    const std::string said = work();
    std::size_t written = 0;
    // write may take fewer bytes than asked for, so the loop goes on from where the last one
    // stopped.
    while (written < said.size()) {
      const ssize_t n = ::write(pipeEnds[1], said.data() + written, said.size() - written);
      if (n <= 0) ::_exit(3);
      written += static_cast<std::size_t>(n);
    }
    // _exit: the child neither writes back the tables it opened nor runs the test's clean-up.
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string said;
  char buffer[4096];
  // Reads to the end before waiting for the child: a child with more to say than the pipe holds
  // would block in write while the parent blocked in waitpid. The end arrives only once every
  // write end is closed, the parent's own included.
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  // A failed fork, a signal or a non-zero exit code drops whatever text had arrived, so a partial
  // answer is not returned.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return said;
}

std::string InReadOnlyFolderHere(const std::string& folder, const std::function<std::string()>& work) {
  // The order of these two matters: asNobody is destroyed first, so root's identity is back when
  // the permissions are restored. "nobody" may not change the mode of files it does not own.
  ReadOnlyTree readOnly(folder);
  const FilesAsNobody asNobody;
  return work();
}

}  // namespace testsupport
