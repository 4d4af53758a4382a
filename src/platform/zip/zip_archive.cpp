#include "platform/zip/zip_archive.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/journals.h"
#include "platform/fs/program_folder.h"
#include "platform/fs/system_reason.h"
#include "platform/fs/write_guard.h"
#include "platform/text/disk_space_text.h"
#include "platform/text/gbk.h"
#include "platform/text/quoted_name.h"
#include "platform/text/text_ops.h"
#include "platform/zip/deflate_trial.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

#ifdef ZIP_LENGTH_TO_END
constexpr zip_int64_t kWholeFile = ZIP_LENGTH_TO_END;
#else
constexpr zip_int64_t kWholeFile = 0;  // older libzip: 0 means the whole file
#endif

bool Fail(const std::string& text) {
  SetFsLastError(text);
  return false;
}

// Reasons name what the user knows: the archive by its own file name, never
// where it lies, and each entry by its name within the archive.
std::string ArchiveName(const std::string& archive) {
  return "压缩文件" + QuotedName(fs::path(archive).filename().string());
}

struct Entry {
  std::string name;  // relative, "/"-separated, UTF-8
  fs::path source;   // the file (empty for a folder entry)
};

// Adds the entries of one item below the base folder, folders before their content.
bool Collect(const fs::path& base, const std::string& relative, const PackSelection& selection,
             std::vector<Entry>& entries) {
  const fs::path path = relative.empty() ? base : base / relative;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    entries.push_back({relative, path});
    return true;
  }
  const std::string shown = QuotedName(relative.empty() ? path.filename().string() : relative);
  if (!fs::is_directory(path, ec)) return Fail(shown + "不存在，不能压缩");
  if (!relative.empty()) entries.push_back({relative + "/", {}});
  std::vector<std::string> names;
  if (!ListFiles(path.string(), names)) return Fail(shown + "中的文件无法列出，不能压缩");
  for (const std::string& name : names) {
    // A journal of a table belongs to that table at its place: never packed.
    if (IsJournalName(name) || (selection.leaveOut && selection.leaveOut((path / name).string()))) continue;
    entries.push_back({relative.empty() ? name : relative + "/" + name, path / name});
  }
  if (!ListFolders(path.string(), names)) return Fail(shown + "中的文件夹无法列出，不能压缩");
  for (const std::string& name : names) {
    const std::string below = relative.empty() ? name : relative + "/" + name;
    if (selection.leaveOutFolder && selection.leaveOutFolder((path / name).string())) continue;
    if (selection.hiddenFoldersEmpty && name.front() == '.')
      entries.push_back({below + "/", {}});
    else if (!Collect(base, below, selection, entries))
      return false;
  }
  return true;
}

// What a libzip failure means, said for the user with what to do about it.
std::string ZipReason(zip_error_t* error) {
  const int system = zip_error_code_system(error);
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP: return "不是ZIP压缩文件（请选择本程序做的备份文件）";
    case ZIP_ER_CRC: return "校验码（CRC）不符，压缩文件已损坏（请换一个完好的备份文件）";
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_MULTIDISK: return "压缩文件已损坏或格式不受支持（请换一个完好的备份文件）";
    case ZIP_ER_MEMORY: return "内存不足（请关闭其他程序后再试）";
    case ZIP_ER_NOENT: return "文件不存在（请检查所选的位置）";
    case ZIP_ER_RDONLY: return "文件是只读的，不能写入（请换一个可以写入的位置）";
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
    case ZIP_ER_SEEK:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
    case ZIP_ER_REMOVE:
    case ZIP_ER_TMPOPEN: return SystemReason(system);
    default: return "压缩文件出错（错误码 " + std::to_string(zip_error_code_zip(error)) + "）";
  }
}

std::string ZipErrorText(zip_t* za) { return ZipReason(zip_get_error(za)); }

// The reason of a libzip error code (zip_open's).
std::string ZipCodeReason(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = ZipReason(&error);
  zip_error_fini(&error);
  return text;
}

