/*
 * Checks what an update check leaves in the program folder: an "updata.ini" with three keys and an
 * "updata" folder without its old table. The addresses come from built-in defaults unless the
 * installation's "tavrin.conf" names others, and the manual download follows the same rule. Both
 * tests read the written file back as GBK and compare it as UTF-8.
 */
#include "datamgmt/update_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/installation_settings.h"
#include "datamgmt/manual_download.h"
#include "datamgmt_archive_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/text/gbk.h"
#include "support/test_support.h"

namespace {

TEST(UpdateCheck, WritesTheThreeKeysAndRemovesTheStaleTable) {
  testsupport::ScopedProgramFolder home;
  datamgmt_test::PutFile(home / "updata/updata.edb", "stale");
  std::string error;
  ASSERT_TRUE(datamgmt::CheckForUpdate(home.path(), &error)) << error;
  // The stale table goes but its folder stays.
  EXPECT_FALSE(platform::FileExists(home / "updata/updata.edb"));
  EXPECT_TRUE(std::filesystem::is_directory(home / "updata"));
  std::string bytes, text;
  ASSERT_TRUE(platform::ReadFileBytes(home / "updata.ini", bytes));
  ASSERT_TRUE(platform::GbkToUtf8(bytes, text));
  // The whole text is compared, so the order of the keys, the CRLF line ends and the absence of
  // further lines are all fixed here.
  EXPECT_EQ(text, "[更新]\r\n名称=Tavrin财务综合管理系统\r\n更新地址=" + std::string(core::kDefaultUpdateAddress) +
                      "\r\n当前版本=8.65.0.0\r\n");
  // A second check keeps the three keys, no more.
  ASSERT_TRUE(datamgmt::CheckForUpdate(home.path(), &error));
  ASSERT_TRUE(platform::ReadFileBytes(home / "updata.ini", bytes));
  std::string again;
  ASSERT_TRUE(platform::GbkToUtf8(bytes, again));
  EXPECT_EQ(again, text);
}

// An installation names its own server in "tavrin.conf"; the update check and
// the manual download both take their address from there.
TEST(UpdateCheck, TheAddressesComeFromTheInstallationSettings) {
  testsupport::ScopedProgramFolder home;
  // With no "tavrin.conf" in the folder yet, the default address is returned.
  EXPECT_EQ(datamgmt::ManualDownloadAddress(home.path()), core::kDefaultManualAddress);
  datamgmt_test::PutFile(home / "tavrin.conf",
                         "[download]\nmanual=https://files.example.cn/tavrin/manual.zip\n"
                         "update=http://files.example.cn:8080/tavrin/update.zip\n");
  EXPECT_EQ(datamgmt::ManualDownloadAddress(home.path()), "https://files.example.cn/tavrin/manual.zip");
  std::string error;
  ASSERT_TRUE(datamgmt::CheckForUpdate(home.path(), &error)) << error;
  std::string bytes, text;
  ASSERT_TRUE(platform::ReadFileBytes(home / "updata.ini", bytes));
  ASSERT_TRUE(platform::GbkToUtf8(bytes, text));
  // The trailing line end in the search text makes sure the value stops right there, with its port
  // and path intact and nothing appended.
  EXPECT_NE(text.find("更新地址=http://files.example.cn:8080/tavrin/update.zip\r\n"), std::string::npos) << text;
}

}  // namespace
