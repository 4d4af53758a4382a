/*
 * Checks the decision whether an automatic backup is due when the program starts or shuts down.
 * The first test feeds switch values and times straight to the pure rules; the second goes through
 * the encrypted settings file in a program folder, changing one setting at a time so that each
 * answer can be traced to the last write. The current time is passed in, which keeps the results
 * independent of the clock.
 */
#include "app/startup_backup.h"

#include <gtest/gtest.h>

#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/ini/encrypted_ini.h"
#include "support/test_support.h"

namespace {

using platform::MakeDateTime;

TEST(StartupBackupDue, OnlyWhenSwitchedOnAndNotYetToday) {
  // The rule compares calendar days and not elapsed hours: 18:00 on 28 February is only 15.5 hours
  // before this moment, yet a backup is due. A time later on the same day, 23:00, still counts as
  // done today.
  const auto now = MakeDateTime(2026, 3, 1, 9, 30);
  struct Case {
    const char* switchValue;
    const char* last;
    bool due;
  } cases[] = {
      {"0", "", true},
      {"0", "2026-02-28 18:00:00", true},  // yesterday, the last day of the month before
      {"0", "2025-12-31 23:59:59", true},
      {"0", "2026-03-01 08:00:00", false},  // earlier today
      {"0", "2026-03-01 23:00:00", false},
      {"1", "", false},
      {"", "", false},
      {"00", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::StartupBackupDue(c.switchValue, c.last, now), c.due) << c.switchValue << " / " << c.last;
  // The shutdown rule takes the switch alone and has no last-backup time to compare.
  EXPECT_TRUE(app::ShutdownBackupDue("0"));
  EXPECT_FALSE(app::ShutdownBackupDue(""));
  EXPECT_FALSE(app::ShutdownBackupDue("1"));
}

TEST(StartupBackupCheck, ReadsTheEncryptedSettingsFile) {
  testsupport::ScopedProgramFolder folder;
  auto settings = core::DefaultInstallationSettings();
  auto store = core::BuildPasswordStore(settings);
  const auto now = MakeDateTime(2026, 3, 1, 9, 30);
  const std::string ini = folder / "cdk.ini";

  // A folder the first run has yet to set up is left as it is.
  EXPECT_FALSE(app::StartupBackupCheck(folder.path(), store, now));
  EXPECT_FALSE(platform::IsDirectory(folder / "bfk"));
  ASSERT_TRUE(platform::CreateFolder(folder / "cdk"));
  ASSERT_TRUE(platform::WriteFileBytes(folder / "cdk/cdk.edb", ""));  // what a first run leaves last

  EXPECT_FALSE(app::StartupBackupCheck(folder.path(), store, now));  // no file: the default "1"
  // The check answered no but still created the backup folder, which it had not done before
  // cdk/cdk.edb existed.
  EXPECT_TRUE(platform::IsDirectory(folder / "bfk"));
  EXPECT_FALSE(app::ShutdownBackupCheck(folder.path(), store));

  // The value 0 means switched on, as in the table of the first test.
  ASSERT_TRUE(platform::WriteEncryptedIni(ini, settings.settingsPassword, "是否开机备份", "1", "0"));
  EXPECT_TRUE(app::StartupBackupCheck(folder.path(), store, now));
  ASSERT_TRUE(
      platform::WriteEncryptedIni(ini, settings.settingsPassword, "自动备份", "备份时间1", "2026-03-01 08:00:00"));
  EXPECT_FALSE(app::StartupBackupCheck(folder.path(), store, now));

  ASSERT_TRUE(platform::WriteEncryptedIni(ini, settings.settingsPassword, "是否关机备份", "1", "0"));
  // Due although a backup of the same day is on record, since that time only holds back the
  // startup backup.
  EXPECT_TRUE(app::ShutdownBackupCheck(folder.path(), store));
}

}  // namespace
