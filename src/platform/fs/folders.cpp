/*
 * Creates, lists, removes and copies folders, with the path checks that keep a removal or a copy
 * within bounds. Operations that change the disk ask the write guard before anything else, and
 * listings ask the read guard. IsInsideFolder decides on resolved paths whether one folder lies
 * below another; RemoveFolderTree needs that to be true, CopyFolderTree needs it to be false.
 * Copying goes down the tree level by level, carries on after a failed step, and reports the first
 * failure at the end.
 */
#include "platform/fs/folders.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/journals.h"
#include "platform/fs/program_folder.h"
#include "platform/fs/write_guard.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Only the number is passed on, so the code must carry an errno value, as the system and generic
// categories do on Linux.
bool Fail(std::string_view action, const std::string& path, const std::error_code& ec) {
  return FailOnFile(action, path, ec.value());
}

enum class EntryKind { kFile, kFolder };

// Shared by ListFiles and ListFolders. Names are cleared first, so a refused folder gives an empty
// list, while an error part-way leaves the names read so far, unsorted.
bool List(const std::string& folder, EntryKind kind, std::vector<std::string>& names) {
  names.clear();
  if (!ReadAllowed(folder)) return false;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return Fail("中的文件不能列出", folder, ec);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    // Folders count only when real (a linked folder could loop); files may be linked.
    bool wanted = kind == EntryKind::kFolder ? it->is_directory(ec) && !it->is_symlink(ec) : it->is_regular_file(ec);
    if (wanted) names.push_back(it->path().filename().string());
  }
  // An iterator that fails to advance becomes the end iterator, so the loop stops as if finished
  // and only the error code tells the difference.
  if (ec) return Fail("中的文件不能列出", folder, ec);
  std::sort(names.begin(), names.end());
  return true;
}

// Absolute, with "..", "." and the links of the existing leading parts resolved.
fs::path Resolved(const std::string& path, std::error_code& ec) {
  // Made absolute first, because weakly_canonical can leave a relative path relative when its
  // first part does not exist.
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return {};
  return fs::weakly_canonical(absolute, ec);
}

std::string Joined(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

}  // namespace

bool CreateFolder(const std::string& path) {
  if (!WriteAllowed(path)) return false;
  std::error_code ec;
  // The return value is no use here: it is also false when the folder was already there. The check
  // that follows decides instead.
  fs::create_directories(path, ec);
  if (IsDirectory(path)) return true;
  // A file in the folder's place: that file is named, not a folder that cannot exist.
  if (!ec || ec == std::errc::file_exists)
    return Fail("不能建立", path, std::make_error_code(std::errc::not_a_directory));
  return Fail("不能建立", path, ec);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool ListFiles(const std::string& folder, std::vector<std::string>& names) {
  return List(folder, EntryKind::kFile, names);
}

bool ListFolders(const std::string& folder, std::vector<std::string>& names) {
  return List(folder, EntryKind::kFolder, names);
}

// Compares whole path parts, not text, so "/data/ab" is not inside "/data/a". The root is not
// inside itself, and a path that is empty or cannot be resolved counts as not inside.
bool IsInsideFolder(const std::string& path, const std::string& root) {
  if (path.empty() || root.empty()) return false;
  std::error_code ec;
  fs::path p = Resolved(path, ec);
  if (ec) return false;
  fs::path r = Resolved(root, ec);
  if (ec) return false;
  auto pi = p.begin();
  for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
    if (ri->empty()) continue;  // the empty last part of a root written with a final "/"
    if (pi == p.end() || *pi != *ri) return false;
  }
  // Strictly below: at least one more non-empty part.
  for (; pi != p.end(); ++pi)
    if (!pi->empty()) return true;
  return false;
}

bool RemoveFolderTree(const std::string& path, const std::string& allowedRoot) {
  if (!WriteAllowed(path)) return false;
  // Checked before the folder is looked at, so even a missing folder is refused when it lies
  // outside the allowed root.
  if (!IsInsideFolder(path, allowedRoot)) {
    SetFsLastError("不在可以删除的文件夹" + QuotedPlace(allowedRoot) + "之中，不能删除", path);
    return false;
  }
  std::error_code ec;
  // Looks at the entry itself: a link to a folder has the type of a link and is refused below,
  // instead of its target being emptied.
  fs::file_status status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() != fs::file_type::directory) {
    SetFsLastError("不是文件夹，不能删除", path);
    return false;
  }
  fs::remove_all(path, ec);
  if (ec) return Fail("不能删除", path, ec);
  return true;
}

bool RemoveFolderTree(const std::string& path) { return RemoveFolderTree(path, ProgramFolder()); }

namespace {

// A copy of the thread's last error, needed because later steps of the same copy may overwrite
// that error.
struct CopyFailure {
  std::string reason;
  std::string file;
};

// One level of CopyFolderTree; failures are collected in `firstError`.
void CopyTree(const std::string& source, const std::string& destination, const std::function<void()>& onStep,
              CopyDurability durability, const std::function<bool(const std::string&)>& leaveOut, bool& ok,
              CopyFailure& firstError) {
  if (onStep) onStep();
  // Keeps the first failure only. `ok` and `firstError` are the same objects at every level, so a
  // failure in one sub-folder is not replaced by one in the next.
  auto note = [&](bool stepOk) {
    if (!stepOk && ok) {
      ok = false;
      firstError = {FsLastReason(), FsLastErrorFile()};
    }
  };
  std::vector<std::string> files;
  std::vector<std::string> folders;
  // When the listing fails the copy still goes on with the names gathered so far; if the files
  // cannot be listed, the folders are not tried.
  note(ListFiles(source, files) && ListFolders(source, folders));
  // Must come before the file copies, which write into this folder.
  note(CreateFolder(destination));
  for (const std::string& name : files) {
    // A journal is settled with its file (CopyFileTo) and never copied.
    if (IsJournalName(name) || (leaveOut && leaveOut(Joined(source, name)))) continue;
    note(CopyFileTo(Joined(source, name), Joined(destination, name), durability));
  }
  for (const std::string& name : folders) {
    std::string target = Joined(destination, name);
    // A folder such as ".work" is made at the destination, but its content is not visited.
    if (name.front() != '.')
      CopyTree(Joined(source, name), target, onStep, durability, leaveOut, ok, firstError);
    else
      note(CreateFolder(target));
  }
}

}  // namespace

bool CopyFolderTree(const std::string& source, const std::string& destination, const std::function<void()>& onStep,
                    CopyDurability durability, const std::function<bool(const std::string&)>& leaveOut) {
  if (!ReadAllowed(source) || !WriteAllowed(destination)) return false;
  // A destination inside the source would be copied into itself without end.
  std::error_code ec;
  // IsInsideFolder is strict, so copying a folder onto itself needs the separate comparison. Both
  // work on resolved paths and so also catch a destination reached through a link.
  if (IsInsideFolder(destination, source) || Resolved(destination, ec) == Resolved(source, ec)) {
    SetFsLastError("在要复制的文件夹" + QuotedPlace(source) + "之中，不能复制到那里", destination);
    return false;
  }
  bool ok = true;
  CopyFailure firstError;
  CopyTree(source, destination, onStep, durability, leaveOut, ok, firstError);
  // Puts the first failure back, as the steps after it may have left another one.
  if (!ok) SetFsLastError(firstError.reason, firstError.file);
  return ok;
}

}  // namespace platform