// Whether the file starts as a ZIP archive does, with a local entry header.
bool BeginsAsZip(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char head[4] = {};
  const bool read = ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head);
  ::close(fd);
  return read && std::string_view(head, sizeof head) == std::string_view("PK\3\4", 4);
}

// Why an archive could not be opened for reading. One that begins as a ZIP
// archive yet has no directory at its end was cut short or spoiled (a copy
// broken off, a disk that filled): it is no foreign file.
std::string OpenFailure(const std::string& source, int code) {
  const std::string reason = code == ZIP_ER_NOZIP && BeginsAsZip(source)
                                 ? "备份文件不完整或已损坏（请换一个完好的备份文件）"
                                 : ZipCodeReason(code);
  return ArchiveName(source) + "打不开：" + reason;
}

// The entry's name as UTF-8 with "/" separators; false when it is neither UTF-8 nor GBK.
bool EntryName(zip_t* za, zip_uint64_t index, std::string& name) {
  const char* raw = zip_get_name(za, index, ZIP_FL_ENC_RAW);
  const char* strict = zip_get_name(za, index, ZIP_FL_ENC_STRICT);
  if (raw == nullptr || strict == nullptr) return false;
  std::string bytes(raw);
  // The strict reading equals the raw bytes only for ASCII or a name flagged as UTF-8.
  const bool flaggedOrAscii = bytes == strict;
  if (flaggedOrAscii || LooksLikeUtf8Chinese(bytes)) {
    if (!IsValidUtf8(bytes)) return false;
    name = bytes;
  } else if (!GbkToUtf8(bytes, name)) {
    // Archives from tools that write UTF-8 without saying so.
    if (!IsValidUtf8(bytes)) return false;
    name = bytes;
  }
  std::replace(name.begin(), name.end(), '\\', '/');
  return true;
}

// The size of the archive file (0 when it cannot be had: every entry with data is then refused).
zip_uint64_t ArchiveSize(const std::string& archive) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(archive, ec);
  return ec ? 0 : static_cast<zip_uint64_t>(size);
}

// Deflate makes nothing smaller than about a 1032nd of itself: an entry that
// claims more from its compressed size is damaged or hostile (a few compressed
// kilobytes can claim gigabytes). What an archive may hold is bounded by the
// room on the disk it is unpacked to, not by a fixed size, so that an archive
// the backup made can always be restored where it fits.
constexpr zip_uint64_t kMaxDeflateRatio = 1032;
// What an unpack leaves free on the disk, so the program can still save.
constexpr zip_uint64_t kRoomKept = zip_uint64_t{16} << 20;

// The bytes the file system holding `folder` has free for this program; the
// largest number when that cannot be had (the writes then fail as they go).
zip_uint64_t FreeRoom(const std::string& folder) {
  struct statvfs st;
  if (::statvfs(folder.c_str(), &st) != 0) return std::numeric_limits<zip_uint64_t>::max();
  return static_cast<zip_uint64_t>(st.f_bavail) * st.f_frsize;
}

// The entry's size once unpacked, after checking it against the room it takes
// in the archive: a stored entry takes exactly its size, and no entry takes
// more than the whole archive. False with the reason (what follows the entry's name).
bool EntrySize(zip_t* za, zip_uint64_t index, zip_uint64_t archiveSize, zip_uint64_t& size, std::string& why) {
  zip_stat_t st;
  zip_stat_init(&st);
  constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
  if (zip_stat_index(za, index, 0, &st) != 0 || (st.valid & kNeeded) != kNeeded) {
    why = "的信息无法读取（压缩文件已损坏）";
    return false;
  }
  if (st.comp_size > archiveSize) {
    why = "比整个压缩文件还大（压缩文件已损坏）";
    return false;
  }
  if (st.comp_method == ZIP_CM_STORE && st.comp_size != st.size) {
    why = "的两个大小不一致（压缩文件已损坏）";
    return false;
  }
  if (st.size / kMaxDeflateRatio > st.comp_size) {
    why = "声称的大小超出了它的压缩数据所能容纳的（压缩文件已损坏或不可信）";
    return false;
  }
  size = st.size;
  return true;
}

