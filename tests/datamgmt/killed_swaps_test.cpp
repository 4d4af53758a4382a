// The reset, the demo load, the swap with the clean-up copy and the import each
// put their result in place by one swap. Killed at any point, part-way through
// their copies, before the swap or at any of its steps, the next start leaves
// the data as it was or as the operation makes it, whole, and nothing of the
// operation behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "datamgmt/backup.h"
#include "datamgmt/cleanup.h"
#include "datamgmt/cleanup_copies.h"
#include "datamgmt/demo_tables.h"
#include "datamgmt/restore_swap.h"
#include "datamgmt/transfer.h"
#include "datamgmt_archive_fixture.h"
#include "datamgmt_demo_fixture.h"
#include "platform/fs/folders.h"
#include "platform/fs/killed_writes.h"
#include "platform/table/table.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using datamgmt_test::FolderSnapshot;
using datamgmt_test::kArchiveTablePassword;
using datamgmt_test::PutTable;
using testsupport::ScopedProgramFolder;
using Snapshot = std::map<std::string, std::string>;

// What an operation or a killed write may leave: staging folders, working
// copies, temporary files.
std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& [name, bytes] : FolderSnapshot(folder)) {
    for (const auto& part : fs::path(name)) {
      const std::string text = part.string();
      if (text.starts_with(".restore") || text.starts_with(".demo-load") || text.starts_with(".qlk-restore") ||
          text.starts_with(".reset") || text.starts_with(".incoming") || text.starts_with(".outgoing") ||
          text.starts_with("lsbf") || text.ends_with(".new") || text.ends_with(".old") ||
          platform::KilledWriteWriter(text) != 0) {
        found.push_back(name);
        break;
      }
    }
  }
  return found;
}

long RecordCount(const std::string& path) {
  const platform::TableHandle h = platform::TableOpen(path, kArchiveTablePassword);
  const long count = h ? static_cast<long>(platform::TableRecordCount(h)) : -1;
  if (h) platform::TableClose(h);
  return count;
}

// 年 of the first record, 0 when there is none.
int FirstYear(const std::string& path) {
  const platform::TableHandle h = platform::TableOpen(path, kArchiveTablePassword);
  const int year = h && platform::TableFirst(h) ? static_cast<int>(platform::TableReadNumber(h, "年")) : 0;
  if (h) platform::TableClose(h);
  return year;
}

// What the program does at start before anything reads the data.
std::string NextStart(const std::string& folder) {
  std::string message;
  EXPECT_NE(datamgmt::SettleInterruptedRestore(folder, &message), datamgmt::InterruptedRestore::Failed) << message;
  platform::RemoveKilledWriteLeftovers(folder);
  datamgmt::RemoveKilledBackupLeftovers(datamgmt_test::PlaceOf(folder));
  return message;
}

struct Writer {
  const char* name;
  const char* told;  // how the start names the operation it settled
  // Runs the operation on `folder`; `onStep` between the folders it copies
  // (an operation that copies nothing of its own never calls it).
  std::function<void(const std::string& folder, const std::function<void()>& onStep)> run;
  // Whether the folder holds the operation's result (beside `done`, a run
  // that was not killed).
  std::function<bool(const std::string& folder, const Snapshot& done)> isDone;
};

class KilledSwaps : public ::testing::Test {
 protected:
  void SetUp() override {
    datamgmt_test::FillProgramFolder(home.path());
    // The template of the demo load, sealed with its own password.
    datamgmt_test::WriteTable(home / "ys/hsk/1001/pz.edb", {"年:n", "月:n", "日:n", "号:n"}, {{"2010", "1", "3", "1"}});
    ASSERT_TRUE(platform::CreateFolder(home / "ys/khk"));
    ASSERT_TRUE(
        platform::TableCreate(home / "ys/khk/khsz.edb", datamgmt::CustomerTableDef().fields, datamgmt_test::kPassword));
    // The clean-up copy holds other books than the data.
    std::string error;
    ASSERT_TRUE(
        datamgmt::CopyFoldersChecked(home.path(), datamgmt::CleanupFolders(), home.path(), home / "qlk", &error))
        << error;
    PutTable(home / "gzk/gzjl.edb", {"typed after the clean-up copy"});
    PutTable(home / "hsk/1001/pz.edb", {"typed after the clean-up copy"});
    // An export of another installation, with other vouchers.
    datamgmt_test::FillProgramFolder(other.path());
    PutTable(other / "hsk/1001/pz.edb", {"the other installation's"});
    std::string message;
    ASSERT_TRUE(datamgmt::ExportData(datamgmt_test::PlaceOf(other.path()), exported.path(), &message)) << message;
  }

