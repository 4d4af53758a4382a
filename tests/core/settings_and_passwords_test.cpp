/*
 * Checks how settings are read from a hand-edited tavrin.conf and how the passwords among them are
 * then kept sealed. A value that is missing or unusable falls back to the one in
 * DefaultInstallationSettings, so most expectations compare a loaded value with either the file's
 * text or that default. LoadInstallationSettings is given the folder to read, while
 * LoadProgramSettings also turns to the executable's folder. Passwords go from the settings
 * through BuildPasswordStore to RevealPassword, which needs the key made together with the sealed
 * elements.
 */
#include <gtest/gtest.h>

#include "core/installation_settings.h"
#include "core/password_store.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/program_folder.h"
#include "support/test_support.h"

namespace {

TEST(InstallationSettings, DefaultsWithoutAFile) {
  testsupport::ScopedProgramFolder folder;
  auto s = core::LoadInstallationSettings(folder.path());
  auto d = core::DefaultInstallationSettings();
  EXPECT_EQ(s.settingsPassword, d.settingsPassword);
  EXPECT_EQ(s.tablePassword, d.tablePassword);
  EXPECT_EQ(s.defaultOperatorPassword, d.defaultOperatorPassword);
  EXPECT_EQ(s.hashCost.opsLimit, core::PasswordHashCost::Interactive().opsLimit);
  EXPECT_EQ(s.hashCost.memLimit, core::PasswordHashCost::Interactive().memLimit);
  EXPECT_EQ(d.defaultOperatorPassword.size(), 3u);
  EXPECT_NE(d.settingsPassword, d.tablePassword);
}

// Blanks around a value and Windows line ends are dropped, so " t-2 " reads as t-2. A readable
// cost below the floor is raised to the minimum, not replaced by the default: ops_limit=0 gives
// Minimum(), while the memory limit is taken as written.
TEST(InstallationSettings, FileValuesWinAndTheCostHasAFloor) {
  testsupport::ScopedProgramFolder folder;
  ASSERT_TRUE(platform::WriteFileBytes(folder / "tavrin.conf",
                                       "[passwords]\r\nsettings=s-1\r\ntables = t-2 \r\ndefault_operator=\r\n"
                                       "[password_hashing]\r\nops_limit=0\r\nmem_limit=1048576\r\n"));
  auto s = core::LoadInstallationSettings(folder.path());
  EXPECT_EQ(s.settingsPassword, "s-1");
  EXPECT_EQ(s.tablePassword, "t-2");
  EXPECT_EQ(s.defaultOperatorPassword, core::DefaultInstallationSettings().defaultOperatorPassword);  // blank keeps it
  EXPECT_EQ(s.hashCost.opsLimit, core::PasswordHashCost::Minimum().opsLimit);
  EXPECT_EQ(s.hashCost.memLimit, 1048576u);
}

// The file is edited by hand: UTF-8, a byte-order mark allowed, Chinese passwords
// read as typed; a cost that is no whole number keeps the default.
TEST(InstallationSettings, AHandEditedUtf8FileIsReadAsTyped) {
  testsupport::ScopedProgramFolder folder;
  ASSERT_TRUE(platform::WriteFileBytes(folder / "tavrin.conf",
                                       "\xEF\xBB\xBF[passwords]\ntables=账套密码\nsettings=设置\n"
                                       "[password_hashing]\nops_limit=1e30\nmem_limit=99999999999999999999999\n"));
  auto s = core::LoadInstallationSettings(folder.path());
  EXPECT_EQ(s.tablePassword, "账套密码");
  EXPECT_EQ(s.settingsPassword, "设置");
  // "1e30" must not be read as its leading 1, which would end in the low range; as no whole number
  // it leaves the default. The memory limit has too many digits for 64 bits and is treated the
  // same way.
  EXPECT_EQ(s.hashCost.opsLimit, core::PasswordHashCost::Interactive().opsLimit);
  EXPECT_EQ(s.hashCost.memLimit, core::PasswordHashCost::Interactive().memLimit);
}

TEST(InstallationSettings, TheProgramFolderCopyWinsElseTheOneBesideTheExecutable) {
  // A copy beside this test program stands for the installation's own.
  const std::string beside = platform::ExecutableFolder() + "/tavrin.conf";
  // This file lies outside the scoped folder, and the test overwrites and deletes it, so one
  // already there stops the test first.
  ASSERT_FALSE(platform::FileExists(beside)) << "left over: " << beside;
  ASSERT_TRUE(platform::WriteFileBytes(beside, "[passwords]\ntables=beside-exe\n"));
  testsupport::ScopedProgramFolder dataFolder;
  // Read while the data folder has no file of its own; the second reading follows once it has one.
  const std::string withoutOwn = core::LoadProgramSettings(dataFolder.path()).tablePassword;
  ASSERT_TRUE(platform::WriteFileBytes(dataFolder / "tavrin.conf", "[passwords]\ntables=data-folder\n"));
  const std::string withOwn = core::LoadProgramSettings(dataFolder.path()).tablePassword;
  // Removed before the results are compared, since a copy left behind would stop the next run at
  // the check above.
  platform::DeleteFileAt(beside);
  EXPECT_EQ(withoutOwn, "beside-exe");
  EXPECT_EQ(withOwn, "data-folder");
}

// The download addresses are edited by hand and shown and written elsewhere:
// only an http or https address with a host is taken, anything else keeps the default.
TEST(InstallationSettings, ADownloadAddressMustBeAWebAddress) {
  const struct {
    const char* value;
    bool taken;
  } cases[] = {
      {"https://files.example.cn/tavrin/manual.zip", true},
      {"http://192.168.1.20:8080/sms.zip", true},
      {"HTTP://files.example.cn/a.zip", true},
      {"", false},
      {"ftp://files.example.cn/a.zip", false},
      {"file:///etc/passwd", false},
      {"http://", false},
      {"files.example.cn/a.zip", false},
      {"http://files.example.cn/a b.zip", false},
      {"javascript:alert(1)", false},
  };
  for (const auto& c : cases) {
    testsupport::ScopedProgramFolder folder;
    ASSERT_TRUE(platform::WriteFileBytes(folder / "tavrin.conf",
                                         std::string("[download]\nmanual=") + c.value + "\nupdate=" + c.value + "\n"));
    const auto s = core::LoadInstallationSettings(folder.path());
    EXPECT_EQ(s.manualAddress, c.taken ? c.value : core::kDefaultManualAddress) << c.value;
    EXPECT_EQ(s.updateAddress, c.taken ? c.value : core::kDefaultUpdateAddress) << c.value;
  }
}

TEST(PasswordStore, SealedUnderAKeyOfThisRun) {
  auto settings = core::DefaultInstallationSettings();
  auto a = core::BuildPasswordStore(settings);
  auto b = core::BuildPasswordStore(settings);
  EXPECT_NE(a.key, b.key);
  EXPECT_EQ(a.elements[core::kTablePasswordIndex].find(settings.tablePassword), std::string::npos);
  EXPECT_EQ(core::RevealPassword(a, core::kSettingsPasswordIndex), settings.settingsPassword);
  EXPECT_EQ(core::RevealPassword(a, core::kTablePasswordIndex), settings.tablePassword);
  EXPECT_EQ(core::RevealPassword(a, 2), "");  // reserved
  // An index past the elements gives an empty text, the same answer as for a key that does not
  // fit.
  EXPECT_EQ(core::RevealPassword(a, 9), "");

  // Only the key is exchanged; the sealed elements stay those that opened correctly above.
  a.key = b.key;  // another run's key opens nothing
  EXPECT_EQ(core::RevealPassword(a, core::kTablePasswordIndex), "");
  EXPECT_EQ(core::RevealPassword(core::PasswordStore{}, core::kTablePasswordIndex), "");
}

}  // namespace