// Whether the entry was stored as a symbolic link (Unix archivers keep the
// file mode in the high half of the external attributes).
bool IsLinkEntry(zip_t* za, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0) return false;
  return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Why an entry name may not be unpacked below the target (what follows the
// name), or empty when it may.
std::string UnsafeReason(const std::string& name, const std::string& target) {
  if (name.empty()) return "没有名称";
  if (name.front() == '/') return "是绝对路径";
  if (name.size() >= 2 && name[1] == ':') return "带有盘符";
  for (const std::string& part : SplitText(name, "/"))
    if (part == "..") return "含有“..”";
  if (!IsInsideFolder(target + "/" + name, target)) return "会落在目标文件夹之外";
  return {};
}

// How much of an entry is written before the disk is asked to start on it.
constexpr std::size_t kWriteBehind = std::size_t{8} << 20;

// Writes a new file of the unpack's own staging folder (it is moved into place
// afterwards, so it needs no replacement of its own) and asks the disk to
// start writing it: every few megabytes as the pieces come, and the rest at
// the end. The flush comes later (FlushStagedFiles), once for all files, so a
// flush seldom waits for more than the last file. A file that could not be
// written whole is removed; the reason names no path (the caller names the entry).
bool WriteStagedFile(const std::string& path, const FileProducer& produce) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return Fail(SystemReason(errno));
  int writeError = 0;  // the producer may run code that changes errno after a failed write
  off_t written = 0, started = 0;
  const bool produced = produce([&](std::string_view piece) {
    if (writeError == 0 && !WriteAll(fd, piece)) writeError = errno != 0 ? errno : EIO;
    if (writeError != 0) return false;
    written += static_cast<off_t>(piece.size());
    if (static_cast<std::size_t>(written - started) >= kWriteBehind) {
      ::sync_file_range(fd, started, written - started, SYNC_FILE_RANGE_WRITE);
      started = written;
    }
    return true;
  });
  if (produced && writeError == 0 && written > started)
    ::sync_file_range(fd, started, written - started, SYNC_FILE_RANGE_WRITE);
  if (::close(fd) != 0 && produced && writeError == 0) writeError = errno;
  if (!produced || writeError != 0) {
    ::unlink(path.c_str());
    return Fail(SystemReason(writeError != 0 ? writeError : EIO));
  }
  return true;
}

// How many flushes of staged files wait on the disk at once.
constexpr std::size_t kFlushers = 8;

// Flushes the staged files to disk before any of them is moved into place;
// the number of the first one that could not be flushed (the reason in
// FsLastReason), or -1. The flushes run side by side: each one alone waits for
// its own commit of the file system's journal and cache flush, while flushes
// waiting together share them (a year's books are some fifty files).
int FlushStagedFiles(const std::vector<std::string>& staged) {
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::size_t failed = staged.size();  // the lowest number that failed
  int failedWhy = 0;
  auto flush = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < staged.size();) {
      if (staged[i].empty()) continue;  // a folder entry
      const int fd = ::open(staged[i].c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      const bool flushed = fd >= 0 && ::fsync(fd) == 0;
      const int why = errno;
      if (fd >= 0) ::close(fd);
      if (flushed) continue;
      std::lock_guard<std::mutex> lock(mutex);
      if (i < failed) failed = i, failedWhy = why;
    }
  };
  std::vector<std::thread> helpers;
  try {
    for (std::size_t t = 1; t < std::min(kFlushers, staged.size()); ++t) helpers.emplace_back(flush);
  } catch (const std::system_error&) {
    // fewer helpers: this thread flushes what they leave
  }
  flush();
  for (std::thread& t : helpers) t.join();
  if (failed == staged.size()) return -1;
  Fail(SystemReason(failedWhy));
  return static_cast<int>(failed);
}

