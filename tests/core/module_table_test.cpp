// A module opens the unit's tables with its own sealed copy of the table
// password.
#include "core/module_table.h"

#include <gtest/gtest.h>

#include "core/installation_settings.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "support/test_support.h"

namespace {

// Each test starts with one protected table, zzkm.edb, holding a single text field. The password
// is given twice, to TableCreate as a literal and to settings_ as tablePassword; the two must stay
// equal, or no copy built from settings_ opens the table.
class ModuleTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Differs from the table password, so a copy that carried the wrong one of the two would fail
    // to open the table.
    settings_.settingsPassword = "settings-secret";
    settings_.tablePassword = "unit-secret";
    path_ = folder_ / "zzkm.edb";
    ASSERT_TRUE(platform::TableCreate(path_, {{"总账科目", platform::FieldType::Text, 40}}, "unit-secret"))
        << platform::TableLastError();
  }
  // Closes what a test leaves open, also after a failed ASSERT, and runs before folder_ is
  // destroyed.
  void TearDown() override { platform::TableCloseAll(); }

  testsupport::ScopedProgramFolder folder_;
  core::InstallationSettings settings_;
  std::string path_;
};

TEST_F(ModuleTableTest, OpensWithTheModulesCopyAndMakesTheTableCurrent) {
  const core::ModuleTablePassword copy = core::CopyTablePassword(core::BuildPasswordStore(settings_));
  // The copy stays sealed: the password is nowhere in it.
  EXPECT_EQ(copy.sealed.find("unit-secret"), std::string::npos);
  const platform::TableHandle handle = core::OpenModuleTable(path_, copy);
  ASSERT_NE(handle, 0) << platform::TableLastError();
  EXPECT_EQ(platform::TableSelected(), handle);
  EXPECT_EQ(platform::TableFieldName(handle, 1), "总账科目");
}

TEST_F(ModuleTableTest, AWrongOrDamagedCopyOpensNothing) {
  core::InstallationSettings other = settings_;
  other.tablePassword = "another";
  const core::ModuleTablePassword wrong = core::CopyTablePassword(core::BuildPasswordStore(other));
  core::ModuleTablePassword damaged = core::CopyTablePassword(core::BuildPasswordStore(settings_));
  // Flipping one bit keeps the length, so the damage has to be noticed from the content.
  damaged.sealed.back() ^= 1;
  core::ModuleTablePassword staleKey = core::CopyTablePassword(core::BuildPasswordStore(settings_));
  // Every BuildPasswordStore call makes a new key, so this one does not fit the sealed bytes even
  // though the settings are the same.
  staleKey.key = core::BuildPasswordStore(settings_).key;  // the key of another run
  for (const auto& copy : {wrong, damaged, staleKey, core::ModuleTablePassword{}})
    EXPECT_EQ(core::OpenModuleTable(path_, copy), 0);
  EXPECT_EQ(
      core::OpenModuleTable(folder_ / "missing.edb", core::CopyTablePassword(core::BuildPasswordStore(settings_))), 0);
  EXPECT_FALSE(platform::TableLastError().empty());
}

TEST_F(ModuleTableTest, CreatesTablesWithTheUnitPasswordOrNotAtAll) {
  const core::ModuleTablePassword copy = core::CopyTablePassword(core::BuildPasswordStore(settings_));
  const std::string made = folder_ / "bbzt.edb";
  ASSERT_TRUE(core::CreateModuleTable(made, {{"名称", platform::FieldType::Text, 30}}, copy))
      << platform::TableLastError();
  EXPECT_EQ(platform::TableOpen(made, ""), 0);  // protected
  // Opened through the platform with the plain password, so the check does not lean on
  // OpenModuleTable reading the copy the same way.
  const platform::TableHandle handle = platform::TableOpen(made, "unit-secret");
  ASSERT_NE(handle, 0) << platform::TableLastError();
  EXPECT_EQ(platform::TableFieldName(handle, 1), "名称");
  platform::TableClose(handle);

  const std::string refused = folder_ / "none.edb";
  EXPECT_FALSE(
      core::CreateModuleTable(refused, {{"名称", platform::FieldType::Text, 30}}, core::ModuleTablePassword{}));
  // A refused copy must stop the creation before a file appears; otherwise a table without the
  // unit's password would stay on disk.
  EXPECT_FALSE(platform::FileExists(refused));
}

}  // namespace
