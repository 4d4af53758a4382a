/*
 * Runs the export and import of a program's data against real temporary folders. The first test
 * packs one installation into "out.fg", unpacks that archive over a second installation and
 * compares the two trees by snapshot. The second goes through the refusals and a pack that fails,
 * checking the messages and what is left on disk.
 */
#include "datamgmt/transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "datamgmt/data_archive.h"
#include "datamgmt_archive_fixture.h"
#include "platform/fs/file_io.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using datamgmt_test::FillProgramFolder;
using datamgmt_test::FolderSnapshot;
using datamgmt_test::PlaceOf;
using datamgmt_test::PutFile;
using testsupport::ScopedProgramFolder;

TEST(Transfer, ExportThenImportOnAnotherInstallation) {
  ScopedProgramFolder from;
  FillProgramFolder(from.path());
  ScopedProgramFolder folder;
  std::string message;
  ASSERT_TRUE(datamgmt::ExportData(PlaceOf(from.path()), folder.path(), &message)) << message;
  EXPECT_EQ(message, "数据导出到" + folder.path() + "成功");
  EXPECT_EQ(FolderSnapshot(folder.path()).size(), 1u);  // only "out.fg"
  std::vector<std::string> tops = datamgmt_test::ArchiveTopNames(folder / "out.fg");
  // Folder entries carry a trailing slash and file entries do not, so "cdk/" and "cdk.ini" are
  // separate entries.
  EXPECT_TRUE(std::count(tops.begin(), tops.end(), "cdk/"));
  EXPECT_TRUE(std::count(tops.begin(), tops.end(), "cdk.ini"));  // the document numbering goes along
  for (const std::string& module : datamgmt::ModuleFolders())
    EXPECT_TRUE(std::count(tops.begin(), tops.end(), module + "/")) << module;

  ScopedProgramFolder to;
  // Unit 2001 exists only in the target, so its absence afterwards shows that the import replaces
  // the books instead of merging into them.
  PutFile(to / "hsk/2001/pz.edb", "the other installation's own unit");
  PutFile(to / "cdk/pswd.edb", "its own operators");
  PutFile(to / "skin/bk/2.jpg", "not data: stays");
  std::string error;
  ASSERT_TRUE(datamgmt::ImportData(PlaceOf(to.path()), folder.path(), &error)) << error;
  auto imported = FolderSnapshot(to.path());
  auto exported = FolderSnapshot(from.path());
  EXPECT_EQ(imported.count("hsk/2001/"), 0u);
  EXPECT_EQ(imported["cdk/pswd.edb"], exported["cdk/pswd.edb"]);
  EXPECT_EQ(imported["hsk/1001/pz.edb"], exported["hsk/1001/pz.edb"]);
  EXPECT_EQ(imported["skin/bk/2.jpg"], "not data: stays");
  EXPECT_TRUE(platform::FileExists(folder / "out.fg"));
}

TEST(Transfer, RefusalsBeforeAnythingIsTouched) {
  ScopedProgramFolder home;
  FillProgramFolder(home.path());
  const auto place = PlaceOf(home.path());
  std::string message;
  EXPECT_FALSE(datamgmt::ExportData(place, "", &message));
  EXPECT_EQ(message, "尚未选择目录文件路径");

  ScopedProgramFolder folder;
  // An archive named "out.zip" does not make the folder acceptable: the import looks for "out.fg".
  PutFile(folder / "out.zip", "an archive under the other name");
  EXPECT_EQ(datamgmt::ImportRefusal(""), "尚未选择文件路径");
  EXPECT_EQ(datamgmt::ImportRefusal(folder.path()), "所选择的目录不正确，请更换");
  const auto before = FolderSnapshot(home.path());
  std::string error;
  EXPECT_FALSE(datamgmt::ImportData(place, folder.path(), &error));
  EXPECT_EQ(FolderSnapshot(home.path()), before);

  // A failed pack says "失败" and leaves no staging folder.
  fs::create_directories(folder / "out.fg");
  EXPECT_FALSE(datamgmt::ExportData(place, folder.path(), &message));
  // rfind from position 0 can match only at the start, so the message may go on after this prefix.
  EXPECT_EQ(message.rfind("数据导出到" + folder.path() + "失败", 0), 0u) << message;
  // The two entries are "out.zip" and the "out.fg" folder made above.
  EXPECT_EQ(FolderSnapshot(folder.path()).size(), 2u) << "a staging folder was left";
}

}  // namespace
