#include "app/first_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "app/staged_folder.h"
#include "app/template_folder.h"
#include "core/data_folders.h"
#include "core/program_identity.h"
#include "core/step_hook.h"
#include "core/unit_tables.h"
#include "datamgmt/backup.h"
#include "datamgmt/on_demand_tables.h"
#include "datamgmt/template_staging.h"
#include "operators/operator_store.h"
#include "operators/operator_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/fs/fs_error.h"
#include "platform/fs/program_folder.h"
#include "platform/ini/encrypted_ini.h"
#include "platform/table/table.h"

namespace app {

namespace {

std::string MarkerPath(const std::string& folder) {
  return operators::SystemFolder(folder) + "/" + operators::kDataStem + ".edb";
}
std::string UnfinishedNotePath(const std::string& folder) { return folder + "/" + kFirstRunUnfinishedNote; }
std::string StagingPath(const std::string& folder) { return folder + "/" + kFirstRunStagingFolder; }
std::string AsidePath(const std::string& folder) { return StagingPath(folder) + "-replaced"; }

void RemoveFirstRunWork(const std::string& folder) {
  platform::RemoveFolderTree(StagingPath(folder), folder);
  platform::RemoveFolderTree(AsidePath(folder), folder);
}

core::StepHook& Steps() {
  static core::StepHook hook;
  return hook;
}

// The voucher table that the "hsk" root carries beside the unit folders.
std::string RootVoucherTablePath(const std::string& folder) {
  return core::DataSubfolder(folder, core::kUnitsFolder) + "/" + core::VoucherTableDef().file;
}

// Remembers whether every step succeeded and the first failure. The failure
// text is made only after the step ran, so it reads the step's own error.
class StepLog {
 public:
  explicit StepLog(std::string* error) : error_(error) {}
  template <typename Describe>
  bool Check(bool ok, Describe describe) {
    if (!ok && ok_) {
      ok_ = false;
      if (error_ != nullptr) *error_ = describe();
    }
    return ok;
  }
  bool ok() const { return ok_; }