// Copies one entry into a file, in pieces; false with libzip's reason (a CRC
// error, a damaged stream) or the file system's in `error`.
bool UnpackEntry(zip_t* za, zip_uint64_t index, zip_uint64_t size, const std::string& path, std::string& error) {
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(za, index, 0), &zip_fclose);
  if (!file) {
    error = ZipErrorText(za);
    return false;
  }
  bool readFailed = false;
  auto readFailure = [&] {
    readFailed = true;
    return false;
  };
  const bool written = WriteStagedFile(path, [&](const FilePieceWriter& put) {
    std::string buffer(std::min<zip_uint64_t>(size, 1 << 20), '\0');
    zip_uint64_t done = 0;
    while (done < size) {
      const zip_int64_t n = zip_fread(file.get(), buffer.data(), std::min<zip_uint64_t>(buffer.size(), size - done));
      if (n <= 0) return readFailure();
      if (!put(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return false;
      done += static_cast<zip_uint64_t>(n);
    }
    // Reading past the end lets libzip check the CRC of the whole entry; more
    // bytes than the entry claims are refused too.
    char probe;
    if (zip_fread(file.get(), &probe, 1) != 0) return readFailure();
    return true;
  });
  if (readFailed) {
    zip_error_t* reason = zip_file_get_error(file.get());
    error = zip_error_code_zip(reason) != ZIP_ER_OK ? ZipReason(reason) : "其中的数据比记录的大小多（压缩文件已损坏）";
  } else if (!written) {
    error = FsLastReason();  // the staged file's own name means nothing to the user
  }
  return written && !readFailed;
}

// One entry of an archive being unpacked.
struct PlannedEntry {
  zip_uint64_t index = 0;
  std::string name;  // relative, normalised, without a trailing "/"
  bool folder = false;
  zip_uint64_t size = 0;
};

// The names, sizes and places of every entry of an archive of `archiveSize`
// bytes, checked before anything is written; empty `error` when the archive may
// be unpacked into `target`, whose disk has `free` bytes free and keeps
// kRoomKept of them (else what follows the archive's name in the refusal).
std::vector<PlannedEntry> PlanUnpack(zip_t* za, zip_uint64_t archiveSize, const std::string& target, zip_uint64_t free,
                                     std::string& error) {
  const zip_int64_t count = std::max<zip_int64_t>(zip_get_num_entries(za, 0), 0);
  std::vector<PlannedEntry> plan;
  std::map<std::string, bool> kinds;  // every path the archive makes -> whether it is a folder
  zip_uint64_t total = 0;
  auto claim = [&](const std::string& name, bool folder) {
    auto [it, added] = kinds.emplace(name, folder);
    if (added) return true;
    // A folder may be named twice (its own entry and as the parent of files); a file only once.
    if (it->second && folder) return true;
    error = "中的" + QuotedName(name) + "出现了两次";
    return false;
  };
  for (zip_int64_t i = 0; i < count; ++i) {
    PlannedEntry e;
    e.index = static_cast<zip_uint64_t>(i);
    std::string raw;
    if (!EntryName(za, e.index, raw)) {
      error = "中第 " + std::to_string(i + 1) + " 项的名称无法识别（既不是UTF-8也不是GBK）";
      return {};
    }
    if (std::string reason = UnsafeReason(raw, target); !reason.empty()) {
      error = "中的" + QuotedName(raw) + reason;
      return {};
    }
    if (IsLinkEntry(za, e.index)) {
      error = "中的" + QuotedName(raw) + "是符号链接";
      return {};
    }
    e.folder = raw.back() == '/';
    e.name = fs::path(raw).lexically_normal().generic_string();
    while (!e.name.empty() && e.name.back() == '/') e.name.pop_back();
    if (e.name.empty() || e.name == ".") continue;  // "./": the target itself
    if (std::string why; !EntrySize(za, e.index, archiveSize, e.size, why)) {
      error = "中的" + QuotedName(raw) + why;
      return {};
    }
    // Entries claiming more than any disk holds stop the sum at the largest number, never wrap it.
    total = e.size > std::numeric_limits<zip_uint64_t>::max() - total ? std::numeric_limits<zip_uint64_t>::max()
                                                                      : total + e.size;
    for (std::size_t slash = e.name.find('/'); slash != std::string::npos; slash = e.name.find('/', slash + 1))
      if (!claim(e.name.substr(0, slash), true)) return {};
    if (!claim(e.name, e.folder)) return {};
    plan.push_back(std::move(e));
  }
  // The archive's whole need, told once before anything is unpacked.
  if (total > free || free - total < kRoomKept) {
    error = "：解压需要 " + DiskSpaceText(total, SpaceRounding::Up) + " 磁盘空间，另要留出 " +
            DiskSpaceText(kRoomKept, SpaceRounding::Up) + "，目标磁盘只有 " + DiskSpaceText(free, SpaceRounding::Down) +
            " 可用（请腾出磁盘空间后再试）";
    return {};
  }
  // What is already in the target must agree: no file where a folder goes, no
  // folder where a file goes.
  for (const auto& [name, folder] : kinds) {
    std::error_code ec;
    const fs::path path = fs::path(target) / name;
    const bool exists = fs::exists(fs::symlink_status(path, ec));
    if (exists && fs::is_directory(path, ec) != folder) {
      error =
          (folder ? "：目标文件夹中已有同名的文件，不能放入文件夹" : "：目标文件夹中已有同名的文件夹，不能放入文件") +
          QuotedName(name);
      return {};
    }
  }
  return plan;
}

// libzip writes an archive into a scratch file beside it ("<name>.XXXXXX") and
// flushes nothing. While it writes, a helper asks the disk every few megabytes
// to start on what is there, so the flush at the end waits for the last part
// of the archive, not all of it.
class WriteBehind {
 public:
  explicit WriteBehind(const std::string& archive)
      : folder_(FolderOfPath(archive)), prefix_(fs::path(archive).filename().string() + ".") {
    try {
      helper_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // no helper: the flush at the end writes the whole archive
    }
  }
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;
  ~WriteBehind() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    stopped_.notify_one();
    if (helper_.joinable()) helper_.join();
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopped_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; })) Step();
  }

  void Step() {
    if (fd_ < 0) fd_ = OpenScratch();
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_size - started_ < static_cast<off_t>(kWriteBehind)) return;
    ::sync_file_range(fd_, started_, st.st_size - started_, SYNC_FILE_RANGE_WRITE);
    started_ = st.st_size;
  }

  // The scratch file libzip writes, once it is there; -1 before.
  int OpenScratch() const {
    DIR* dir = ::opendir(folder_.c_str());
    if (dir == nullptr) return -1;
    int fd = -1;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name(entry->d_name);
      if (name.size() != prefix_.size() + 6 || !name.starts_with(prefix_)) continue;
      fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (fd >= 0) break;
    }
    ::closedir(dir);
    return fd;
  }

  const std::string folder_, prefix_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  int fd_ = -1;
  off_t started_ = 0;
  std::thread helper_;
};

