/*
 * Moves a staged tree file by file into the target by renaming, keeping a journal of what it did
 * so that the whole can be reversed. Run fills the journal through MakeFolder and MoveFile, and
 * Undo reads it backwards. A successful Run is still provisional: without a following Commit the
 * destructor takes everything back. Undo and Commit both delete the staging folder, so an object
 * serves one move only.
 */
#include "app/staged_folder.h"

#include <algorithm>

#include "platform/fs/program_folder.h"
#include "platform/fs/system_reason.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Why `path` could not be placed, naming it within the program folder.
std::string Refusal(const fs::path& path, const std::string& why) { return platform::QuotedPlace(path.string()) + why; }

}  // namespace

StagedMoveIn::StagedMoveIn(std::string staging, std::string target, std::string asideFolder)
    : staging_(std::move(staging)), target_(std::move(target)), aside_(std::move(asideFolder)) {}

StagedMoveIn::~StagedMoveIn() {
  if (!done_) Undo();
}

bool StagedMoveIn::MakeFolder(const fs::path& folder, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  // Parents first, each remembered so that Undo removes exactly what was made.
  if (folder.has_parent_path() && folder.parent_path() != folder && !MakeFolder(folder.parent_path(), error))
    return false;
  // The parent exists by now, which matters because create_directory makes a single level only.
  if (!fs::create_directory(folder, ec)) {
    if (error) *error = Refusal(folder, ec ? "不能建立：" + platform::SystemReason(ec.value()) : "不是文件夹");
    return false;
  }
  createdFolders_.push_back(folder);
  return true;
}

bool StagedMoveIn::MoveFile(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  Moved entry{to, {}};
  // symlink_status looks at a link itself, so an existing link is moved aside as a link, even when
  // what it points to is gone.
  if (fs::exists(fs::symlink_status(to, ec))) {
    if (fs::is_directory(fs::symlink_status(to, ec))) {
      if (error) *error = Refusal(to, "已是一个文件夹");
      return false;
    }
    // The place below the target is kept: target/a/b.ini waits as aside/a/b.ini, so equal file
    // names from different folders don't collide.
    entry.aside = aside_ / fs::relative(to, target_);
    if (!MakeFolder(entry.aside.parent_path(), error)) return false;
    fs::rename(to, entry.aside, ec);
    if (ec) {
      if (error) *error = Refusal(to, "不能移开：" + platform::SystemReason(ec.value()));
      return false;
    }
  }
  fs::rename(from, to, ec);
  if (ec) {
    // This file is not in the journal yet, so Undo would not know of it; the replaced file has to
    // go back here.
    if (!entry.aside.empty()) fs::rename(entry.aside, to, ec);
    if (error) *error = Refusal(to, "不能放入：" + platform::SystemReason(ec.value()));
    return false;
  }
  moved_.push_back(std::move(entry));
  return true;
}

bool StagedMoveIn::Run(std::string* error, const std::function<void(std::size_t moved, std::size_t all)>& onMoved) {
  std::error_code ec;
  // The tree is listed completely before anything moves, since the renames take files out of the
  // folders being walked.
  std::vector<fs::path> files, folders;
  for (fs::recursive_directory_iterator it(staging_, ec), end; !ec && it != end; it.increment(ec))
    (it->is_directory() ? folders : files).push_back(it->path());
  if (ec) {
    if (error) *error = Refusal(staging_, "中的文件无法列出：" + platform::SystemReason(ec.value()));
    return false;
  }
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {  // empty ones too
    if (!MakeFolder(target_ / fs::relative(folder, staging_), error)) {
      Undo();
      return false;
    }
  }
  for (const fs::path& file : files) {
    const fs::path to = target_ / fs::relative(file, staging_);
    if (!MakeFolder(to.parent_path(), error) || !MoveFile(file, to, error)) {
      Undo();
      return false;
    }
    if (onMoved) onMoved(moved_.size(), files.size());
  }
  return true;
}

void StagedMoveIn::Undo() {
  std::error_code ec;
  // The new file goes before the old one returns to its name. Folders follow once the files are
  // out, children before parents, because remove takes only an empty folder.
  for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
    fs::remove(it->target, ec);
    if (!it->aside.empty()) fs::rename(it->aside, it->target, ec);
  }
  moved_.clear();
  for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) fs::remove(*it, ec);  // only when empty
  createdFolders_.clear();
  RemoveWorkFolders();
  done_ = true;
}

void StagedMoveIn::Commit() {
  moved_.clear();
  createdFolders_.clear();
  RemoveWorkFolders();
  done_ = true;
}

void StagedMoveIn::RemoveWorkFolders() {
  std::error_code ec;
  fs::remove_all(aside_, ec);
  fs::remove_all(staging_, ec);
}

}  // namespace app