 private:
  std::string* error_;
  bool ok_ = true;
};

}  // namespace

bool MakeDataFolder(const std::string& programFolder) {
  // The books, the operators and the settings are nobody else's business,
  // wherever they lie; the owner keeps reading and writing them under any
  // umask. The parents of a missing data folder are made as usual first.
  const auto keepPrivate = [] { ::umask(077); };
  if (platform::IsDirectory(programFolder)) {
    keepPrivate();
    return true;
  }
  const std::size_t slash = programFolder.find_last_of('/');
  const std::string parent = slash == std::string::npos ? std::string() : programFolder.substr(0, slash);
  const bool parentMade = parent.empty() || platform::CreateFolder(parent);
  keepPrivate();
  if (!parentMade) return false;
  if (::mkdir(programFolder.c_str(), 0700) != 0 && errno != EEXIST)
    return platform::FailOnFile("不能建立", programFolder, errno);
  return platform::IsDirectory(programFolder) || platform::FailOnFile("不能建立", programFolder, ENOTDIR);
}

bool HoldsOperatorsOrUnits(const std::string& programFolder) {
  if (platform::FileExists(operators::OperatorTablePath(programFolder))) return true;
  std::vector<std::string> units;
  return platform::ListFolders(core::DataSubfolder(programFolder, core::kUnitsFolder), units) && !units.empty();
}

bool FirstRunUnfinished(const std::string& programFolder) {
  return platform::FileExists(UnfinishedNotePath(programFolder)) && !platform::FileExists(MarkerPath(programFolder));
}

bool NeedsFirstRun(const std::string& programFolder) {
  if (FirstRunUnfinished(programFolder)) return true;
  return !platform::FileExists(MarkerPath(programFolder)) &&
         !platform::FileExists(RootVoucherTablePath(programFolder)) && !HoldsOperatorsOrUnits(programFolder);
}

std::string SettleInterruptedFirstRun(const std::string& programFolder) {
  if (FirstRunUnfinished(programFolder)) return "上次的首次运行设置被中断，没有完成：现在重新设置。";
  // Done, or never begun moving in: its work folders and its note are all that is left.
  RemoveFirstRunWork(programFolder);
  platform::DeleteFileAt(UnfinishedNotePath(programFolder));
  return {};
}

void SetFirstRunStepHook(std::function<void(int step)> hook) { Steps().Set(std::move(hook)); }

bool FirstRunSetup(const FirstRunInputs& inputs, std::string* error) {
  const std::string& folder = inputs.programFolder;
  const std::string templateRoot =
      inputs.templateFolder.empty() ? InstalledTemplateFolder(folder) : inputs.templateFolder;
  const std::string tablePassword = core::RevealPassword(inputs.passwords, core::kTablePasswordIndex);
  StepLog log(error);

  // Nothing is written over an installation that already has operators or units,
  // but for those of a first run cut short: it runs again over what it moved in.
  const bool again = FirstRunUnfinished(folder);
  if (!log.Check(again || !HoldsOperatorsOrUnits(folder),
                 [] { return std::string("程序文件夹中已有操作员或核算单位"); }))
    return false;
  // Without the template there is nothing to set up from.
  if (!log.Check(platform::IsDirectory(templateRoot),
                 [&] { return "模板文件夹" + platform::QuotedPlace(templateRoot) + "不存在"; }))
    return false;

  // Everything is made in a staging folder first and moved in only when complete.
  const std::string staging = StagingPath(folder);
  // A file of the staging folder is named as the file it becomes in the program folder.
  const auto fsError = [&] { return platform::FsLastErrorInStaging(staging); };
  if (!log.Check(platform::RemoveFolderTree(staging, folder) && platform::RemoveFolderTree(AsidePath(folder), folder) &&
                     platform::CreateFolder(staging),
                 fsError))
    return false;
  StagedMoveIn moveIn(staging, folder, AsidePath(folder));
  int step = 0;

  // The template is taken whole or not at all: a link the copy would pass over
  // or a table that does not read to its end refuses the set-up by name.
  std::string templateError;
  log.Check(datamgmt::StageTemplateCopy(templateRoot, staging, inputs.templatePassword.value_or(tablePassword),
                                        tablePassword, {}, &templateError),
            [&] { return templateError; });
  for (const std::string& sub : {core::DataSubfolder(staging, core::kScratchFolder),
                                 core::DataSubfolder(staging, core::kBackupFolder), operators::SystemFolder(staging)})
    log.Check(platform::CreateFolder(sub), fsError);

  // The operator table starts empty and without a password; the default operators fill and protect it.
  log.Check(platform::TableCreate(operators::OperatorTablePath(staging), operators::OperatorTableDef().fields),
            [] { return "操作员表不能建立：" + platform::TableLastError(); });
  operators::DefaultOperatorsSetup setup{
      staging,       staging, tablePassword, inputs.defaultOperatorPassword, inputs.hashCost, core::kEditionCode,
      inputs.message};
  std::string operatorsError;
  log.Check(operators::CreateDefaultOperators(setup, &operatorsError), [&] { return operatorsError; });
  // The tables the modules make when first needed are placed now, empty, so
  // that the folder is whole (and its backup restores) even when the demo data
  // that fills some of them cannot be generated.
  datamgmt::DataPlace staged;
  staged.programFolder = staging;
  staged.tablePassword = [&tablePassword] { return tablePassword; };
  std::string tablesError;
  if (log.ok())
    log.Check(datamgmt::MakeTablesMadeOnDemand(staging, datamgmt::RestoreLayoutOf(staged, datamgmt::kManualRow),
                                               datamgmt::UnmadeTable::Pass, &tablesError),
              [&] { return tablesError; });

  const std::string markPath = operators::SystemFolder(staging) + "/" + operators::kDataStem + ".ini";
  log.Check(platform::WriteEncryptedIni(markPath, core::RevealPassword(inputs.passwords, core::kSettingsPasswordIndex),
                                        "开始", "打开", "1"),
            fsError);
  if (!log.ok()) return false;
  Steps().Reached(step);

  // From the note on, a first run cut short (killed, or the machine down) is
  // run again at the next start, over whatever of it was moved in, until the
  // marker is written.
  if (!again && !log.Check(platform::WriteFileBytes(UnfinishedNotePath(folder), ""), fsError)) return false;
  Steps().Reached(step);
  std::string moveError;
  const auto halfWay = [&](std::size_t moved, std::size_t all) {
    if (moved == all / 2) Steps().Reached(step);
  };
  if (!log.Check(moveIn.Run(&moveError, halfWay), [&] { return "首次运行文件无法放入程序文件夹：" + moveError; })) {
    // Run took its moves back; the note goes only after that.
    if (!again) platform::DeleteFileAt(UnfinishedNotePath(folder));
    return false;
  }
  Steps().Reached(step);
  if (inputs.demoData.shiftDates) inputs.demoData.shiftDates();
  Steps().Reached(step);
  if (inputs.demoData.generate)
    inputs.demoData.generate(tablePassword, core::DataSubfolder(folder, core::kSuppliersFolder),
                             core::DataSubfolder(folder, core::kUnitsFolder),
                             core::DataSubfolder(folder, core::kCustomersFolder),
                             core::DataSubfolder(folder, core::kGoodsFolder), core::kProductLineCode);
  Steps().Reached(step);
  // The marker last: a set-up that did not reach it is taken back whole and runs again.
  if (!log.Check(platform::WriteFileBytes(MarkerPath(folder), ""), fsError)) {
    moveIn.Undo();
    if (!again) platform::DeleteFileAt(UnfinishedNotePath(folder));
    return false;
  }
  Steps().Reached(step);
  moveIn.Commit();
  Steps().Reached(step);
  platform::DeleteFileAt(UnfinishedNotePath(folder));
  Steps().Reached(step);
  return true;
}

}  // namespace app
