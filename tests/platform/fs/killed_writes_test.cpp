// What a write killed part-way leaves beside its file is recognised by its
// name and removed once its writer no longer runs; the written file is whole,
// old or new.
#include "platform/fs/killed_writes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fs_fixture.h"
#include "platform/fs/file_io.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using fsfixture::Get;
using fsfixture::Put;
using testsupport::ScopedProgramFolder;

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) names.push_back(entry.path().lexically_relative(folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// A process id that no process has: a child that has ended and been reaped.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(KilledWriteNames, AreTheAtomicWritesAndTheScratchTablesOnly) {
  const struct {
    const char* name;
    long writer;
  } cases[] = {
      {"cdk.ini.tmp123_4567", 123},
      {"a.egd.tmp7_1", 7},
      {"pz.edb.new99_3", 99},
      {"pz.edb.new99_3-journal", 99},
      {"x.ini.tmp12_3-journal", 0},  // an atomic write keeps no journal
      {"x.tmp", 0},
      {"x.tmp12_", 0},
      {"x.tmp_3", 0},
      {"x.tmp12a_3", 0},
      {".tmp12_3", 0},  // no file it stands for
      {"x.new0_1", 0},
      {"x.tmp123456789_1", 0},  // more than a process id
      {"pz.edb", 0},
      {"pz.edb.new", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::KilledWriteWriter(c.name), c.writer) << c.name;
}

TEST(KilledWriteLeftovers, OnlyThoseOfEndedWritersGo) {
  ScopedProgramFolder home, elsewhere;
  const std::string dead = std::to_string(EndedProcess());
  const std::string alive = std::to_string(::getppid());
  const std::string mine = std::to_string(::getpid());
  Put(home / "cdk.ini", "settings");
  Put(home / ("cdk.ini.tmp" + dead + "_17"), "half a settings file");
  Put(home / ("grf/lr.egd.tmp" + dead + "_3"), "half a statement");
  Put(home / ("hsk/1001/pz.edb.new" + dead + "_2"), "half a table");
  Put(home / ("hsk/1001/pz.edb.new" + dead + "_2-journal"), "its journal");
  Put(home / ("gzk/gzjl.edb.tmp" + alive + "_5"), "a running writer's");
  Put(home / ("gzk/gzjl.edb.tmp" + mine + "_6"), "this process's");
  Put(home / "gzk/notes.tmp", "not a write's");
  Put(elsewhere / "target.txt", "reached through a link");
  fs::create_symlink(elsewhere / "target.txt", home / ("link.ini.tmp" + dead + "_1"));

  EXPECT_EQ(platform::RemoveKilledWriteLeftovers(home.path()), 4);
  // The names hold process ids, so their order is the listing's, not this one's.
  std::vector<std::string> kept = {"cdk.ini", "gzk/gzjl.edb.tmp" + alive + "_5", "gzk/gzjl.edb.tmp" + mine + "_6",
                                   "gzk/notes.tmp", "link.ini.tmp" + dead + "_1"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(FilesBelow(home.path()), kept);
  EXPECT_EQ(Get(elsewhere / "target.txt"), "reached through a link");
}

// A child replaces the file, stopped at each step of the write, then the
// leftovers removed: the file is whole, old up to the rename and new from
// there, and nothing else is there.
TEST(KilledWriteLeftovers, AnAtomicWriteKilledAtAnyStepLeavesItsFileWholeAndNothingElse) {
  constexpr std::size_t kSize = 1 << 20;
  constexpr int kHalfWritten = 0;  // stopped by the test's own producer between its two pieces
  const struct {
    int step;
    bool leavesTemporary;
    char left;  // the letter the file holds after the next start
  } cases[] = {
      {1, true, 'a'},             // the temporary file made
      {kHalfWritten, true, 'a'},  // half the bytes written
      {2, true, 'a'},             // written and synced
      {3, false, 'b'},            // renamed over the file
      {4, false, 'b'},            // the folder synced
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("killed at step " + std::to_string(c.step));
    ScopedProgramFolder home;
    const std::string path = home / "cdk.ini";
    Put(path, std::string(kSize, 'a'));
    const pid_t child = ::fork();
    if (child == 0) {
      platform::SetAtomicWriteStepHook([&c](int step) {
        if (step == c.step) ::kill(::getpid(), SIGKILL);
      });
      platform::WriteFileByPieces(path, [&c](const platform::FilePieceWriter& put) {
        const std::string half(kSize / 2, 'b');
        if (!put(half)) return false;
        if (c.step == kHalfWritten) ::kill(::getpid(), SIGKILL);
        return put(half);
      });
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the write ran to its end";
    EXPECT_EQ(FilesBelow(home.path()).size() > 1, c.leavesTemporary);
    platform::RemoveKilledWriteLeftovers(home.path());
    EXPECT_EQ(FilesBelow(home.path()), std::vector<std::string>{"cdk.ini"});
    const std::string bytes = Get(path);
    EXPECT_EQ(bytes, std::string(kSize, c.left));
  }
}

}  // namespace
