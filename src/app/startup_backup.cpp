/*
 * Decides whether an automatic backup is due by reading the switches and the last backup time from
 * the encrypted settings. The two Check functions fetch the values and leave the decision to the
 * two Due functions, which touch no files.
 */
#include "app/startup_backup.h"

#include "app/first_run.h"
#include "core/data_folders.h"
#include "platform/fs/folders.h"
#include "platform/ini/encrypted_ini.h"

namespace app {

namespace {

std::string SettingsPath(const std::string& folder) { return folder + "/cdk.ini"; }

}  // namespace

bool StartupBackupDue(std::string_view switchValue, std::string_view lastBackup, const platform::DateTime& now) {
  // The switch is on at "0"; other values, an empty one included, mean no backup.
  if (switchValue != "0") return false;
  if (lastBackup.empty()) return true;
  // Only the dates count: a backup at 23:50 is due again at 00:10, while one from 08:00 is not due
  // at 17:00 that day.
  return platform::DateOnly(platform::ToDateTime(lastBackup)) < platform::DateOnly(now);
}

bool ShutdownBackupDue(std::string_view switchValue) { return switchValue == "0"; }

bool StartupBackupCheck(const std::string& programFolder, const core::PasswordStore& passwords,
                        const platform::DateTime& now) {
  if (!NeedsFirstRun(programFolder)) platform::CreateFolder(core::DataSubfolder(programFolder, core::kBackupFolder));
  const std::string path = SettingsPath(programFolder);
  const std::string password = core::RevealPassword(passwords, core::kSettingsPasswordIndex);
  const std::string enabled = platform::ReadEncryptedIni(path, password, "是否开机备份", "1", "1");
  if (enabled != "0") return false;
  return StartupBackupDue(enabled, platform::ReadEncryptedIni(path, password, "自动备份", "备份时间1"), now);
}

bool ShutdownBackupCheck(const std::string& programFolder, const core::PasswordStore& passwords) {
  return ShutdownBackupDue(platform::ReadEncryptedIni(
      SettingsPath(programFolder), core::RevealPassword(passwords, core::kSettingsPasswordIndex), "是否关机备份", "1"));
}

}  // namespace app
