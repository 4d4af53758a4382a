#include "app/first_run.h"

#include "core/program_identity.h"
#include "app/template_folder.h"
#include "operators/operator_store.h"
#include "operators/operator_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/ini/encrypted_ini.h"
#include "platform/table/table.h"

namespace app {

namespace {

std::string MarkerPath(const std::string& folder) {
  return operators::SystemFolder(folder) + "/" + operators::kDataStem + ".edb";
}
std::string RootVoucherTablePath(const std::string& folder) { return folder + "/hsk/pz.edb"; }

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

bool NeedsFirstRun(const std::string& programFolder) {
  return !platform::FileExists(MarkerPath(programFolder)) && !platform::FileExists(RootVoucherTablePath(programFolder));
}

bool FirstRunSetup(const FirstRunInputs& inputs, std::string* error) {
  const std::string& folder = inputs.programFolder;
  const std::string templateRoot =
      inputs.templateFolder.empty() ? InstalledTemplateFolder(folder) : inputs.templateFolder;
  const std::string tablePassword = core::RevealPassword(inputs.passwords, core::kTablePasswordIndex);
  const bool hadVoucherTable = platform::FileExists(RootVoucherTablePath(folder));
  StepLog log(error);

  // Without the template there is nothing to set up from: stop before anything is written.
  if (!log.Check(platform::IsDirectory(templateRoot), [&] { return "模板文件夹不存在: " + templateRoot; })) return false;

  const auto fsError = [](const std::string& what) { return [what] { return what + ": " + platform::FsLastError(); }; };
  for (const std::string& sub : {folder + "/lsk", folder + "/bfk", operators::SystemFolder(folder)})
    log.Check(platform::CreateFolder(sub), fsError(sub));

  // The operator table starts empty and without a password; the default operators fill and protect it.
  log.Check(platform::TableCreate(operators::OperatorTablePath(folder), operators::OperatorTableDef().fields),
            [] { return "操作员表: " + platform::TableLastError(); });
  operators::DefaultOperatorsSetup setup{folder, templateRoot, tablePassword, inputs.defaultOperatorPassword,
                                         inputs.hashCost, core::kEditionCode};
  std::string operatorsError;
  log.Check(operators::CreateDefaultOperators(setup, &operatorsError), [&] { return operatorsError; });

  log.Check(platform::CopyFolderTree(templateRoot, folder), fsError("模板复制失败"));

  if (inputs.demoData.shiftDates) inputs.demoData.shiftDates();
  const std::string markPath = operators::SystemFolder(folder) + "/" + operators::kDataStem + ".ini";
  log.Check(platform::WriteEncryptedIni(markPath, core::RevealPassword(inputs.passwords, core::kSettingsPasswordIndex), "开始",
                                        "打开", "1"),
            fsError(markPath));
  if (inputs.demoData.generate)
    inputs.demoData.generate(tablePassword, folder + "/gyk", folder + "/hsk", folder + "/khk", folder + "/spk",
                             core::kProductLineCode);

  if (log.ok()) log.Check(platform::WriteFileBytes(MarkerPath(folder), ""), fsError(MarkerPath(folder)));
  // The template's "hsk\pz.edb" also counts as a marker: take it back so that a failed set-up runs again.
  if (!log.ok() && !hadVoucherTable) platform::DeleteFileAt(RootVoucherTablePath(folder));
  return log.ok();
}

}  // namespace app
