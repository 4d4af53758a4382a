// Journal format (UTF-8 text, one entry per line, fields separated by tabs):
//   TVTJ 1
//   journal <path>            every journal of the step, this one included
//   replace <temp> <target>   every file of the step
//   end                       only a whole journal has it
#include "platform/table/table_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>

#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"

namespace platform::tabledata {
namespace {

constexpr const char* kHeader = "TVTJ 1";

struct Journal {
  std::vector<std::string> journals;
  std::vector<std::pair<std::string, std::string>> replaces;  // (temp, target)
};

std::string Format(const Journal& j) {
  std::string out = std::string(kHeader) + "\n";
  for (const auto& path : j.journals) out += "journal\t" + path + "\n";
  for (const auto& [temp, target] : j.replaces) out += "replace\t" + temp + "\t" + target + "\n";
  return out + "end\n";
}

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == sep) {
      parts.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// False for a journal that is torn or not a journal.
bool Parse(const std::string& text, Journal& out) {
  std::vector<std::string> lines = Split(text, '\n');
  if (lines.size() < 3 || lines[0] != kHeader || !lines.back().empty() || lines[lines.size() - 2] != "end") {
    return false;
  }
  for (std::size_t i = 1; i + 2 < lines.size(); ++i) {
    std::vector<std::string> f = Split(lines[i], '\t');
    if (f.size() == 2 && f[0] == "journal") {
      out.journals.push_back(f[1]);
    } else if (f.size() == 3 && f[0] == "replace") {
      out.replaces.emplace_back(f[1], f[2]);
    } else {
      return false;
    }
  }
  return !out.journals.empty();
}

bool WriteAllTo(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Opens a journal for reading and locks it; -1 when it is gone or held by a
// live writer.
int OpenLocked(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadJournal(const std::string& path, Journal& out) {
  std::string text;
  return ReadFileBytes(path, text) && Parse(text, out);
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? std::string() : p.lexically_normal().string();
}

void RemoveFiles(const std::vector<std::string>& paths) {
  for (const auto& p : paths) ::unlink(p.c_str());
  for (const auto& p : paths) SyncFolder(FolderOfPath(p));
}

}  // namespace

bool ReplaceTogether(std::vector<PreparedTableFile>& files, std::vector<bool>& placed, std::string& error) {
  placed.assign(files.size(), false);
  Journal journal;
  static std::mt19937 random{std::random_device{}()};
  const std::string name = "/tx" + std::to_string(::getpid()) + "_" + std::to_string(random()) + kJournalSuffix;
  for (const auto& f : files) {
    // Absolute paths: the recovery may run with another working folder.
    const std::string temp = Absolute(f.file.temp), target = Absolute(f.file.target);
    for (const std::string* path : {&temp, &target}) {
      if (path->empty() || path->find_first_of("\t\n") != std::string::npos) {
        error = "数据表路径不能写入提交日志：" + *path;
        return false;
      }
    }
    std::string journalPath = FolderOfPath(target) + name;
    bool known = false;
    for (const auto& j : journal.journals) known = known || j == journalPath;
    if (!known) journal.journals.push_back(journalPath);
    journal.replaces.emplace_back(temp, target);
  }

  // Every journal on disk, each held locked until the step is over.
  const std::string text = Format(journal);
  std::vector<int> held;
  std::vector<std::string> written;
  auto release = [&] {
    RemoveFiles(written);
    for (int fd : held) ::close(fd);
  };
  for (const auto& path : journal.journals) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      error = "不能写提交日志：" + path + "：" + std::strerror(errno);
      release();
      return false;
    }
    held.push_back(fd);
    written.push_back(path);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !WriteAllTo(fd, text) || ::fsync(fd) != 0) {
      error = "不能写提交日志：" + path + "：" + std::strerror(errno);
      release();
      return false;
    }
    SyncFolder(FolderOfPath(path));
  }