  static datamgmt::CleanupContext Context(const std::string& folder, const std::function<void()>& onStep) {
    datamgmt::CleanupContext c;
    c.programFolder = folder;
    c.onStep = onStep;
    c.tablePassword = kArchiveTablePassword;
    c.templatePassword = datamgmt_test::kPassword;
    c.ask = [](const std::string&, int buttons) {
      return buttons == datamgmt::kCancelConfirmButtons ? datamgmt::kAnswerConfirm : datamgmt::kAnswerYes;
    };
    c.tell = [](const std::string& text, int) { ADD_FAILURE() << "told: " << text; };
    c.sources = datamgmt_test::FixedSources(7, platform::MakeDateTime(2026, 12, 15));
    return c;
  }

  // Whether the clean-up copy "qlk" of `folder` holds the data as it was before the operation.
  bool CopyHoldsTheDataAsItWas(const std::string& folder) const {
    return std::all_of(datamgmt::CleanupFolders().begin(), datamgmt::CleanupFolders().end(),
                       [&](const std::string& name) {
                         return datamgmt::SameFolderContent(folder + "/qlk/" + name, before + "/" + name);
                       });
  }

  std::vector<Writer> Writers() {
    const std::string exportFolder = exported.path();
    const auto sameBytes = [](const std::string& folder, const Snapshot& done) {
      return FolderSnapshot(folder) == done;
    };
    return {
        {"空白数据库", "空白数据库",
         [](const std::string& folder, const std::function<void()>& onStep) {
           datamgmt::CleanupContext c = Context(folder, onStep);
           c.tell = [](const std::string& text, int) { EXPECT_EQ(text, "清理完成"); };
           datamgmt::ResetDatabases(c);
         },
         // The reset folders' own tables are empty, a unit's books kept, and the
         // clean-up copy holds the data as it was.
         [this](const std::string& folder, const Snapshot&) {
           return RecordCount(folder + "/hsk/slkm.edb") == 0 && RecordCount(folder + "/gzk/gzjl.edb") == 0 &&
                  RecordCount(folder + "/hsk/1001/pz.edb") == 1 && CopyHoldsTheDataAsItWas(folder);
         }},
        {"演示数据加载", "演示数据加载",
         [](const std::string& folder, const std::function<void()>& onStep) {
           datamgmt::CleanupContext c = Context(folder, onStep);
           // The fixture's own tables of the demo unit have no dates to shift: told, and the load goes on.
           c.tell = [](const std::string& text, int) {
             EXPECT_TRUE(text == "加载完成" || text.starts_with("演示数据的日期未能更新")) << text;
           };
           datamgmt::LoadDemoData(c);
         },
         // The generated tables are whole and the clean-up copy holds the data as it was.
         [this](const std::string& folder, const Snapshot&) {
           return RecordCount(folder + "/gyk/gysz.edb") == 2000 && RecordCount(folder + "/khk/khsz.edb") == 1500 &&
                  FirstYear(folder + "/hsk/1001/pz.edb") == 2026 && CopyHoldsTheDataAsItWas(folder);
         }},
        {"清理库恢复", "清理库恢复",
         [](const std::string& folder, const std::function<void()>& onStep) {
           datamgmt::CleanupContext c = Context(folder, onStep);
           c.tell = [](const std::string& text, int) { EXPECT_EQ(text, "恢复成功！"); };
           datamgmt::RestoreCleanupBackup(c);
         },
         sameBytes},
        {"数据导入", "数据恢复或导入",
         [exportFolder](const std::string& folder, const std::function<void()>&) {
           std::string error;
           EXPECT_TRUE(datamgmt::ImportData(datamgmt_test::PlaceOf(folder), exportFolder, &error)) << error;
         },
         sameBytes},
    };
  }

