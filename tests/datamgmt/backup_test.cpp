/*
 * Runs the manual backup, the two automatic backups and the restore against temporary program
 * folders and checks what lands on disk, in the settings and in the error text. The path is the
 * same throughout: fill a program folder, wrap it as a place, make or fake an archive, then
 * compare snapshots of names and bytes. Settings link the two halves, since a manual backup
 * records its folder and time there and the restore's source is looked up from them. The failure
 * cases matter as much as the good ones: a refused call must record no time, leave no working
 * folder and not touch the data.
 */
#include "datamgmt/backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "datamgmt/data_archive.h"
#include "datamgmt_archive_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/table/table.h"
#include "platform/zip/zip_archive.h"
#include "support/test_support.h"
#include "support/user_reason.h"

namespace {

namespace fs = std::filesystem;
using datamgmt_test::ArchiveTopNames;
using datamgmt_test::DataFiles;
using datamgmt_test::FillProgramFolder;
using datamgmt_test::FolderSnapshot;
using datamgmt_test::PlaceOf;
using datamgmt_test::PutFile;
using testsupport::ScopedProgramFolder;

// The calls take the current time as an argument, so one fixed value lets the recorded times be
// compared exactly.
const platform::DateTime kNow = platform::MakeDateTime(2026, 12, 13, 9, 30, 5);

// The slash marks a folder, as in the top names read from an archive; a file at the top, such as
// cdk.ini, has none.
std::vector<std::string> ModuleTops() {
  std::vector<std::string> tops;
  for (const std::string& folder : datamgmt::ModuleFolders()) tops.push_back(folder + "/");
  return tops;
}

// The comparisons with archive names are made on vectors, where order counts, so the expected list
// is sorted first. It takes a copy and leaves the caller's list as it was.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ManualBackup, LeavesOnlyTheArchiveWithFoldersSettingsAndSystemFolder) {
  ScopedProgramFolder home;
  FillProgramFolder(home.path());
  ScopedProgramFolder target;  // an empty folder the user picked
  const auto place = PlaceOf(home.path());
  std::string time, error;
  ASSERT_TRUE(datamgmt::ManualBackup(place, target.path(), kNow, &time, &error)) << error;

  // A snapshot counts an empty folder as well as files, so a size of one also rules out a leftover
  // working folder beside the archive.
  EXPECT_EQ(FolderSnapshot(target.path()).size(), 1u);
  EXPECT_TRUE(platform::FileExists(target / "main.fg"));
  std::vector<std::string> expected = ModuleTops();
  expected.push_back("cdk/");
  expected.push_back("cdk.ini");
  EXPECT_EQ(ArchiveTopNames(target / "main.fg"), Sorted(expected));

  EXPECT_EQ(time, platform::DateTimeToText(kNow));
  EXPECT_EQ(datamgmt::ReadDataSetting(place, "备份目录", "路径"), target.path());
  EXPECT_EQ(datamgmt::ReadDataSetting(place, "备份目录", "备份时间"), time);
}

TEST(ManualBackup, RefusalsAndFailuresRecordNoTime) {
  ScopedProgramFolder home;
  FillProgramFolder(home.path());
  const auto place = PlaceOf(home.path());
  std::string time, error;

  EXPECT_FALSE(datamgmt::ManualBackup(place, "", kNow, &time, &error));
  EXPECT_EQ(error, "没有备份路径，请选择路径");

  // The archive cannot be written (a folder stands in its place): reported, no time.
  ScopedProgramFolder blocked;
  // A folder already named main.fg keeps the finished archive from taking that name, which makes
  // the failure come late, at the packing. That folder is also the single item the snapshot below
  // still expects.
  fs::create_directories(blocked / "main.fg");
  EXPECT_FALSE(datamgmt::ManualBackup(place, blocked.path(), kNow, &time, &error));
  EXPECT_NE(error.find("压缩失败"), std::string::npos) << error;
  EXPECT_EQ(datamgmt::ReadDataSetting(place, "备份目录", "备份时间"), "");
  EXPECT_EQ(FolderSnapshot(blocked.path()).size(), 1u) << "a staging folder was left";

  // No copy while a save over several tables is running.
  ScopedProgramFolder target;
  // From here to the rollback only EXPECT checks are used: an ASSERT would return early and leave
  // the transaction open for the tests that run after this one.
  ASSERT_TRUE(platform::TableBeginTransaction());
  EXPECT_FALSE(datamgmt::ManualBackup(place, target.path(), kNow, &time, &error));
  EXPECT_EQ(error, "数据正在保存，请稍后再试");
  platform::TableRollback();
  EXPECT_FALSE(platform::FileExists(target / "main.fg"));
}

