// An automatic backup holds the books but not the unit list, so its restore
// signs in with the units the installation has now. A unit added after the
// backup has no books in it: the restore puts back the units it holds, keeps
// the added unit's books as they are and says so; killed at any step, the
// next start leaves the books before or after, the added unit's untouched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "datamgmt/backup.h"
#include "datamgmt/data_archive.h"
#include "datamgmt/kept_units.h"
#include "datamgmt/restore_swap.h"
#include "datamgmt_archive_fixture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using datamgmt_test::FolderSnapshot;
using datamgmt_test::PutTable;
using testsupport::ScopedProgramFolder;

const platform::DateTime kBackupTime = platform::MakeDateTime(2026, 12, 14, 8, 0, 0);

// A data folder backed up at the start of the day with unit 1001; then unit
// 1002 was added and 1001's vouchers changed.
class UnitAddedAfterTheBackup : public ::testing::Test {
 protected:
  void SetUp() override {
    datamgmt_test::FillProgramFolder(home.path());
    std::string error;
    ASSERT_TRUE(datamgmt::AutoBackup(place, 1, kBackupTime, &error)) << error;
    archived1001 = FolderSnapshot(home / "hsk/1001");
    datamgmt_test::PutUnitTable(home.path(), {1001, 1002});
    PutTable(home / "hsk/1002/pz.edb", {"1002's own vouchers"});
    datamgmt_test::PutUnitBooks(home.path(), "1002");
    PutTable(home / "hsk/1001/pz.edb", {"typed after the backup"});
    added1002 = FolderSnapshot(home / "hsk/1002");
    ASSERT_NE(FolderSnapshot(home / "hsk/1001"), archived1001);
  }

  ScopedProgramFolder home;
  const datamgmt::DataPlace place = datamgmt_test::PlaceOf(home.path());
  std::map<std::string, std::string> archived1001;
  std::map<std::string, std::string> added1002;
};

TEST_F(UnitAddedAfterTheBackup, TheRestorePutsBackTheArchivedUnitAndKeepsTheAddedOne) {
  const auto source = datamgmt::SourceOfRow(place, datamgmt::kStartOfDayRow, platform::DateTimeToText(kBackupTime));
  std::string error;
  std::vector<std::string> kept;
  ASSERT_TRUE(datamgmt::RestoreFromRow(place, datamgmt::kStartOfDayRow, source, &error, &kept)) << error;
  EXPECT_EQ(FolderSnapshot(home / "hsk/1001"), archived1001);
  EXPECT_EQ(FolderSnapshot(home / "hsk/1002"), added1002);
  EXPECT_EQ(kept, std::vector<std::string>{"1002"});
  EXPECT_EQ(datamgmt::KeptUnitsNotice(kept), "核算单位1002在备份之后建立，备份中没有它的数据：它的账簿保持原样。");
  EXPECT_EQ(datamgmt::KeptUnitsNotice({"1002", "1003"}),
            "核算单位1002、1003在备份之后建立，备份中没有它们的数据：它们的账簿保持原样。");
  EXPECT_EQ(datamgmt::KeptUnitsNotice({}), "");

  // Restored again, nothing more is kept: the books are all the archive's and the unit's own.
  kept.clear();
  ASSERT_TRUE(datamgmt::RestoreFromRow(place, datamgmt::kStartOfDayRow, source, &error, &kept)) << error;
  EXPECT_EQ(kept, std::vector<std::string>{"1002"});
  EXPECT_EQ(FolderSnapshot(home / "hsk/1002"), added1002);
}

// A unit the installation lists without any books, in the archive or in the
// data folder, still refuses the archive by name, and nothing changes.
TEST_F(UnitAddedAfterTheBackup, AListedUnitWithoutBooksAnywhereIsStillRefused) {
  datamgmt_test::PutUnitTable(home.path(), {1001, 1002, 1003});
  const auto before = FolderSnapshot(home.path());
  std::string error;
  std::vector<std::string> kept;
  EXPECT_FALSE(datamgmt::RestoreArchive(datamgmt::AutoBackupArchive(place, 1), home.path(),
                                        datamgmt::RestoreLayoutOf(place, datamgmt::kStartOfDayRow), &error, &kept));
  EXPECT_EQ(error, "备份文件不能使用：其中没有核算单位1003的数据“hsk/1003”");
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(FolderSnapshot(home.path()), before);
}

TEST_F(UnitAddedAfterTheBackup, ARestoreKilledAtAnyStepKeepsTheAddedUnitWhole) {
  const std::string archive = datamgmt::AutoBackupArchive(place, 1);
  const auto layout = datamgmt::RestoreLayoutOf(place, datamgmt::kStartOfDayRow);
  const auto typed1001 = FolderSnapshot(home / "hsk/1001");
  bool sawOld = false, sawNew = false;
  for (int step = 0; step < 100; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    ScopedProgramFolder run;
    fs::copy(home.path(), run.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const pid_t child = ::fork();
    if (child == 0) {
      datamgmt::SetRestoreSwapStepHook([step](int at) {
        if (at == step) ::kill(::getpid(), SIGKILL);
      });
      std::string error;
      ::_exit(datamgmt::RestoreArchive(archive, run.path(), layout, &error) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "failed on its own";
    std::string message;
    EXPECT_NE(datamgmt::SettleInterruptedRestore(run.path(), &message), datamgmt::InterruptedRestore::Failed)
        << message;
    EXPECT_EQ(FolderSnapshot(run / "hsk/1002"), added1002);
    const auto unit1001 = FolderSnapshot(run / "hsk/1001");
    EXPECT_TRUE(unit1001 == typed1001 || unit1001 == archived1001);
    sawOld |= unit1001 == typed1001;
    sawNew |= unit1001 == archived1001;
    if (WIFEXITED(status)) break;
  }
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

}  // namespace