// Moves staged files into the target, remembering each step, so that a failure
// part-way can put every replaced file back.
class Commit {
 public:
  Commit(std::string target, std::string staging) : target_(std::move(target)), staging_(std::move(staging)) {}

  bool Folder(const std::string& name) {
    const std::string path = target_ + "/" + name;
    if (IsDirectory(path)) return true;
    std::error_code ec;
    // Parents come first in the plan's order, or through this recursion.
    const std::string parent = fs::path(name).parent_path().generic_string();
    if (!parent.empty() && !Folder(parent)) return false;
    if (!fs::create_directory(path, ec))
      return Fail("文件夹" + QuotedName(name) + "不能建立：" + SystemReason(ec.value()));
    made_.push_back(path);
    touched_.insert(FolderOfPath(path));
    return true;
  }

  bool File(const std::string& name, const std::string& staged) {
    const std::string parent = fs::path(name).parent_path().generic_string();
    if (!parent.empty() && !Folder(parent)) return false;
    const std::string path = target_ + "/" + name;
    // A journal that a crash left beside the file must not be played into the new one.
    if (!SettleJournalOf(path)) return false;
    std::string kept;
    if (fs::exists(fs::symlink_status(path))) {
      kept = staging_ + "/old" + std::to_string(moved_.size());
      if (::rename(path.c_str(), kept.c_str()) != 0) return Fail(QuotedName(name) + "不能替换：" + SystemReason(errno));
    }
    if (::rename(staged.c_str(), path.c_str()) != 0) {
      const std::string text = QuotedName(name) + "不能放入目标文件夹：" + SystemReason(errno);
      if (!kept.empty()) ::rename(kept.c_str(), path.c_str());
      return Fail(text);
    }
    moved_.push_back({path, kept});
    touched_.insert(FolderOfPath(path));
    return true;
  }

