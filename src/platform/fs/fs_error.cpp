/*
 * Keeps the last file failure of each thread as a reason and the path it concerns, and joins the
 * two into text only when asked. FailOnFile turns an errno value into such a record through
 * SetFsLastError; the FsLastError functions read it. Because the path is stored raw, the same
 * failure can be worded for a chosen place or for a staging folder. A record stays until the next
 * failure replaces it, so it means something only right after an operation has failed.
 */
#include "platform/fs/fs_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/fs/system_reason.h"
#include "platform/text/quoted_name.h"

namespace platform {
namespace {

struct FsFailure {
  std::string reason;
  std::string file;
};

// One record per thread, so a failure in one thread does not change the text another is about to
// show.
FsFailure& LastFailure() {
  thread_local FsFailure failure;
  return failure;
}

// The nearest part of `path` that exists and is not a folder, when one of its
// folders is a file; empty otherwise.
std::string FileInPlaceOfFolder(const std::string& path) {
  // Climbs from the parent folder upwards. With a file at "/d/f" and the path "/d/f/x/y", "/d/f/x"
  // cannot be reached and "/d/f" is returned; reaching a real folder first means nothing blocks
  // the way.
  for (std::string part = FolderOfPath(path); !part.empty() && part != "/" && part != "."; part = FolderOfPath(part)) {
    struct stat st {};
    if (::stat(part.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? std::string() : part;
  }
  return {};
}

}  // namespace

const std::string& FsLastReason() { return LastFailure().reason; }
const std::string& FsLastErrorFile() { return LastFailure().file; }

bool IsWholeSentence(std::string_view reason) { return reason.ends_with("。"); }

std::string FsErrorText(const std::string& reason, const std::string& file, const std::string& chosenPlace) {
  return file.empty() || IsWholeSentence(reason) ? reason : QuotedPlace(file, chosenPlace) + reason;
}

std::string FsLastError() { return FsErrorText(LastFailure().reason, LastFailure().file); }

std::string FsLastErrorInStaging(const std::string& staging, const std::string& chosenPlace) {
  const FsFailure& last = LastFailure();
  if (last.file.empty() || staging.empty()) return FsErrorText(last.reason, last.file, chosenPlace);
  std::string trimmed = staging;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  // The trailing slashes had to go first: they would leave an empty last part that upsets the
  // relative path.
  const std::filesystem::path folder = std::filesystem::path(trimmed).lexically_normal();
  // For staging "/d/w" and the file "/d/w/t/a.edb" this is "t/a.edb". A file elsewhere gives a
  // path starting with "..", and mixing absolute with relative gives an empty one; both are worded
  // the ordinary way.
  const std::filesystem::path within = std::filesystem::path(last.file).lexically_normal().lexically_relative(folder);
  if (within.empty() || *within.begin() == "..") return FsErrorText(last.reason, last.file, chosenPlace);
  if (within == ".") return QuotedPlace(FolderOfPath(trimmed), chosenPlace) + "中" + last.reason;
  return QuotedName(within.generic_string()) + last.reason;
}

// Taken by value, so a caller may pass FsLastReason() itself: it is copied before the record is
// overwritten.
void SetFsLastError(std::string reason, std::string file) { LastFailure() = {std::move(reason), std::move(file)}; }

bool FailOnFile(std::string_view action, const std::string& file, int system) {
  if (system == ENOTDIR) {
    if (std::string blocking = FileInPlaceOfFolder(file); !blocking.empty()) {
      SetFsLastError(SystemReason(ENOTDIR), blocking);
      return false;
    }
  }
  // Also reached for ENOTDIR when no parent is a file, as when the path's own last part is one.
  SetFsLastError(std::string(action) + "：" + SystemReason(system), file);
  return false;
}

}  // namespace platform
