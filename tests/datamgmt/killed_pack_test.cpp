// A pack copies the books into a staging folder beside its archive. Killed
// part-way, it leaves that folder; the next pack there and the next start
// remove what no living pack holds, and never anything else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "datamgmt/backup.h"
#include "datamgmt/data_archive.h"
#include "datamgmt/pack_staging.h"
#include "datamgmt/transfer.h"
#include "datamgmt_archive_fixture.h"
#include "platform/fs/file_io.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using datamgmt_test::PutFile;
using testsupport::ScopedProgramFolder;

const platform::DateTime kPackTime = platform::MakeDateTime(2026, 12, 14, 8, 0, 0);

std::vector<std::string> StagingIn(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (datamgmt::IsPackStagingName(entry.path().filename().string())) found.push_back(entry.path().string());
  return found;
}

mode_t StagingModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class KilledPacks : public ::testing::Test {
 protected:
  void SetUp() override {
    datamgmt_test::FillProgramFolder(home.path());
    std::string time, error;
    ASSERT_TRUE(datamgmt::ManualBackup(place, chosen.path(), kPackTime, &time, &error)) << error;  // records the folder
  }

  // The packs the program makes: the manual backup, both automatic ones, the export.
  std::vector<std::function<bool(std::string*)>> Packs() {
    return {
        [this](std::string* error) {
          std::string time;
          return datamgmt::ManualBackup(place, chosen.path(), kPackTime, &time, error);
        },
        [this](std::string* error) { return datamgmt::AutoBackup(place, 1, kPackTime, error); },
        [this](std::string* error) { return datamgmt::AutoBackup(place, 2, kPackTime, error); },
        [this](std::string* error) { return datamgmt::ExportData(place, chosen.path(), error); },
    };
  }

  // The packs a user points at a folder of their own: the manual backup and the export.
  std::vector<std::function<bool(std::string*)>> PacksInto(const std::string& folder) {
    return {
        [this, folder](std::string* error) {
          std::string time;
          return datamgmt::ManualBackup(place, folder, kPackTime, &time, error);
        },
        [this, folder](std::string* error) { return datamgmt::ExportData(place, folder, error); },
    };
  }

  // Runs `pack` in a child stopped at its pack step `step`.
  static void KillPackAt(const std::function<bool(std::string*)>& pack, int step) {
    const pid_t child = ::fork();
    if (child == 0) {
      datamgmt::SetPackStepHook([step](int at) {
        if (at == step) ::kill(::getpid(), SIGKILL);
      });
      std::string why;
      ::_exit(pack(&why) ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the pack ended before step " << step;
  }

  static std::size_t StagingLeftIn(const std::vector<std::string>& folders) {
    std::size_t left = 0;
    for (const std::string& folder : folders) left += StagingIn(folder).size();
    return left;
  }

  // Runs each pack in a child stopped at its first step (the staging folder
  // made), part-way through the copies, with the archive written and with it
  // renamed into place. Each pack removes what the one before left in its
  // folder; the number of staging folders left in `folders`.
  static std::size_t KillPacksAtTheirSteps(const std::vector<std::function<bool(std::string*)>>& packs,
                                           const std::vector<std::string>& folders) {
    for (const auto& pack : packs) {
      int steps = 0;
      datamgmt::SetPackStepHook([&steps](int at) { steps = at; });
      std::string error;
      EXPECT_TRUE(pack(&error)) << error;
      datamgmt::SetPackStepHook({});
      EXPECT_GE(steps, 4);
      for (const int step : {1, steps / 2, steps - 1, steps}) KillPackAt(pack, step);
    }
    return StagingLeftIn(folders);
  }
  std::size_t KillPacksAtTheirSteps() {
    return KillPacksAtTheirSteps(Packs(), {chosen.path(), datamgmt::AutoBackupFolder(place)});
  }

  void ExpectNoStagingLeft() {
    EXPECT_EQ(StagingIn(chosen.path()), std::vector<std::string>{});
    EXPECT_EQ(StagingIn(datamgmt::AutoBackupFolder(place)), std::vector<std::string>{});
  }

  ScopedProgramFolder home;
  ScopedProgramFolder chosen;  // the folder the user picked for backups and exports
  const datamgmt::DataPlace place = datamgmt_test::PlaceOf(home.path());
};

TEST_F(KilledPacks, TheNextStartRemovesWhatTheyLeft) {
  EXPECT_GT(KillPacksAtTheirSteps(), 0u);
  datamgmt::RemoveKilledBackupLeftovers(place);
  ExpectNoStagingLeft();
}

// A backup or an export into a folder no backup was ever recorded for: the
// start still finds what a killed one left there, and forgets the folder then.
TEST_F(KilledPacks, TheNextStartRemovesWhatTheyLeftInAFolderNeverRecorded) {
  ScopedProgramFolder elsewhere;
  const std::string folder = elsewhere.path();
  const std::vector<std::function<bool(std::string*)>> packs = PacksInto(folder);
  EXPECT_GT(KillPacksAtTheirSteps(packs, {folder}), 0u);
  // The last good backup is recorded elsewhere.
  std::string time, error;
  ASSERT_TRUE(datamgmt::ManualBackup(place, chosen.path(), kPackTime, &time, &error)) << error;
  ASSERT_GT(StagingIn(folder).size(), 0u);
  datamgmt::RemoveKilledBackupLeftovers(place);
  EXPECT_EQ(StagingIn(folder), std::vector<std::string>{});
  ExpectNoStagingLeft();
  EXPECT_FALSE(fs::exists(home / ".pack-places"));
}

TEST_F(KilledPacks, TheNextPackRemovesWhatTheyLeftAndSucceeds) {
  EXPECT_GT(KillPacksAtTheirSteps(), 0u);
  for (const auto& pack : Packs()) {
    std::string error;
    EXPECT_TRUE(pack(&error)) << error;
  }
  ExpectNoStagingLeft();
  std::string error;
  const auto row = datamgmt::SourceOfRow(place, datamgmt::kStartOfDayRow, platform::DateTimeToText(kPackTime));
  EXPECT_TRUE(datamgmt::RestoreFromRow(place, datamgmt::kStartOfDayRow, row, &error)) << error;
}

// Runs `pack` in a child killed at the `n`-th step (from 1) of its atomic
// file writes (the temporary file made, its bytes synced, the rename, the
// folder synced): the exact step, on any machine.
void KillAtAtomicWriteStep(const std::function<bool(std::string*)>& pack, int n) {
  const pid_t child = ::fork();
  if (child == 0) {
    int reached = 0;
    platform::SetAtomicWriteStepHook([&reached, n](int) {
      if (++reached == n) ::kill(::getpid(), SIGKILL);
    });
    std::string why;
    ::_exit(pack(&why) ? 0 : 1);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the pack ended before atomic write step " << n;
}

// A backup or an export into a folder no backup was recorded for, killed at
// every step of its file writes, the place note's among them: after the next
// start the folder holds nothing a finished pack would not have left.
TEST_F(KilledPacks, AKillAtAnyStepOfItsFileWritesLeavesNothingAfterTheNextStart) {
  ScopedProgramFolder elsewhere;
  const std::string folder = elsewhere.path();
  const std::vector<std::function<bool(std::string*)>> packs = PacksInto(folder);
  for (const auto& pack : packs) {
    int steps = 0;
    platform::SetAtomicWriteStepHook([&steps](int) { ++steps; });
    std::string error;
    EXPECT_TRUE(pack(&error)) << error;
    platform::SetAtomicWriteStepHook({});
    EXPECT_GE(steps, 4) << "the place note is written";
    for (int n = 1; n <= steps; ++n) {
      KillAtAtomicWriteStep(pack, n);
      // The last good backup is recorded elsewhere: only the note leads the start there.
      std::string time;
      ASSERT_TRUE(datamgmt::ManualBackup(place, chosen.path(), kPackTime, &time, &error)) << error;
      datamgmt::RemoveKilledBackupLeftovers(place);
      EXPECT_EQ(StagingIn(folder), std::vector<std::string>{}) << "killed at atomic write step " << n;
    }
  }
  EXPECT_FALSE(fs::exists(home / ".pack-places"));
}

// A pack that could not be found again if killed does not start: nothing is
// copied into the chosen folder, and the reason is given.
TEST_F(KilledPacks, APackWhosePlaceCannotBeNotedIsRefusedBeforeItCopies) {
  ScopedProgramFolder elsewhere;
  PutFile(home / ".pack-places/in-the-way", "a folder where the note goes");
  const std::vector<std::pair<std::string, std::function<bool(std::string*)>>> packs{
      {"备份失败：",
       [&](std::string* error) {
         std::string time;
         return datamgmt::ManualBackup(place, elsewhere.path(), kPackTime, &time, error);
       }},
      {"导出失败：", [&](std::string* error) { return datamgmt::ExportData(place, elsewhere.path(), error); }},
  };
  for (const auto& [failure, pack] : packs) {
    std::string error;
    EXPECT_FALSE(pack(&error));
    EXPECT_NE(error.find(failure + "备份所在的文件夹无法记下："), std::string::npos) << error;
    EXPECT_NE(error.find(".pack-places"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  }
}

// A noted folder that is gone is forgotten at the start; one that still holds
// what a killed pack left is emptied of it and forgotten too.
TEST_F(KilledPacks, TheStartForgetsNotedFoldersThatAreGone) {
  ScopedProgramFolder kept;
  PutFile(kept / ".bf.tavrin-staging/data/x", "left by a killed pack");
  PutFile(home / ".pack-places", home / "no-such-folder" + "\n" + kept.path() + "\n");
  datamgmt::RemoveKilledBackupLeftovers(place);
  EXPECT_EQ(StagingIn(kept.path()), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(home / ".pack-places"));
}

// While a pack runs, its staging folder is its user's alone and no clean-up
// takes it.
TEST_F(KilledPacks, ARunningPacksStagingIsPrivateAndStays) {
  std::vector<std::string> seen;
  std::string time, error;
  ASSERT_TRUE(datamgmt::ManualBackup(place, chosen.path(), kPackTime, &time, &error, [&] {
    datamgmt::RemoveLeftPackStaging(chosen.path());
    for (const std::string& staging : StagingIn(chosen.path())) {
      EXPECT_EQ(StagingModeOf(staging), 0700u) << staging;
      seen.push_back(staging);
    }
  })) << error;
  EXPECT_FALSE(seen.empty());
  ExpectNoStagingLeft();
}

// Only a staging folder of ours that no pack holds goes: a folder of another
// name, a link by a staging name, a file by that name and another user's
// staging folder stay as they are.
TEST(PackStagingLeftovers, OnlyOurOwnUnheldStagingFoldersGo) {
  ScopedProgramFolder folder, elsewhere;
  PutFile(elsewhere / "keep.txt", "somewhere else");
  PutFile(folder / "bf/mine.txt", "the user's own folder");
  PutFile(folder / ".bf.tavrin-staging/data/hsk/pz.edb", "left by a killed pack");
  PutFile(folder / ".zc.tavrin-staging12/data/cdk/pswd.edb", "left by a killed export");
  fs::create_directory_symlink(elsewhere.path(), folder / ".bf.tavrin-staging3");
  PutFile(folder / ".bf.tavrin-staging4", "a file by that name");
  PutFile(folder / ".bf.tavrin-stagingx/kept.txt", "not a staging name");
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    PutFile(folder / ".bf.tavrin-staging5/kept.txt", "another user's");
    ASSERT_EQ(::chown((folder / ".bf.tavrin-staging5").c_str(), 65534, 65534), 0);
  }
  std::string error;
  const datamgmt::PackStaging running(folder.path(), "bf", &error);
  ASSERT_FALSE(running.Path().empty()) << error;
  PutFile(running.Path() + "/data/x", "a running pack's copy");

  datamgmt::RemoveLeftPackStaging(folder.path());
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / ".bf.tavrin-staging")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / ".zc.tavrin-staging12")));
  EXPECT_TRUE(fs::exists(running.Path() + "/data/x"));
  EXPECT_TRUE(fs::exists(folder / "bf/mine.txt"));
  EXPECT_TRUE(fs::is_symlink(folder / ".bf.tavrin-staging3"));
  EXPECT_TRUE(fs::exists(elsewhere / "keep.txt"));
  EXPECT_TRUE(fs::is_regular_file(folder / ".bf.tavrin-staging4"));
  EXPECT_TRUE(fs::exists(folder / ".bf.tavrin-stagingx/kept.txt"));
  if (asRoot) {
    EXPECT_TRUE(fs::exists(folder / ".bf.tavrin-staging5/kept.txt"));
  }
}

}  // namespace
