/*
 * Finds files left by writers that were killed and removes those whose process is gone. The
 * process id is read back from the file name, and a name that does not fit the pattern exactly
 * gives 0 and is left alone. RemoveKilledWriteLeftovers then checks type, owner and process before
 * it unlinks anything.
 */
#include "platform/fs/killed_writes.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kJournalSuffix = "-journal";
constexpr long kMostProcessId = 4194304;  // the kernel's limit (pid_max)

// "<digits>_<digits>": the process id, or 0.
long WriterOfSuffix(std::string_view rest) {
  const std::size_t underscore = rest.find('_');
  // At most seven digits, as many as the largest process id has, so the sum below cannot overflow.
  if (underscore == std::string_view::npos || underscore == 0 || underscore + 1 == rest.size() || underscore > 7)
    return 0;
  long pid = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i == underscore) continue;
    if (rest[i] < '0' || rest[i] > '9') return 0;
    // In "4711_3" only 4711 is collected; the part after the underscore just has to be digits.
    if (i < underscore) pid = pid * 10 + (rest[i] - '0');
  }
  return pid > 0 && pid <= kMostProcessId ? pid : 0;
}

long WriterAfterTag(std::string_view name, std::string_view tag) {
  // The last tag counts, since the file's own name may contain the same text. At position 0 there
  // would be no file name before it.
  const std::size_t at = name.rfind(tag);
  if (at == std::string_view::npos || at == 0) return 0;
  return WriterOfSuffix(name.substr(at + tag.size()));
}

// Signal 0 only tests for the process. Any error but ESRCH, such as EPERM for another user's
// process, counts as running.
bool IsRunning(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

}  // namespace

long KilledWriteWriter(std::string_view name) {
  if (const long pid = WriterAfterTag(name, kAtomicWriteTag)) return pid;
  // Removed only after the atomic-write test, so "a.tmp12_3-journal" is not taken for a leftover.
  if (name.ends_with(kJournalSuffix)) name.remove_suffix(kJournalSuffix.size());
  return WriterAfterTag(name, kTableScratchTag);
}

int RemoveKilledWriteLeftovers(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const long pid = KilledWriteWriter(it->path().filename().string());
    if (pid == 0 || pid == ::getpid()) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    // If the id has since been given to a new process, the file stays until a later run.
    if (!IsRunning(pid) && ::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace platform
