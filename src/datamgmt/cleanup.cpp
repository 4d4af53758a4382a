#include "datamgmt/cleanup.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/data_folders.h"
#include "core/installation_settings.h"
#include "core/scoped_table.h"
#include "core/table_walk.h"
#include "core/unit_books.h"
#include "core/whole_number.h"
#include "datamgmt/book_files.h"
#include "datamgmt/cleanup_copies.h"
#include "datamgmt/data_archive.h"
#include "datamgmt/date_shift.h"
#include "datamgmt/demo_generator.h"
#include "datamgmt/demo_tables.h"
#include "datamgmt/restore_swap.h"
#include "datamgmt/template_staging.h"
#include "datamgmt/unit_book_paths.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/table/table.h"
#include "platform/text/text_ops.h"
#include "vouchers/voucher_lines_write.h"

namespace datamgmt {

namespace {

constexpr const char* kBackupFailed = "备份失败，请重新操作";

std::string Root(const CleanupContext& c, const char* name) { return c.programFolder + "/" + name; }

// Empties every table of the books directly inside the reset folders of
// `root` (a staged copy: a failure discards it whole). A file the books do not
// name is left as it is, whatever its ending.
bool EmptyFolderTables(const CleanupContext& c, const std::string& root, std::string* error) {
  for (const std::string& name : platform::SplitText(kResetFolders, ",")) {
    std::vector<std::string> files;
    platform::ListFiles(root + "/" + name, files);
    for (const std::string& file : files) {
      const std::string path = root + "/" + name + "/" + file;
      if (!HoldsBookTable(path, name + "/" + file)) continue;
      core::ScopedTable table(platform::TableOpen(path, c.tablePassword));
      if (!table || !platform::TableClear(*table) || !table.Close()) {
        *error = platform::TableErrorText(platform::TableLastReason(), path);
        return false;
      }
    }
  }
  return true;
}

// Files of "gzk" below `root` whose extension is a single character (payroll scratch files).
bool DeleteShortExtensionFiles(const std::string& root) {
  const std::string payroll = root + "/" + core::kPayrollFolder;
  std::vector<std::string> files;
  platform::ListFiles(payroll, files);
  for (const std::string& file : files) {
    const auto dot = file.rfind('.');
    if (dot != std::string::npos && dot + 2 == file.size() && !platform::DeleteFileAt(payroll + "/" + file))
      return false;
  }
  return true;
}

// Copies the template into `staging` and gives its tables the table password.
bool StageTemplate(const CleanupContext& c, const std::string& templateFolder, const std::string& staging,
                   std::string* error) {
  if (!platform::IsDirectory(templateFolder)) {
    *error = "模板文件夹" + platform::QuotedPlace(templateFolder) + "不存在";
    return false;
  }
  return StageTemplateCopy(templateFolder, staging, c.templatePassword.value_or(c.tablePassword), c.tablePassword,
                           c.onStep, error);
}

// Every folder and file directly in `folder`.
std::vector<std::string> TopNames(const std::string& folder) {
  std::vector<std::string> folders, files;
  platform::ListFolders(folder, folders);
  platform::ListFiles(folder, files);
  folders.insert(folders.end(), files.begin(), files.end());
  return folders;
}

// A swap's staging folder in the program folder, removed when dropped unless
// the swap took it (SwapStagedData removes it itself, whatever the outcome).
class SwapStaging {
 public:
  SwapStaging(const CleanupContext& c, const char* stem, std::string* error)
      : programFolder_(c.programFolder), path_(MakeOwnStagingFolder(c.programFolder, stem, error)) {}
  ~SwapStaging() {
    if (!path_.empty() && !swapped_) platform::RemoveFolderTree(path_, programFolder_);
  }
  SwapStaging(const SwapStaging&) = delete;
  SwapStaging& operator=(const SwapStaging&) = delete;

  bool Made() const { return !path_.empty(); }
  // The data as it is to be once swapped in.
  std::string Fresh() const { return path_ + "/new"; }
  std::string Path() const { return path_; }
  // Puts every top-level name of Fresh() in place of the program folder's one.
  bool Swap(std::string* error) {
    swapped_ = true;
    return SwapStagedData(programFolder_, path_, TopNames(Fresh()), error);
  }

