#include "datamgmt/data_archive.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <utility>

#include "core/data_folders.h"
#include "core/error_out.h"
#include "core/step_hook.h"
#include "datamgmt/book_files.h"
#include "datamgmt/kept_units.h"
#include "datamgmt/on_demand_tables.h"
#include "datamgmt/pack_staging.h"
#include "datamgmt/restore_swap.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/fs/write_guard.h"
#include "platform/table/table.h"
#include "platform/table/table_journals.h"
#include "platform/zip/zip_archive.h"

namespace datamgmt {

namespace fs = std::filesystem;

namespace {

using core::Fail;

// No copy or swap while a save over several tables is under way; the tables
// open here are written back and closed, so the files on disk are whole.
bool SettleTables(std::string* error) {
  if (platform::TableInTransaction()) return Fail(error, "数据正在保存，请稍后再试");
  if (!platform::TableCloseAll()) return Fail(error, "数据表无法写回：" + platform::TableLastError());
  return true;
}

// The first part of an entry name ("hsk/1001/pz.edb" -> "hsk").
std::string TopName(const std::string& entry) { return entry.substr(0, entry.find('/')); }

core::StepHook& PackSteps() {
  static core::StepHook hook;
  return hook;
}

}  // namespace

const std::vector<std::string>& ModuleFolders() {
  using namespace core;
  static const std::vector<std::string> folders = {
      kReconciliationFolder, kPayrollFolder,   kPersonnelFolder, kUnitsFolder, kCommissionFolder, kGoodsFolder,
      kPricesFolder,         kCustomersFolder, kSuppliersFolder, kSalesFolder, kPurchasesFolder,  kDocumentsFolder};
  return folders;
}

std::string SystemFolder(const std::string& stem) { return stem; }
std::string SettingsFileName(const std::string& stem) { return stem + ".ini"; }

void SetPackStepHook(std::function<void(int step)> hook) { PackSteps().Set(std::move(hook)); }

std::string MakeOwnStagingFolder(const std::string& parent, const std::string& stem, std::string* error) {
  // `parent` is the user's own folder or one of the data folder: named as such.
  if (!platform::CreateFolder(parent)) {
    Fail(error, platform::FsErrorText(platform::FsLastReason(), platform::FsLastErrorFile(), parent));
    return {};
  }
  for (int n = 0; n < 1000; ++n) {
    const std::string path = parent + "/" + stem + (n == 0 ? std::string() : std::to_string(n));
    if (::mkdir(path.c_str(), 0777) == 0) return path;
    if (errno != EEXIST) {
      platform::FailOnFile("不能建立", path, errno);
      Fail(error, platform::FsLastErrorInStaging(path, parent));
      return {};
    }
  }
  Fail(error, platform::QuotedPlace(parent, parent) + "中无法建立临时文件夹");
  return {};
}

bool PackArchive(const std::string& programFolder, const ArchiveContent& content, const std::string& stagingParent,
                 const std::string& stagingStem, const std::string& archive, std::string* error,
                 const std::function<void()>& step) {
  const std::string failed = content.failure + "：";
  // Books at the data folder's path that are no longer the ones this copy holds are not packed.
  if (!platform::ReadAllowed(programFolder)) return Fail(error, failed + platform::FsLastReason());
  if (!SettleTables(error)) return false;
  // A save that a crash interrupted is finished at the tables' own place
  // first: the archive holds whole tables and no journal.
  for (const std::string& folder : content.folders) {
    if (!platform::TableSettleFolder(programFolder + "/" + folder))
      return Fail(error, failed + platform::TableLastError());
  }
  // What the program calls made must restore: a table a module makes on
  // demand and has not made yet is made now, before anything is written.
  if (std::string why; !MakeTablesMadeOnDemand(programFolder, content.restoredAs, UnmadeTable::Refuse, &why))
    return Fail(error, failed + why);
  // What a killed pack left here goes first: it would only fill the disk.
  RemoveLeftPackStaging(stagingParent);
  // The folder is noted before the staging folder is made in it: the next
  // start finds what this pack leaves there if it is killed at any step,
  // wherever it stages. The note outlives the staging folder.
  if (std::string refusal = PackStaging::RefusalOf(stagingParent, stagingStem); !refusal.empty())
    return Fail(error, failed + refusal);
  std::string stagingError;
  const NotedPackPlace noted(programFolder, stagingParent, &stagingError);
  if (!noted.Noted()) return Fail(error, failed + "备份所在的文件夹无法记下：" + stagingError);
  const PackStaging stagingFolder(stagingParent, stagingStem, &stagingError);
  if (stagingFolder.Path().empty()) return Fail(error, failed + stagingError);
  int reached = 0;
  PackSteps().Reached(reached);
  // The archive being written lives in the staging folder, so a pack killed at
  // any moment leaves nothing else; it then replaces the older one by a rename.
  // The tables are packed from their own place, written back and closed above.
  const std::string packed = stagingFolder.Path() + "/" + fs::path(archive).filename().string();
  std::vector<std::string> items;
  platform::PackSelection selection;
  // Only the files of the books go in, so that the restore takes back all it
  // holds: a file the books do not have is no part of them. The voucher
  // window's copies of the year stay out: the window makes them again after a
  // restore, as it does after any change it did not follow.
  const std::string below = fs::path(programFolder + "/").lexically_normal().string();
  selection.leaveOut = [&below](const std::string& path) {
    return !path.starts_with(below) || !IsPackedBookFile(path.substr(below.size()));
  };
  selection.hiddenFoldersEmpty = true;
  for (const std::string& folder : content.folders) {
    // A module folder that is not there is packed empty: a restore gives it back so.
    (platform::IsDirectory(programFolder + "/" + folder) ? items : selection.emptyFolders).push_back(folder);
    PackSteps().Reached(reached);
    if (step) step();
  }
  items.insert(items.end(), content.files.begin(), content.files.end());
  PackSteps().Reached(reached);
  if (!platform::ZipPack(packed, programFolder, items, selection))
    return Fail(error, "压缩失败：" + platform::FsLastError());
  // An archive its own restore would refuse (a file larger than one of its
  // kind can be) is not made: the older one stays.
  std::vector<platform::ZipEntrySize> entries;
  if (!platform::ZipEntrySizes(packed, entries)) return Fail(error, failed + platform::FsLastError());
  if (std::string fault = ArchiveEntryFault(entries); !fault.empty())
    return Fail(error, failed + "备份将不能恢复：" + fault);
  PackSteps().Reached(reached);
  if (::rename(packed.c_str(), archive.c_str()) != 0) {
    platform::FailOnFile("不能替换", archive, errno);
    return Fail(error, "压缩失败：" + platform::FsErrorText(platform::FsLastReason(), archive, stagingParent));
  }
  platform::SyncFolder(stagingParent);
  PackSteps().Reached(reached);
  return true;
}

bool RestoreArchive(const std::string& archive, const std::string& programFolder, const RestoreLayout& layout,
                    std::string* error, std::vector<std::string>* keptUnits) {
  if (!platform::WriteAllowed(programFolder)) return Fail(error, "恢复失败：" + platform::FsLastReason());
  if (!platform::FileExists(archive)) return Fail(error, "备份数据不存在");
  std::vector<platform::ZipEntrySize> entries;
  if (!platform::ZipEntrySizes(archive, entries)) return Fail(error, "备份文件不能使用：" + platform::FsLastError());
  const std::vector<std::string> names = LayoutTopNames(layout);
  const std::set<std::string> allowed(names.begin(), names.end());
  std::set<std::string> tops;
  for (const platform::ZipEntrySize& entry : entries) {
    const std::string top = TopName(entry.name);
    if (!allowed.count(top)) return Fail(error, "备份文件不能使用：其中有不属于备份的内容“" + top + "”");
    tops.insert(top);
  }
  if (tops.empty()) return Fail(error, "备份文件不能使用：其中没有数据");
  if (const std::string fault = ArchiveEntryFault(entries); !fault.empty())
    return Fail(error, "备份文件不能使用：" + fault);
  if (!SettleTables(error)) return false;

  std::string why;
  const std::string staging = MakeOwnStagingFolder(programFolder, kRestoreStagingStem, &why);
  if (staging.empty()) return Fail(error, "恢复失败：" + why);
  auto removeStaging = [&] { platform::RemoveFolderTree(staging, programFolder); };
  if (!platform::ZipUnpack(archive, staging + "/new")) {
    why = platform::FsLastErrorInStaging(staging + "/new");
    removeStaging();
    return Fail(error, "恢复失败：" + why);
  }
  // A folder the archive lacks was empty when it was packed (ZIP tools drop
  // empty folders): it replaces the program folder's one as an empty folder.
  for (const std::string& folder : layout.folders) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(staging + "/new/" + folder, ec))) continue;
    if (!platform::CreateFolder(staging + "/new/" + folder)) {
      why = platform::FsLastErrorInStaging(staging + "/new");
      removeStaging();
      return Fail(error, "恢复失败：" + why);
    }
    tops.insert(folder);
  }
  // The units added since an automatic backup keep their books as they are
  // (the unit folder lies in a module folder, which the loop above has made).
  std::vector<std::string> kept;
  if (!KeepUnitsAddedSince(staging + "/new", programFolder, layout, &kept, &why)) {
    removeStaging();
    return Fail(error, "恢复失败：" + why);
  }
  RemoveRetiredBookFiles(staging + "/new");
  // The copy is checked as data before anything of the program folder is touched.
  why = StagedDataFault(staging + "/new", programFolder, layout);
  if (why.empty()) why = BookLayoutFault(staging + "/new", layout.tablePassword);
  if (!why.empty()) {
    removeStaging();
    return Fail(error, "备份文件不能使用：" + why);
  }
  if (!SettleTables(error)) {
    removeStaging();
    return false;
  }
  // Each top-level folder or file of the archive takes the place of the old one whole.
  if (!SwapStagedData(programFolder, staging, {tops.begin(), tops.end()}, &why)) return Fail(error, "恢复失败：" + why);
  if (keptUnits) *keptUnits = std::move(kept);
  return true;
}

}  // namespace datamgmt