TEST(ManualBackup, RemovesOnlyTheStagingFolderItMade) {
  ScopedProgramFolder home;
  FillProgramFolder(home.path());
  ScopedProgramFolder target;
  // The user's bf folder must neither be deleted with the working files nor be packed into the
  // archive, and no numbered neighbour bf1 may remain.
  PutFile(target / "bf/mine.txt", "the user's own folder named bf");
  std::string time, error;
  ASSERT_TRUE(datamgmt::ManualBackup(PlaceOf(home.path()), target.path(), kNow, &time, &error)) << error;
  std::string bytes;
  EXPECT_TRUE(platform::ReadFileBytes(target / "bf/mine.txt", bytes));
  EXPECT_FALSE(fs::exists(target / "bf1"));
  for (const std::string& name : datamgmt_test::ArchiveNames(target / "main.fg"))
    EXPECT_EQ(name.find("mine.txt"), std::string::npos) << name;
}

TEST(AutoBackup, StartOfDayAndShutdownArchivesHoldTheModuleFoldersOnly) {
  ScopedProgramFolder home;
  FillProgramFolder(home.path());
  const auto place = PlaceOf(home.path());
  std::string error;
  ASSERT_TRUE(datamgmt::AutoBackup(place, 1, kNow, &error)) << error;
  // The second backup gets another time, 18:00:00 against 09:30:05, so that a time stored under
  // the wrong one of the two settings would show.
  ASSERT_TRUE(datamgmt::AutoBackup(place, 2, platform::MakeDateTime(2026, 12, 13, 18, 0, 0), &error)) << error;
  const auto zdbf = FolderSnapshot(home / "zdbf");
  EXPECT_EQ(zdbf.size(), 2u);
  for (const char* name : {"main1.fg", "main2.fg"}) {
    EXPECT_TRUE(zdbf.count(name)) << name;
    EXPECT_EQ(ArchiveTopNames(home / (std::string("zdbf/") + name)), Sorted(ModuleTops())) << name;
  }
  EXPECT_EQ(datamgmt::ReadDataSetting(place, "自动备份", "备份时间1"), platform::DateTimeToText(kNow));
  EXPECT_EQ(datamgmt::ReadDataSetting(place, "自动备份", "备份时间2"), "2026-12-13 18:00:00");
  // Only kinds 1 and 2 exist; another number is refused.
  EXPECT_FALSE(datamgmt::AutoBackup(place, 3, kNow, &error));
}

TEST(AutoBackup, AFailedPackIsNotRecordedAsDone) {
  ScopedProgramFolder home;
  FillProgramFolder(home.path());
  const auto place = PlaceOf(home.path());
  fs::create_directories(home / "zdbf/main1.fg");  // the archive cannot take its place
  std::string error;
  EXPECT_FALSE(datamgmt::AutoBackup(place, 1, kNow, &error));
  EXPECT_NE(error.find("压缩失败"), std::string::npos) << error;
  EXPECT_EQ(datamgmt::ReadDataSetting(place, "自动备份", "备份时间1"), "");
  EXPECT_EQ(FolderSnapshot(home / "zdbf").size(), 1u) << "a staging folder was left";
}

TEST(Restore, GivesBackExactlyTheBackedUpData) {
  ScopedProgramFolder home;
  FillProgramFolder(home.path());
  const auto place = PlaceOf(home.path());
  ScopedProgramFolder target;
  std::string time, error;
  ASSERT_TRUE(datamgmt::ManualBackup(place, target.path(), kNow, &time, &error)) << error;
  // Taken after the backup, because the backup itself writes its folder and time to the settings.
  const auto before = DataFiles(home.path());

  // Changes after the backup: a changed table, a new unit, a new file, a removed file.
  PutFile(home / "hsk/1001/pz.edb", "changed vouchers");
  // Unlike rsk/new.edb, this table is not added to the expected files, so the restore has to
  // remove it.
  PutFile(home / "hsk/1002/pz.edb", "a unit made later");
  PutFile(home / "rsk/new.edb", "new");
  fs::remove(home / "gzk/gzjl.edb");
  PutFile(home / "cdk/pswd.edb", "other operators");

  // For the manual row the shown time is left empty: folder and time come from the settings the
  // backup wrote.
  const auto source = datamgmt::SourceOfRow(place, datamgmt::kManualRow, "");
  ASSERT_EQ(source.archive, target / "main.fg");
  EXPECT_EQ(source.timeText, time);
  ASSERT_TRUE(datamgmt::RestoreFromRow(place, datamgmt::kManualRow, source, &error)) << error;
  // The books are back; a file beside them stays where it is.
  auto expected = before;
  expected["rsk/new.edb"] = "new";
  EXPECT_EQ(DataFiles(home.path()), expected);
  EXPECT_TRUE(platform::FileExists(target / "main.fg"));  // still named ".fg"
  // The restored settings still know of the backup they came from.
  EXPECT_EQ(datamgmt::ReadDataSetting(place, "备份目录", "路径"), target.path());
  EXPECT_EQ(datamgmt::ReadDataSetting(place, "备份目录", "备份时间"), time);
}