 private:
  std::string programFolder_;
  std::string path_;
  bool swapped_ = false;
};

}  // namespace

std::string InstalledTemplatePassword(const std::string& programFolder) {
  const std::string templateFolder = platform::InstalledPath(programFolder, "ys");
  return core::LoadInstallationSettings(platform::FolderOfPath(templateFolder)).tablePassword;
}

void ResetDatabases(const CleanupContext& c) {
  const int answer = c.ask(
      "数据初始化是专为输入过演习数据的清理工具；运行初始化清理之后，相当于重新安装了一次本软件，所有的设置、在软件运行"
      "中纪录的数据将全部被"
      "清空。一定要初始化吗？",
      kNoYesButtons);
  if (answer != kAnswerYes) return;
  // The emptied folders and the clean-up copy of the data as it is now are made
  // in a staging folder and swapped in together, as the demo load is.
  platform::TableCloseAll();
  std::string error;
  SwapStaging staging(c, kResetStagingStem, &error);
  const std::string fresh = staging.Fresh();
  const std::vector<std::string> resetFolders = platform::SplitText(kResetFolders, ",");
  if (!staging.Made() || !CopyFoldersChecked(c.programFolder, resetFolders, c.programFolder, fresh, &error, c.onStep) ||
      !CopyFoldersChecked(c.programFolder, CleanupFolders(), c.programFolder, fresh + "/qlk", &error, c.onStep)) {
    c.tell(std::string(kBackupFailed) + "\n" + error, kIconWarning);
    return;
  }
  if (!EmptyFolderTables(c, fresh, &error)) {
    c.tell("清理失败：" + error, kIconError);
    return;
  }
  platform::TableCloseAll();
  if (!DeleteShortExtensionFiles(fresh) || !staging.Swap(&error)) {
    c.tell("清理失败：" + (error.empty() ? platform::FsLastErrorInStaging(fresh) : error), kIconError);
    return;
  }
  c.tell("清理完成", 0);
}

void LoadDemoData(const CleanupContext& c) {
  if (c.ask("将为你提供演示数据，原有设置及软件运行纪录将全被清空。一定要执行吗？", kNoYesButtons) != kAnswerYes)
    return;
  if (c.status) c.status("加载正在运行中");
  // The whole load is made in a staging folder and swapped in as a restore is:
  // a crash at any moment leaves the data as it was or loaded, never half.
  platform::TableCloseAll();
  std::string error;
  SwapStaging staging(c, kDemoLoadStagingStem, &error);
  if (!staging.Made()) {
    c.tell("演示数据无法复制：\n" + error, kIconError);
    return;
  }
  // The clean-up copy "qlk" of the data as it is now, swapped in with the load.
  const std::string cleanupCopy = staging.Path() + "/qlk";
  if (!CopyFoldersChecked(c.programFolder, CleanupFolders(), c.programFolder, cleanupCopy, &error, c.onStep)) {
    c.tell(std::string(kBackupFailed) + "\n" + error, kIconWarning);
    return;
  }
  // The template is staged and resealed with the table password first.
  const std::string templateFolder = platform::InstalledPath(c.programFolder, "ys");
  const std::string templateCopy = staging.Path() + "/template";
  if (!StageTemplate(c, templateFolder, templateCopy, &error)) {
    c.tell("演示数据无法复制：\n" + error, kIconError);
    return;
  }
  // The folders the load changes, as they are now: the template goes over them.
  std::vector<std::string> changed = CleanupFolders();
  std::vector<std::string> templateFolders;
  platform::ListFolders(templateCopy, templateFolders);
  for (const std::string& name : templateFolders)
    if (std::find(changed.begin(), changed.end(), name) == changed.end()) changed.push_back(name);
  const std::string fresh = staging.Fresh();
  if (!CopyFoldersChecked(c.programFolder, changed, c.programFolder, fresh, &error, c.onStep) ||
      !platform::RenameFileTo(cleanupCopy, fresh + "/qlk")) {
    if (error.empty()) error = platform::FsLastErrorInStaging(staging.Path());
    c.tell("演示数据无法复制：\n" + error, kIconError);
    return;
  }
  const bool copied = platform::CopyFolderTree(templateCopy, fresh, c.onStep);
  const std::string copyError = platform::FsLastErrorInStaging(templateCopy);
  if (!copied || !platform::RemoveFolderTree(templateCopy, c.programFolder)) {
    c.tell("演示数据无法复制：\n" + (copied ? platform::FsLastError() : copyError), kIconError);
    return;
  }
  // Told as the first run tells it: the load goes on, the tables named stay as the template had them.
  if (const std::string failed = ShiftDemoDataDates(fresh, c.tablePassword, c.sources.now()); !failed.empty())
    c.tell(DateShiftFailureMessage(failed), kIconError);
  if (!RunDemoSeeds({c.tablePassword, fresh, core::DataSubfolder(fresh, core::kSuppliersFolder),
                     core::DataSubfolder(fresh, core::kUnitsFolder), core::DataSubfolder(fresh, core::kCustomersFolder),
                     c.editionCode},
                    c.sources, &error)) {
    c.tell("演示数据生成失败，数据未作改动：\n" + error, kIconError);
    return;
  }
  platform::TableCloseAll();
  if (!staging.Swap(&error)) {
    c.tell("演示数据无法放入：\n" + error, kIconError);
    return;
  }
  c.tell("加载完成", 0);
  if (c.status) c.status("加载完成");
}

void RestoreCleanupBackup(const CleanupContext& c) {
  // Nothing to restore is said before the question, which would ask about nothing.
  if (!platform::IsDirectory(Root(c, "qlk"))) {
    c.tell("没有可以恢复的备份", kIconWarning);
    return;
  }
  if (c.ask("本次操作可以将数据库恢复到上次清理时的状态，请慎重操作！", kCancelConfirmButtons) != kAnswerConfirm)
    return;
  platform::TableCloseAll();
  std::string error;
  SwapStaging staging(c, kCleanupRestoreStagingStem, &error);
  const std::string fresh = staging.Fresh();
  // The copy's folders and, as the new copy, the data as it is now (a second
  // restore brings it back): both are swapped in together, so a crash leaves
  // the data and its copy both as they were or both swapped.
  if (!staging.Made() ||
      !CopyFoldersChecked(c.programFolder, CleanupFolders(), Root(c, "qlk"), fresh, &error, c.onStep) ||
      !CopyFoldersChecked(c.programFolder, CleanupFolders(), c.programFolder, fresh + "/qlk", &error, c.onStep)) {
    c.tell(std::string(kBackupFailed) + "\n" + error, kIconWarning);
    return;
  }
  // A folder the copy lacks was not there when it was taken: it becomes empty.
  for (const std::string& name : CleanupFolders()) {
    if (!platform::IsDirectory(fresh + "/" + name) && !platform::CreateFolder(fresh + "/" + name)) {
      c.tell("恢复失败！\n" + platform::FsLastErrorInStaging(fresh), kIconError);
      return;
    }
  }
  if (!staging.Swap(&error)) {
    c.tell("恢复失败！\n" + error, kIconError);
    return;
  }
  c.tell("恢复成功！", kIconInformation);
}

bool VoucherInDateRange(int year, int month, int day, const platform::DateTime& from, const platform::DateTime& to) {
  const long date = year * 10000L + month * 100L + day;
  return date >= from.year * 10000L + from.month * 100L + from.day &&
         date <= to.year * 10000L + to.month * 100L + to.day;
}

namespace {

using VoucherKey = std::tuple<int, int, int>;  // 年, 月, 号

VoucherKey KeyOf(const platform::Record& r) {
  return {core::ReadWholeNumber(r, "年"), core::ReadWholeNumber(r, "月"), core::ReadWholeNumber(r, "号")};
}

// The vouchers with a line on the account (and its detail account, if given);
// refused when a block cannot be read, as a voucher past it would keep its
// other lines.
core::Reading<std::set<VoucherKey>> VouchersOnAccount(platform::TableHandle lines, const VoucherAccount& a) {
  const std::string account = platform::Trim(a.account), detail = platform::Trim(a.detail);
  std::set<VoucherKey> keys;
  const core::Reading<std::size_t> walk = core::WalkTable(lines, [&](const platform::Record& r) {
    if (platform::Trim(r.Text("总账科目")) == account &&
        (detail.empty() || platform::Trim(r.Text("明细科目")) == detail))
      keys.insert(KeyOf(r));
  });
  if (!walk) return core::Reading<std::set<VoucherKey>>::Refused(walk.Refusal());
  return keys;
}

}  // namespace

void ClearVouchers(const CleanupContext& c, VoucherCleanup kind, const platform::DateTime& from,
                   const platform::DateTime& to, const VoucherAccount& account) {
  if (kind == VoucherCleanup::None) {
    c.tell("请选择清理项目", 0);
    return;
  }
  if (kind == VoucherCleanup::ByAccount && platform::Trim(account.account).empty()) {
    c.tell("请选择要清理的一级科目", kIconWarning);
    return;
  }
  // By date range and by account delete chosen lines; "全部清空" empties the table.
  const bool range = kind != VoucherCleanup::All;
  if (c.ask(range ? "确定要清除所有选择的凭证纪录吗" : "确定要清空所有的凭证纪录吗", kNoYesButtons) != kAnswerYes)
    return;
  const std::string failed = range ? "删除失败" : "清理失败";
  const std::string path = UnitBookPaths(c.programFolder, c.unitCode).VoucherLines();
  const std::string copyPath = core::DataSubfolder(c.programFolder, core::kScratchFolder) + "/pzbf.edb";
  const core::UnitBooks books(
      core::DataSubfolder(c.programFolder, core::kUnitsFolder) + "/" + c.unitCode, std::string(), c.unitCode,
      c.unitTablePassword ? *c.unitTablePassword : SealedTablePassword(c.tablePassword), c.programFolder);
  bool noneFound = false;  // by account: no voucher has a line on it
  vouchers::VoucherLinesWritten cleared = vouchers::WriteVoucherLines(books, [&](std::string& error) {
    core::ScopedTable lines(platform::TableOpen(path, c.tablePassword));
    if (!lines) return false;
    // A damaged block would pass into the copy and hide vouchers from the
    // choice: the table is refused first, naming it.
    if (!platform::TableReadsWhole(*lines)) {
      error = platform::TableLastError();
      return false;
    }
    // The copy first, checked by its count; nothing is deleted without it.
    bool ok = platform::CreateFolder(core::DataSubfolder(c.programFolder, core::kScratchFolder)) &&
              platform::TableCopyRecords(*lines, copyPath);
    {
      core::ScopedTable copy(ok ? platform::TableOpen(copyPath, c.tablePassword) : 0);
      ok = copy && platform::TableCountsAgree(*copy, *lines);
    }
    if (!ok) {
      error = std::string(kBackupFailed) + "\n" + platform::TableErrorText(platform::TableLastReason(), copyPath);
      return false;
    }
    const core::Reading<std::set<VoucherKey>> found =
        kind == VoucherCleanup::ByAccount ? VouchersOnAccount(*lines, account) : std::set<VoucherKey>{};
    if (!found) {
      error = found.Refusal();
      return false;
    }
    const std::set<VoucherKey>& vouchers = *found;
    noneFound = kind == VoucherCleanup::ByAccount && vouchers.empty();
    const auto chosen = [&](const platform::Record& r) {
      return kind == VoucherCleanup::ByAccount
                 ? vouchers.contains(KeyOf(r))
                 : VoucherInDateRange(static_cast<int>(core::ReadWholeNumber(r, "年")),
                                      static_cast<int>(core::ReadWholeNumber(r, "月")),
                                      static_cast<int>(core::ReadWholeNumber(r, "日")), from, to);
    };
    ok = range ? platform::TableDeleteWhere(*lines, chosen) && platform::TablePurge(*lines)
               : platform::TableClear(*lines);
    if (!ok || !lines.Close()) {
      error = platform::TableLastError();
      return false;
    }
    return true;
  });
  if (cleared.written && noneFound)
    c.tell("没有找到该科目的凭证，未删除任何凭证", kIconInformation);
  else if (cleared.written)
    c.tell(range ? "删除成功" : "清理成功", 0);
  else
    c.tell(failed + "\n" + cleared.why, kIconError);
  // The stored summaries stay as they were kept; one that lost vouchers is named.
  if (!cleared.summariseAgain.empty()) c.tell(cleared.summariseAgain, 0);
}

}  // namespace datamgmt