  // A copy of the data folder to run a writer on.
  void CopyHomeTo(const std::string& folder) {
    fs::copy(home.path(), folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  ScopedProgramFolder home, other, exported, beforeCopy;
  const std::string before = beforeCopy.path();
};

// Where a child running a writer is stopped: at a swap step, or at a call of
// its copies' `onStep` (counted from 1); -1 for neither.
struct KillPoint {
  int swapStep = -1;
  int copyStep = -1;
};

// Runs the writer on `folder` in a child stopped at `point`; true when it was.
bool RunKilled(const Writer& writer, const std::string& folder, KillPoint point) {
  const pid_t child = ::fork();
  if (child == 0) {
    datamgmt::SetRestoreSwapStepHook([point](int step) {
      if (step == point.swapStep) ::kill(::getpid(), SIGKILL);
    });
    int copied = 0;
    writer.run(folder, [&copied, point] {
      if (++copied == point.copyStep) ::kill(::getpid(), SIGKILL);
    });
    ::_exit(::testing::Test::HasFailure() ? 3 : 0);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  if (WIFSIGNALED(status)) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << writer.name << " failed on its own";
  return false;
}

TEST_F(KilledSwaps, KilledAtAnyPointTheNextStartLeavesTheDataAsItWasOrDoneAndNothingBehind) {
  CopyHomeTo(before);
  const Snapshot old = FolderSnapshot(home.path());
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.name);
    // A run that is not killed: its result, its number of swap steps and of copy steps.
    ScopedProgramFolder reference;
    CopyHomeTo(reference.path());
    int steps = 0, copySteps = 0;
    datamgmt::SetRestoreSwapStepHook([&](int step) { steps = step; });
    writer.run(reference.path(), [&copySteps] { ++copySteps; });
    datamgmt::SetRestoreSwapStepHook({});
    const Snapshot done = FolderSnapshot(reference.path());
    ASSERT_TRUE(writer.isDone(reference.path(), done));
    ASSERT_GT(steps, 4);

    // Part-way through the copies, then at the swap's first steps, its middle and its end.
    std::vector<KillPoint> points;
    for (const int copyStep : {1, copySteps / 2, copySteps})
      if (copyStep > 0 && copyStep <= copySteps) points.push_back({-1, copyStep});
    for (const int step : {0, 1, 2, steps / 2, steps - 1, steps}) points.push_back({step, -1});
    bool sawOld = false, sawDone = false;
    for (const KillPoint& point : points) {
      SCOPED_TRACE("swap step " + std::to_string(point.swapStep) + ", copy step " + std::to_string(point.copyStep));
      ScopedProgramFolder run;
      CopyHomeTo(run.path());
      EXPECT_TRUE(RunKilled(writer, run.path(), point));
      const std::string message = NextStart(run.path());
      EXPECT_NE(message.find(writer.told), std::string::npos) << message;
      EXPECT_EQ(Leftovers(run.path()), std::vector<std::string>{});
      const bool isOld = FolderSnapshot(run.path()) == old;
      const bool isDone = writer.isDone(run.path(), done);
      EXPECT_TRUE(isOld || isDone);
      sawOld |= isOld;
      sawDone |= isDone;
    }
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawDone);
  }
}

// A swap whose note cannot be written changes nothing, and the next start has
// nothing to say about it.
TEST_F(KilledSwaps, ASwapRefusedBeforeItsFirstMoveLeavesNothingForTheStartToReport) {
  const Snapshot old = FolderSnapshot(home.path());
  ASSERT_TRUE(platform::CreateFolder(home / (std::string(datamgmt::kRestoreNoteName) + "/in-the-way")));
  std::string error;
  EXPECT_FALSE(datamgmt::ImportData(datamgmt_test::PlaceOf(home.path()), exported.path(), &error));
  fs::remove_all(home / datamgmt::kRestoreNoteName);
  EXPECT_EQ(NextStart(home.path()), "");
  EXPECT_EQ(FolderSnapshot(home.path()), old);
}

}  // namespace
