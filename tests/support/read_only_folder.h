#pragma once
// Lets a test see how code copes with a data folder that cannot be written:
// `work` runs in a child process while every folder below `folder` takes no new
// files and every file in it takes no writes. Root writes anywhere, so under
// root the child runs as the user "nobody", who may only read there. The
// folder's permissions come back afterwards.
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

// Whether a user other than the folders' owners may pass through every folder
// above `folder` to reach it (a temporary folder below a private $TMPDIR is
// out of their reach, whatever its own mode).
bool OtherUsersReach(const std::string& folder);

// What `work` returned in the child; none when the child did not get to say it.
// Close the tables the parent holds first: the child inherits them otherwise.
std::optional<std::string> InReadOnlyFolder(const std::string& folder, const std::function<std::string()>& work);

// While it lives, the calling thread meets files as the user "nobody" (its
// file system identity) when the process runs as root; the other threads of
// the process go on as they were. Without root it changes nothing.
class FilesAsNobody {
 public:
  FilesAsNobody();
  ~FilesAsNobody();
  FilesAsNobody(const FilesAsNobody&) = delete;
  FilesAsNobody& operator=(const FilesAsNobody&) = delete;

 private:
  bool root_;
};

// The same in this process, for `work` that a child cannot do (one that draws
// windows: the paint engine's threads do not survive a fork). Under root the
// calling thread meets files as "nobody" meanwhile (its file system identity);
// the other threads of the process go on as they were.
std::string InReadOnlyFolderHere(const std::string& folder, const std::function<std::string()>& work);

}  // namespace testsupport