TEST(Restore, HostileOrForeignArchivesAreRefusedWithNothingWritten) {
  ScopedProgramFolder home;
  FillProgramFolder(home.path());
  const auto place = PlaceOf(home.path());
  ScopedProgramFolder elsewhere;
  // The layout of an automatic backup has no system folder, which is why the cdk/pswd.edb entry
  // below counts as foreign here.
  const auto layout = datamgmt::RestoreLayoutOf(place, datamgmt::kStartOfDayRow);
  // Each list but the empty one puts an entry under hsk first, so a restore that wrote entries as
  // it read them would leave hsk/a.edb behind and change the snapshot.
  const std::vector<std::pair<std::string, std::string>> cases[] = {
      {{"hsk/a.edb", "x"}, {"../escape.txt", "evil"}},
      {{"hsk/a.edb", "x"}, {"/tmp/datamgmt-absolute.txt", "evil"}},
      {{"hsk/a.edb", "x"}, {"hsk\\..\\..\\escape.txt", "evil"}},
      {{"hsk/a.edb", "x"}, {"bin/tavrin", "a program"}},    // not a data folder
      {{"hsk/a.edb", "x"}, {"cdk/pswd.edb", "operators"}},  // not in an automatic backup
      {{"hsk/a.edb", "x"}, {"updata.ini", "x"}},
      {},
  };
  const auto before = FolderSnapshot(home.path());
  for (const auto& entries : cases) {
    datamgmt_test::MakeZip(elsewhere / "bad.fg", entries);
    std::string error;
    EXPECT_FALSE(datamgmt::RestoreArchive(elsewhere / "bad.fg", home.path(), layout, &error))
        << (entries.empty() ? "" : entries.back().first);
    EXPECT_FALSE(error.empty());
    // Said in Chinese, naming the entry within the archive, not where the archive lies.
    EXPECT_EQ(testsupport::ForeignPartOfReason(error, elsewhere.path()), "") << error;
    EXPECT_EQ(FolderSnapshot(home.path()), before) << (entries.empty() ? "" : entries.back().first);
  }
  // The snapshots cover only the program folder, so the places outside it that the entries point
  // to are checked separately.
  EXPECT_FALSE(fs::exists(home.path() + "/../escape.txt"));
  EXPECT_FALSE(fs::exists("/tmp/datamgmt-absolute.txt"));
  std::string error;
  EXPECT_FALSE(datamgmt::RestoreArchive(elsewhere / "missing.fg", home.path(), layout, &error));
  EXPECT_EQ(error, "备份数据不存在");
}

TEST(Restore, SourcesOfTheThreeRows) {
  ScopedProgramFolder home;
  const auto place = PlaceOf(home.path());
  // The icon follows the row, not whether an archive was found: the start-of-day row expects 0 and
  // the others 32 in both situations. An empty shown time gives an empty archive path. With a
  // time, the path is expected although nothing here creates zdbf, so the lookup does not depend
  // on the file being there.
  struct Case {
    int row;
    std::string shown;
    std::string archive;
    int icon;
  } cases[] = {
      {datamgmt::kManualRow, "", "", 32},  // no folder recorded
      {datamgmt::kStartOfDayRow, "", "", 0},
      {datamgmt::kShutdownRow, "", "", 32},
      {datamgmt::kStartOfDayRow, "2026-12-13 09:00:00", home / "zdbf/main1.fg", 0},
      {datamgmt::kShutdownRow, "2026-12-12 18:00:00", home / "zdbf/main2.fg", 32},
  };
  for (const Case& c : cases) {
    const auto source = datamgmt::SourceOfRow(place, c.row, c.shown);
    EXPECT_EQ(source.archive, c.archive) << c.row;
    EXPECT_EQ(source.missingIcon, c.icon) << c.row;
    EXPECT_EQ(source.timeText, c.archive.empty() ? "" : c.shown) << c.row;
  }
}

}  // namespace
