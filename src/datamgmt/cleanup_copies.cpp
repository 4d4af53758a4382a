/*
 * Copies data folders into a working folder beside the target, compares each copy with its source,
 * and only then renames the whole set into place. CopyFoldersChecked drives this and calls
 * SameFolderContent after each folder; that comparison walks both trees through Sorted, names
 * before bytes. A set is built as ".new" and takes the target's own name once complete, while the
 * earlier one waits as ".old" until the rename has worked.
 */
#include "datamgmt/cleanup_copies.h"

#include <algorithm>

#include "core/data_folders.h"
#include "core/error_out.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/journals.h"

namespace datamgmt {

namespace {

using core::Fail;

// The folder's sub-folders, or its files but the journals (a copy settles a
// table and leaves its journal behind).
std::vector<std::string> Sorted(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  if (platform::IsDirectory(folder))
    folders ? platform::ListFolders(folder, names) : platform::ListFiles(folder, names);
  names.erase(
      std::remove_if(names.begin(), names.end(), [](const std::string& n) { return platform::IsJournalName(n); }),
      names.end());
  // The two listings are compared position by position, so both need one order, whatever order the
  // file system lists them in.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

const std::vector<std::string>& CleanupFolders() {
  using namespace core;
  static const std::vector<std::string> folders{kPurchasesFolder,  kDocumentsFolder, kSuppliersFolder, kPayrollFolder,
                                                kUnitsFolder,      kCustomersFolder, kPersonnelFolder, kGoodsFolder,
                                                kCommissionFolder, kSalesFolder};
  return folders;
}

bool SameFolderContent(const std::string& a, const std::string& b) {
  const std::vector<std::string> files = Sorted(a, false);
  if (files != Sorted(b, false)) return false;
  for (const std::string& name : files) {
    std::string left, right;
    if (!platform::ReadFileBytes(a + "/" + name, left) || !platform::ReadFileBytes(b + "/" + name, right) ||
        left != right)
      return false;
  }
  const std::vector<std::string> folders = Sorted(a, true);
  if (folders != Sorted(b, true)) return false;
  return std::all_of(folders.begin(), folders.end(),
                     [&](const std::string& name) { return SameFolderContent(a + "/" + name, b + "/" + name); });
}

bool CopyFoldersChecked(const std::string& programFolder, const std::vector<std::string>& names,
                        const std::string& sourceRoot, const std::string& targetRoot, std::string* error,
                        const std::function<void()>& onStep) {
  const std::string fresh = targetRoot + ".new";
  if (!platform::RemoveFolderTree(fresh, programFolder) || !platform::CreateFolder(fresh))
    return Fail(error, platform::FsLastErrorInStaging(fresh));
  for (const std::string& name : names) {
    const std::string source = sourceRoot + "/" + name;
    // A folder the source lacks is left out without an error: asked for "gzk" and "hsk" where only
    // "hsk" exists, the target holds just "hsk". RestoreCleanupBackup counts on this gap and makes
    // the folder empty.
    if (!platform::IsDirectory(source)) continue;
    const bool copied = platform::CopyFolderTree(source, fresh + "/" + name, onStep);
    if (!copied || !SameFolderContent(source, fresh + "/" + name)) {
      // The working copy's files are named as the ones they become.
      const std::string reason = copied ? "复制后的内容与原来的不同" : platform::FsLastErrorInStaging(fresh);
      platform::RemoveFolderTree(fresh, programFolder);
      return Fail(error, name + " 复制不完整：" + reason);
    }
  }
  const std::string old = targetRoot + ".old";
  const bool hadTarget = platform::IsDirectory(targetRoot);
  if (!platform::RemoveFolderTree(old, programFolder) || (hadTarget && !platform::RenameFileTo(targetRoot, old)) ||
      !platform::RenameFileTo(fresh, targetRoot)) {
    // Read before the clean-up below, whose own file operations could replace the last error.
    const std::string reason = platform::FsLastError();
    // Needed when the earlier target was moved aside but the new set did not take its place. If
    // moving it aside was what failed, it still stands and nothing is renamed.
    if (hadTarget && !platform::IsDirectory(targetRoot)) platform::RenameFileTo(old, targetRoot);
    platform::RemoveFolderTree(fresh, programFolder);
    return Fail(error, reason);
  }
  platform::RemoveFolderTree(old, programFolder);
  return true;
}

}  // namespace datamgmt