  // Every file and folder placed is on disk once each folder that took one is
  // flushed: the files were flushed as they were written.
  void Sync() const {
    for (const std::string& folder : touched_) SyncFolder(folder);
  }

  // Puts the target back as it was.
  void Undo() {
    for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
      if (it->second.empty())
        ::unlink(it->first.c_str());
      else
        ::rename(it->second.c_str(), it->first.c_str());
    }
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) ::rmdir(it->c_str());
  }

 private:
  std::string target_, staging_;
  std::vector<std::string> made_;                           // folders created, parents first
  std::vector<std::pair<std::string, std::string>> moved_;  // file placed -> where the old one waits ("" for none)
  std::set<std::string> touched_;                           // folders given a new name
};

}  // namespace

bool ZipPack(const std::string& archive, const std::string& baseFolder, const std::vector<std::string>& items) {
  return ZipPack(archive, baseFolder, items, PackSelection{});
}

bool ZipPack(const std::string& archive, const std::string& baseFolder, const std::vector<std::string>& items,
             const PackSelection& selection) {
  if (!ReadAllowed(baseFolder) || !WriteAllowed(archive)) return false;
  const fs::path base = ToNativeSeparators(baseFolder);
  // A relative item as an entry name, or empty when it lies outside the base.
  auto relativeOf = [&](const std::string& item, std::string& relative) {
    relative = ToNativeSeparators(item);
    while (!relative.empty() && relative.back() == '/') relative.pop_back();
    while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
    if (UnsafeReason(relative, base.string()).empty()) return true;
    return Fail(QuotedName(item) + "不在要压缩的文件夹内");
  };
  std::vector<Entry> entries;
  std::string relative;
  if (items.empty() && selection.emptyFolders.empty()) {
    if (!Collect(base, "", selection, entries)) return false;
  } else {
    for (const std::string& item : items)
      if (!relativeOf(item, relative) || !Collect(base, relative, selection, entries)) return false;
    for (const std::string& folder : selection.emptyFolders) {
      if (!relativeOf(folder, relative)) return false;
      entries.push_back({relative + "/", {}});
    }
  }
  const std::string target = ToNativeSeparators(archive);
  int error = 0;
  zip_t* za = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (za == nullptr) return Fail(ArchiveName(target) + "不能建立：" + ZipCodeReason(error));
  std::set<std::string> added;  // overlapping items name some entries twice
  for (const Entry& e : entries) {
    if (!added.insert(e.name).second) continue;
    bool ok;
    if (e.source.empty()) {
      ok = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
    } else {
      zip_source_t* src = zip_source_file(za, e.source.c_str(), 0, kWholeFile);
      const zip_int64_t index =
          src == nullptr ? -1 : zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      if (index < 0 && src != nullptr) zip_source_free(src);
      ok = index >= 0;
      // What deflate cannot shrink is stored as it is (method 0).
      if (ok && !zipdetail::WorthDeflating(e.source.string()))
        ok = zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0;
    }
    if (!ok) {
      std::string text = QuotedName(e.name) + "不能压缩：" + ZipErrorText(za);
      zip_discard(za);
      return Fail(text);
    }
  }
  // libzip writes a temporary file beside the archive and renames it at close.
  bool closed = false;
  {
    const WriteBehind writeBehind(target);
    closed = zip_close(za) == 0;
  }
  if (!closed) {
    std::string text = ArchiveName(target) + "不能写入：" + ZipErrorText(za);
    zip_discard(za);
    return Fail(text);
  }
  // libzip does not flush: the archive reaches the disk before it is called made.
  const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced) return Fail(ArchiveName(target) + "不能写入：" + SystemReason(errno));
  SyncFolder(FolderOfPath(target));
  return true;
}

