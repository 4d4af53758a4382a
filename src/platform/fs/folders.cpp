#include "platform/fs/folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/journals.h"
#include "platform/fs/program_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool Fail(const std::string& what, const std::string& path, const std::error_code& ec) {
  SetFsLastError(what + " " + path + ": " + ec.message());
  return false;
}

enum class EntryKind { kFile, kFolder };

bool List(const std::string& folder, EntryKind kind, std::vector<std::string>& names) {
  names.clear();
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return Fail("cannot list", folder, ec);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    // Folders count only when real (a linked folder could loop); files may be linked.
    bool wanted = kind == EntryKind::kFolder ? it->is_directory(ec) && !it->is_symlink(ec) : it->is_regular_file(ec);
    if (wanted) names.push_back(it->path().filename().string());
  }
  if (ec) return Fail("cannot list", folder, ec);
  std::sort(names.begin(), names.end());
  return true;
}

// Absolute, with "..", "." and the links of the existing leading parts resolved.
fs::path Resolved(const std::string& path, std::error_code& ec) {
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return {};
  return fs::weakly_canonical(absolute, ec);
}

std::string Joined(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

}  // namespace

bool CreateFolder(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (IsDirectory(path)) return true;
  return Fail("cannot create folder", path, ec ? ec : std::make_error_code(std::errc::file_exists));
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
  if (!IsInsideFolder(path, allowedRoot)) {
    SetFsLastError("refused to remove " + path + ": not inside " + allowedRoot);
    return false;
  }
  std::error_code ec;
  fs::file_status status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() != fs::file_type::directory) {
    SetFsLastError("refused to remove " + path + ": not a folder");
    return false;
  }
  fs::remove_all(path, ec);
  if (ec) return Fail("cannot remove", path, ec);
  return true;
}

bool RemoveFolderTree(const std::string& path) { return RemoveFolderTree(path, ProgramFolder()); }

namespace {

// One level of CopyFolderTree; failures are collected in `firstError`.
void CopyTree(const std::string& source, const std::string& destination, const std::function<void()>& onStep,
              CopyDurability durability, const std::function<bool(const std::string&)>& leaveOut, bool& ok,
              std::string& firstError) {
  if (onStep) onStep();
  auto note = [&](bool stepOk) {
    if (!stepOk && ok) {
      ok = false;
      firstError = FsLastError();
    }
  };
  std::vector<std::string> files;
  std::vector<std::string> folders;
  note(ListFiles(source, files) && ListFolders(source, folders));
  note(CreateFolder(destination));
  for (const std::string& name : files) {
    // A journal is settled with its file (CopyFileTo) and never copied.
    if (IsJournalName(name) || (leaveOut && leaveOut(Joined(source, name)))) continue;
    note(CopyFileTo(Joined(source, name), Joined(destination, name), durability));
  }
  for (const std::string& name : folders) {
    std::string target = Joined(destination, name);
    if (name.front() != '.')
      CopyTree(Joined(source, name), target, onStep, durability, leaveOut, ok, firstError);
    else
      note(CreateFolder(target));
  }
}

}  // namespace

bool CopyFolderTree(const std::string& source, const std::string& destination, const std::function<void()>& onStep,
                    CopyDurability durability, const std::function<bool(const std::string&)>& leaveOut) {
  // A destination inside the source would be copied into itself without end.
  std::error_code ec;
  if (IsInsideFolder(destination, source) || Resolved(destination, ec) == Resolved(source, ec)) {
    SetFsLastError("refused to copy " + source + " into " + destination + ": the target lies inside the source");
    return false;
  }
  bool ok = true;
  std::string firstError;
  CopyTree(source, destination, onStep, durability, leaveOut, ok, firstError);
  if (!ok) SetFsLastError(firstError);
  return ok;
}

}  // namespace platform