  // From here on the step counts as done.
  bool ok = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (ok && CommitReplacement(files[i].file)) {
      placed[i] = true;
      continue;
    }
    // A rename refused after the step counted: the files not yet placed are
    // dropped together with the journals, so that no later recovery puts an old
    // temporary file over a newer table.
    if (ok) error = "提交未能全部完成：" + FsLastError();
    ok = false;
    DiscardReplacement(files[i].file);
  }
  release();
  return ok;
}

namespace {

std::map<std::string, timespec>& CleanFolders() {
  static std::map<std::string, timespec> folders;
  return folders;
}

void Recover(const std::vector<std::string>& found) {
  for (const std::string& path : found) {
    int fd = OpenLocked(path);
    if (fd < 0) continue;  // gone meanwhile, or its commit is running
    Journal journal;
    if (!ReadJournal(path, journal)) {
      // Torn while it was written: the step never counted, and the journals
      // written before it name this one, so they undo it too.
      RemoveFiles({path});
      ::close(fd);
      continue;
    }
    std::vector<int> others;
    bool complete = true;
    bool busy = false;
    for (const std::string& other : journal.journals) {
      if (other == path) continue;
      Journal copy;
      if (!ReadJournal(other, copy)) {
        complete = false;
        continue;
      }
      int ofd = OpenLocked(other);
      if (ofd < 0) busy = true;
      else others.push_back(ofd);
    }
    if (!busy) {
      if (complete) {
        for (const auto& [temp, target] : journal.replaces) {
          if (::access(temp.c_str(), F_OK) == 0 && ::rename(temp.c_str(), target.c_str()) == 0) {
            SyncFolder(FolderOfPath(target));
          }
        }
      } else {
        std::vector<std::string> temps;
        for (const auto& [temp, target] : journal.replaces) temps.push_back(temp);
        RemoveFiles(temps);
      }
      RemoveFiles(journal.journals);
    }
    for (int o : others) ::close(o);
    ::close(fd);
  }
}

// Folders whose listing showed neither a journal nor a temporary file, with the
// folder's modification time then: while it is unchanged, nothing can have
// appeared in them, and an open does not list them again. Only a listing made
// well after the last change counts, since file times advance in clock ticks.
bool ListingStillHolds(const std::string& folder, const struct stat& st) {
  auto it = CleanFolders().find(folder);
  return it != CleanFolders().end() && it->second.tv_sec == st.st_mtim.tv_sec &&
         it->second.tv_nsec == st.st_mtim.tv_nsec;
}

void RememberClean(const std::string& folder, const struct stat& st) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const double age = static_cast<double>(now.tv_sec - st.st_mtim.tv_sec) + (now.tv_nsec - st.st_mtim.tv_nsec) / 1e9;
  if (age > 0.1) CleanFolders()[folder] = st.st_mtim;
}

}  // namespace

std::vector<std::string> SettleFolderBeforeOpen(const std::string& file) {
  const std::string folder = FolderOfPath(file);
  const std::string fileName = file.substr(file.rfind('/') + 1);
  struct stat st {};
  const bool known = ::stat(folder.c_str(), &st) == 0;
  if (known && ListingStillHolds(folder, st)) return {};
  const std::string suffix = kJournalSuffix;
  std::vector<std::string> names, journals, leftovers;
  if (!ListFiles(folder, names)) return {};
  bool clean = true;
  for (const std::string& name : names) {
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      journals.push_back(folder + "/" + name);
    } else if (IsTemporaryNameOf(name, fileName)) {
      leftovers.push_back(folder + "/" + name);
    }
    auto tag = name.rfind(".tmp");
    if (tag != std::string::npos && IsTemporaryNameOf(name, std::string_view(name).substr(0, tag))) clean = false;
  }
  if (!journals.empty()) Recover(journals);
  if (known && clean && journals.empty()) RememberClean(folder, st);
  return leftovers;
}

}  // namespace platform::tabledata