bool ZipEntryNames(const std::string& archive, std::vector<std::string>& names) {
  std::vector<ZipEntrySize> entries;
  if (!ZipEntrySizes(archive, entries)) return false;
  names.clear();
  for (const ZipEntrySize& entry : entries) names.push_back(entry.name);
  return true;
}

bool ZipEntrySizes(const std::string& archive, std::vector<ZipEntrySize>& entries) {
  if (!ReadAllowed(archive)) return false;
  const std::string source = ToNativeSeparators(archive);
  int error = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> za(zip_open(source.c_str(), ZIP_RDONLY, &error), &zip_discard);
  if (!za) return Fail(OpenFailure(source, error));
  // The checks of an unpack into a folder that does not exist: names alone decide.
  std::string why;
  const std::vector<PlannedEntry> plan = PlanUnpack(za.get(), ArchiveSize(source), "/nonexistent-unpack-target",
                                                    std::numeric_limits<zip_uint64_t>::max(), why);
  if (!why.empty()) return Fail(ArchiveName(source) + why);
  entries.clear();
  for (const PlannedEntry& entry : plan)
    entries.push_back({entry.folder ? entry.name + "/" : entry.name, entry.folder ? 0 : entry.size});
  return true;
}

bool ZipUnpack(const std::string& archive, const std::string& targetFolder) {
  if (!ReadAllowed(archive) || !WriteAllowed(targetFolder)) return false;
  const std::string source = ToNativeSeparators(archive);
  const std::string target = ToNativeSeparators(targetFolder);
  int error = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> za(zip_open(source.c_str(), ZIP_RDONLY, &error), &zip_discard);
  if (!za) return Fail(OpenFailure(source, error));
  const bool targetExisted = IsDirectory(target);
  if (!CreateFolder(target)) return Fail("解压的目标文件夹不能建立（请换一个可以写入的位置）");
  // On failure the target is left as it was: a folder this call made goes again.
  auto failed = [&](const std::string& text) {
    if (!targetExisted) ::rmdir(target.c_str());
    return Fail(text);
  };

  std::string why;
  const std::vector<PlannedEntry> plan = PlanUnpack(za.get(), ArchiveSize(source), target, FreeRoom(target), why);
  if (!why.empty()) return failed(ArchiveName(source) + why);

  // Every file is unpacked into a staging folder inside the target (so on the
  // same file system) and moved into place only when all of them came out whole.
  std::string staging = target + "/.unpack-XXXXXX";
  if (::mkdtemp(staging.data()) == nullptr)
    return failed(ArchiveName(source) + "不能解压：临时文件夹不能建立：" + SystemReason(errno));
  auto cleanUp = [&] {
    std::error_code ec;
    fs::remove_all(staging, ec);
  };
  std::vector<std::string> staged(plan.size());
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].folder) continue;
    staged[i] = staging + "/new" + std::to_string(i);
    if (!UnpackEntry(za.get(), plan[i].index, plan[i].size, staged[i], why)) {
      cleanUp();
      return failed(ArchiveName(source) + "中的" + QuotedName(plan[i].name) + "不能解压：" + why);
    }
  }
  if (const int unflushed = FlushStagedFiles(staged); unflushed >= 0) {
    why = FsLastReason();
    cleanUp();
    return failed(ArchiveName(source) + "中的" + QuotedName(plan[unflushed].name) + "不能写入磁盘：" + why);
  }
  Commit commit(target, staging);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].folder ? commit.Folder(plan[i].name) : commit.File(plan[i].name, staged[i])) continue;
    const std::string text = FsLastError();
    commit.Undo();
    cleanUp();
    return failed(ArchiveName(source) + "不能解压：" + text);
  }
  commit.Sync();
  cleanUp();
  return true;
}

}  // namespace platform
