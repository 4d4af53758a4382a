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
#include "datamgmt/files_beside_the_books.h"
#include "datamgmt/kept_units.h"
#include "datamgmt/on_demand_tables.h"
#include "datamgmt/pack_staging.h"
#include "datamgmt/restore_swap.h"
#include "operators/operator_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/fs/write_guard.h"
#include "platform/table/table.h"
#include "platform/table/table_journals.h"
#include "platform/text/quoted_name.h"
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

// What the user is told of a pack its restore would refuse.
constexpr const char* kUnrestorableAdvice =
    "。\n这样的备份将不能恢复，原有的备份没有被替换。请先运行数据修复，或用以前的备份恢复数据。";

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
                 const std::function<void()>& step, std::vector<UndescribedBook>* leftOut) {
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
  // Books the data's own tables do not describe stay out: its restore would refuse them.
  std::vector<std::string> units;
  if (const std::string why =
          UnitsListedIn(operators::UnitTablePath(programFolder), content.restoredAs.tablePassword, &units);
      !why.empty())
    return Fail(
        error,
        failed + platform::QuotedName(std::string(operators::kDataStem) + "/" + operators::UnitTableDef().file) + why);
  std::vector<UndescribedBook> outside = BooksNotDescribed(programFolder, units, content.restoredAs.tablePassword);
  std::set<std::string> undescribed;
  for (const UndescribedBook& book : outside) undescribed.insert(book.place);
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
  selection.leaveOut = [&](const std::string& path) {
    if (!path.starts_with(below)) return true;
    const std::string place = path.substr(below.size());
    if (IsBesideTheBooks(place)) outside.push_back({place, "不是账套的数据"});
    return !IsPackedBookFile(place) || undescribed.count(place) > 0;
  };
  selection.leaveOutFolder = [&](const std::string& path) {
    return path.starts_with(below) && undescribed.count(path.substr(below.size())) > 0;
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
  // An archive its own restore would refuse is not made: it is taken back
  // here as its restore takes it, and the older one stays unless it passes.
  if (const ArchiveTakenBack taken =
          TakeArchiveBack(packed, stagingFolder.Path() + "/check", programFolder, content.restoredAs);
      !taken.fault.empty())
    return Fail(error, failed + taken.fault + kUnrestorableAdvice);
  PackSteps().Reached(reached);
  if (::rename(packed.c_str(), archive.c_str()) != 0) {
    platform::FailOnFile("不能替换", archive, errno);
    return Fail(error, "压缩失败：" + platform::FsErrorText(platform::FsLastReason(), archive, stagingParent));
  }
  platform::SyncFolder(stagingParent);
  PackSteps().Reached(reached);
  if (leftOut) *leftOut = std::move(outside);
  return true;
}

ArchiveTakenBack TakeArchiveBack(const std::string& archive, const std::string& into, const std::string& programFolder,
                                 const RestoreLayout& layout) {
  ArchiveTakenBack taken;
  const auto unusable = [&taken](std::string why) {
    taken.fault = std::move(why);
    return taken;
  };
  const auto failed = [&taken](std::string why) {
    taken.fault = std::move(why);
    taken.unpacked = false;
    return taken;
  };
  std::vector<platform::ZipEntrySize> entries;
  if (!platform::ZipEntrySizes(archive, entries)) return unusable(platform::FsLastError());
  const std::vector<std::string> names = LayoutTopNames(layout);
  const std::set<std::string> allowed(names.begin(), names.end());
  for (const platform::ZipEntrySize& entry : entries) {
    const std::string top = TopName(entry.name);
    if (!allowed.count(top)) return unusable("其中有不属于备份的内容“" + top + "”");
    taken.tops.insert(top);
  }
  if (taken.tops.empty()) return unusable("其中没有数据");
  if (const std::string fault = ArchiveEntryFault(entries); !fault.empty()) return unusable(fault);
  if (!platform::ZipUnpack(archive, into)) return failed(platform::FsLastErrorInStaging(into));
  // A folder the archive lacks was empty when it was packed (ZIP tools drop
  // empty folders): it replaces the program folder's one as an empty folder.
  for (const std::string& folder : layout.folders) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(into + "/" + folder, ec))) continue;
    if (!platform::CreateFolder(into + "/" + folder)) return failed(platform::FsLastErrorInStaging(into));
    taken.tops.insert(folder);
  }
  // The units added since an automatic backup keep their books as they are
  // (the unit folder lies in a module folder, which the loop above has made).
  if (std::string why; !KeepUnitsAddedSince(into, programFolder, layout, &taken.kept, &why)) return failed(why);
  RemoveRetiredBookFiles(into);
  // The copy is checked as data before anything of the program folder is touched.
  taken.fault = StagedDataFault(into, programFolder, layout);
  if (taken.fault.empty()) taken.fault = BookLayoutFault(into, layout.tablePassword);
  return taken;
}

bool RestoreArchive(const std::string& archive, const std::string& programFolder, const RestoreLayout& layout,
                    std::string* error, std::vector<std::string>* keptUnits) {
  if (!platform::WriteAllowed(programFolder)) return Fail(error, "恢复失败：" + platform::FsLastReason());
  if (!platform::FileExists(archive)) return Fail(error, "备份数据不存在");
  if (!SettleTables(error)) return false;

  std::string why;
  const std::string staging = MakeOwnStagingFolder(programFolder, kRestoreStagingStem, &why);
  if (staging.empty()) return Fail(error, "恢复失败：" + why);
  auto refuse = [&](const std::string& text) {
    platform::RemoveFolderTree(staging, programFolder);
    return Fail(error, text);
  };
  const ArchiveTakenBack taken = TakeArchiveBack(archive, staging + "/new", programFolder, layout);
  if (!taken.fault.empty()) return refuse((taken.unpacked ? "备份文件不能使用：" : "恢复失败：") + taken.fault);
  // What the data folder holds beside its books stays where it is.
  const std::vector<std::string> tops(taken.tops.begin(), taken.tops.end());
  if (!CarryFilesBesideTheBooks(programFolder, staging + "/new", tops, &why)) return refuse("恢复失败：" + why);
  if (std::string settle; !SettleTables(&settle)) return refuse(settle);
  // Each top-level folder or file of the archive takes the place of the old one whole.
  if (!SwapStagedData(programFolder, staging, tops, &why)) return Fail(error, "恢复失败：" + why);
  if (keptUnits) *keptUnits = taken.kept;
  return true;
}

}  // namespace datamgmt
