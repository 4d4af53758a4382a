// Journals that a crash left: each settled by SQLite at its table's place,
// then the super-journals that no waiting journal names any more removed.
#include "platform/table/table_settle.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/journals.h"
#include "platform/fs/system_reason.h"
#include "platform/table/table_failure.h"
#include "platform/table/table_journals.h"
#include "platform/table/table_registry.h"
#include "platform/table/table_store.h"

namespace platform {
namespace tabledata {
namespace {

constexpr std::string_view kJournalTail = "-journal";

enum class Journal { None, Idle, Waiting };

// SQLite plays a journal only when its first byte is not zero; one that
// cannot be read is taken as waiting (and refused when it stays).
Journal JournalState(const std::string& journal) {
  const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT ? Journal::None : Journal::Waiting;
  unsigned char first = 0;
  const ssize_t n = ::read(fd, &first, 1);
  ::close(fd);
  return n == 1 && first != 0 ? Journal::Waiting : Journal::Idle;
}

// Has SQLite read the file: the first read of a file with a waiting journal
// plays it back (or drops it when its super-journal is gone, the save having
// been committed) and removes it.
bool PlayJournal(const std::string& file, std::string& reason) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) reason = SqliteReason(db, rc);
  sqlite3_close_v2(db);
  return rc == SQLITE_OK;
}

// The journals a super-journal names (each ends with a zero byte).
std::vector<std::string> NamedJournals(const std::string& superJournal) {
  std::string bytes;
  std::vector<std::string> names;
  if (!ReadFileBytes(superJournal, bytes)) return names;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    if (end > start) names.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// A super-journal is needed while a journal it names still waits, or while
// another program holds one of their tables (its save may be running).
bool SuperJournalNeeded(const std::string& superJournal) {
  for (const std::string& journal : NamedJournals(superJournal)) {
    if (JournalState(journal) == Journal::Waiting) return true;
    if (journal.size() > kJournalTail.size() &&
        IsLockedByAnotherProgram(journal.substr(0, journal.size() - kJournalTail.size())))
      return true;
  }
  return false;
}

}  // namespace

bool SettleTableFile(const std::string& file, std::string& error, std::size_t* settled) {
  const std::string journal = file + std::string(kJournalTail);
  Journal state = JournalState(journal);
  if (state == Journal::None) return true;
  // Another program's journal belongs to a save it may be making now.
  if (!IsTableOpen(file) && IsLockedByAnotherProgram(file)) {
    error = OnFile("数据表正在被其他程序使用，它上次的保存不能整理", file);
    return false;
  }
  struct stat st {};
  const bool fileGone = ::stat(file.c_str(), &st) != 0 && errno == ENOENT;
  std::string reason;
  if (state == Journal::Waiting && !fileGone) {
    if (PlayJournal(file, reason) && settled) ++*settled;
    state = JournalState(journal);
  }
  // What is left SQLite would never play: a journal of a file that is gone, or
  // an empty or zeroed one.
  if (state == Journal::Idle || (state == Journal::Waiting && fileGone)) {
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) reason = SystemReason(errno);
    state = JournalState(journal);
  }
  if (state == Journal::None) return true;
  error = OnFile("数据表上次的保存没有完成，不能整理" + (reason.empty() ? std::string() : "（" + reason + "）"), file);
  return false;
}

}  // namespace tabledata

bool TableSettle(const std::string& path) {
  tabledata::State();
  std::string error;
  return tabledata::SettleTableFile(tabledata::TableKey(path), error) || tabledata::Fail(error);
}

bool TableSettleFolder(const std::string& folder, std::size_t* settled) {
  namespace fs = std::filesystem;
  tabledata::State();
  std::vector<std::string> journals, superJournals;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return true;  // a folder that is not there holds no journal
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code entry;
    if (!IsJournalName(name) || it->is_symlink(entry) || !it->is_regular_file(entry)) continue;
    const bool journal =
        name.size() > tabledata::kJournalTail.size() &&
        name.compare(name.size() - tabledata::kJournalTail.size(), std::string::npos, tabledata::kJournalTail) == 0;
    (journal ? journals : superJournals).push_back(it->path().string());
  }
  if (ec) return tabledata::FailOn("不能查看数据文件夹中的文件", folder);
  std::string firstError;
  for (const std::string& journal : journals) {
    std::string error;
    const std::string file = tabledata::TableKey(journal.substr(0, journal.size() - tabledata::kJournalTail.size()));
    if (!tabledata::SettleTableFile(file, error, settled) && firstError.empty()) firstError = error;
  }
  // Played journals remove their super-journal with the last of them; one
  // that a crash left before any journal named it stays until here.
  for (const std::string& superJournal : superJournals) {
    if (!tabledata::SuperJournalNeeded(superJournal)) ::unlink(superJournal.c_str());
  }
  return firstError.empty() || tabledata::Fail(firstError);
}

}  // namespace platform
