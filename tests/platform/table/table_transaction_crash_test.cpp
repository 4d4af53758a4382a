// A process killed at random points while it commits transactions over three
// tables of several blocks in two folders, and every other time a second one
// killed while its opens settle what the first left: every reopen finds the
// three tables at one and the same generation, the one the process had
// completed (or the one it was finishing), and no journal or temporary file is
// left once they are open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "table_fixture.h"

using namespace platform;
using tabletest::TableDb;

namespace {

constexpr std::size_t kBaseRecords = 5000;
const char* const kPassword = "事务口令";
const char* const kTables[] = {"pz.edb", "zzk.edb", "lsk/bb.edb"};

std::string MemoOf(int generation) { return "第" + std::to_string(generation) + "代"; }

// Child: generation after generation, change all three tables in one
// transaction and write one byte to `done` after each commit.
[[noreturn]] void CommitForever(const std::string& folder, int done) {
  for (;;) {
    if (!TableBeginTransaction()) _exit(2);
    int g = 0;
    for (const char* name : kTables) {
      TableHandle h = TableOpen(folder + "/" + name, kPassword);
      if (!h) _exit(3);
      if (g == 0) g = static_cast<int>(TableReadNumber(h, "号")) + 1;
      TableSetFieldsWhere(h, {}, {{"号", Value(g)}, {"备注", Value(MemoOf(g))}});
      TableAppendRecord(h, {Value(2026), Value(1), Value(g), Value("追加"), Value(1.0), Value(true), Value(MemoOf(g))});
      TableClose(h);
    }
    if (!TableCommit()) _exit(4);
    if (write(done, "g", 1) != 1) _exit(5);
  }
}

// Child: opens the three tables again and again (the first open finds what a
// killed commit left and has SQLite settle it). A byte to `done` before the
// first open, so that the kill falls within a millisecond or so of the start,
// while the first opens settle, and one per round after.
[[noreturn]] void ReopenForever(const std::string& folder, int done) {
  if (write(done, "s", 1) != 1) _exit(5);
  for (;;) {
    for (const char* name : kTables) {
      TableHandle h = TableOpen(folder + "/" + name, kPassword);
      if (!h) _exit(2);
      TableReadNumber(h, "号");
      TableClose(h);
    }
    if (write(done, "o", 1) != 1) _exit(5);
  }
}

// The generation of one table, after checking that all of it belongs to it.
int GenerationOf(const std::string& path) {
  TableHandle h = TableOpen(path, kPassword);
  EXPECT_NE(h, 0) << TableLastError();
  if (!h) return -1;
  int g = static_cast<int>(TableReadNumber(h, "号"));
  EXPECT_EQ(TableRecordCount(h), kBaseRecords + static_cast<std::size_t>(g)) << path;
  std::string memo = MemoOf(g);
  EXPECT_EQ(tabletest::CountOf(h, [&](const Record& r) { return r.NumAt(3) != g || r.Text("备注") != memo; }), 0u)
      << "records of another generation in " << path;
  TableClose(h);
  return g;
}

}  // namespace

TEST_F(TableDb, KilledCommitLeavesAllTablesOldOrAllNew) {
  std::filesystem::create_directory(Path("lsk"));
  for (const char* name : kTables) {
    TableHandle h = OpenLines(name, {}, kPassword);
    for (std::size_t i = 0; i < kBaseRecords; ++i) {
      ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(0), Value("初始"), Value(static_cast<double>(i)),
                                        Value(false), Value(MemoOf(0))}));
    }
    ASSERT_TRUE(TableClose(h));
  }
  std::mt19937 random(20261213);
  int last = 0;
  for (int round = 0; round < 40; ++round) {
    int completed = tabletest::KillAtRandomPoint(random, [&](int done) { CommitForever(folder_.path(), done); });
    ASSERT_GE(completed, 0);
    // Every other round, the open that recovers is killed too.
    if (round % 2 == 0)
      ASSERT_GE(tabletest::KillAtRandomPoint(random, [&](int done) { ReopenForever(folder_.path(), done); }), 0);

    // Open the table of the second folder first in odd rounds, so that either
    // folder's journal settles the step.
    std::vector<int> g(3);
    for (int k = 0; k < 3; ++k) {
      int i = round % 2 ? 2 - k : k;
      g[i] = GenerationOf(Path(kTables[i]));
    }
    EXPECT_TRUE(g[0] == g[1] && g[1] == g[2]) << "round " << round << ": " << g[0] << " " << g[1] << " " << g[2];
    EXPECT_TRUE(g[0] == last + completed || g[0] == last + completed + 1)
        << "round " << round << ": tables at generation " << g[0] << " after " << last << " + " << completed;
    last = g[0];
    for (const std::string& folder : {folder_.path(), Path("lsk")}) {
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.find(".tmp") == std::string::npos && name.find(".etj") == std::string::npos)
            << "round " << round << ": left " << name;
      }
    }
  }
}
