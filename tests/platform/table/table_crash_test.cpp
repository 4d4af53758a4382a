// A writer process killed at random points while it rewrites a table: every
// reopen finds one whole generation of the table, never a torn one, and exactly
// the generation the writer had completed (or the one it was finishing); the
// same for a keyed copy and its note.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "table_fixture.h"

using namespace platform;
using tabletest::TableDb;

namespace {

constexpr std::size_t kBaseRecords = 20000;
const char* const kCrashPassword = "写入口令";

std::string MemoOf(int generation) { return "第" + std::to_string(generation) + "代" + std::string(40, '.'); }

// Child: rewrite the table generation after generation until killed, writing one
// byte to `done` after each completed generation. Generation g holds
// kBaseRecords + g records, each with 号 = g and the memo of g.
[[noreturn]] void RewriteForever(const std::string& path, int done) {
  for (;;) {
    TableHandle h = TableOpen(path, kCrashPassword);
    if (!h) _exit(2);
    int g = static_cast<int>(TableReadNumber(h, "号")) + 1;
    TableSetFieldsWhere(h, {}, {{"号", Value(g)}, {"备注", Value(MemoOf(g))}});
    TableAppendRecord(h, {Value(2026), Value(1), Value(g), Value("追加"), Value(1.0), Value(true), Value(MemoOf(g))});
    if (!TableClose(h)) _exit(3);
    if (write(done, "g", 1) != 1) _exit(4);
  }
}

// The generation the table holds, after checking that all of it belongs to it.
int CheckWhole(const std::string& path) {
  TableHandle h = TableOpen(path, kCrashPassword);
  EXPECT_NE(h, 0) << TableLastError();
  if (!h) return -1;
  int g = static_cast<int>(TableReadNumber(h, "号"));
  EXPECT_EQ(TableRecordCount(h), kBaseRecords + static_cast<std::size_t>(g));
  std::string memo = MemoOf(g);
  const tabletest::WalkTally walk =
      tabletest::WalkEveryRecord(h, [&](const Record& r) { return r.NumAt(3) != g || r.Text("备注") != memo; });
  EXPECT_EQ(walk.read, TableRecordCount(h)) << "every record read: " << TableLastError();
  EXPECT_EQ(walk.picked, 0u) << "records of another generation in generation " << g;
  TableClose(h);
  return g;
}

constexpr int kCopyBase = 3000;  // records of the copied table before the first step: 500 of 2025, the rest of 2026

// Child: appends a record of 2026 numbered g to the source, then copies its
// records of 2026 with the note g; generation after generation until killed.
[[noreturn]] void CrashTestCopyForever(const std::string& source, const std::string& copy, int done) {
  for (int g = 1;; ++g) {
    TableHandle h = TableOpen(source, kCrashPassword);
    if (!h) _exit(2);
    TableAppendRecord(h, {Value(2026), Value(12), Value(g), Value("追加"), Value(1.0), Value(true), Value(MemoOf(g))});
    if (!TableClose(h)) _exit(3);
    h = TableOpen(source, kCrashPassword);
    if (!h || !TableCopyKeyed(h, copy, {2026, {}, {}}, std::to_string(g)) || !TableClose(h)) _exit(5);
    if (write(done, "g", 1) != 1) _exit(4);
  }
}

}  // namespace

// A copy killed at any point is the old copy with its old note or the new
// one with its own: a note never names records its copy does not hold.
TEST_F(TableDb, KilledKeyedCopyKeepsItsNoteWithItsRecords) {
  {
    TableHandle h = OpenLines("source.edb", {}, kCrashPassword);
    for (int i = 0; i < kCopyBase; ++i)
      ASSERT_TRUE(TableAppendRecord(h, {Value(i < 500 ? 2025 : 2026), Value(i % 12 + 1), Value(0), Value("初始"),
                                        Value(double(i)), Value(false), Value(MemoOf(0))}));
    ASSERT_TRUE(TableClose(h));
  }
  std::mt19937 random(20261214);
  for (int round = 0; round < 20; ++round) {
    // Each round starts again from the source's own records.
    TableHandle h = TableOpen(Path("source.edb"), kCrashPassword);
    ASSERT_NE(h, 0) << TableLastError();
    ASSERT_TRUE(TableDeleteWhere(h, [](const Record& r) { return r.NumAt(3) > 0; }));
    ASSERT_TRUE(TablePurge(h));
    ASSERT_TRUE(TableClose(h));
    const int completed = tabletest::KillAtRandomPoint(
        random, [&](int done) { CrashTestCopyForever(Path("source.edb"), Path("copy.edb"), done); });
    ASSERT_GE(completed, 1);
    h = TableOpen(Path("copy.edb"), kCrashPassword);
    ASSERT_NE(h, 0) << TableLastError();
    const int g = std::stoi(TableNote(h));
    EXPECT_TRUE(g == completed || g == completed + 1) << "round " << round << ": note " << g << " after " << completed;
    EXPECT_EQ(TableRecordCount(h), static_cast<std::size_t>(kCopyBase - 500 + g)) << "round " << round;
    const tabletest::WalkTally walk =
        tabletest::WalkEveryRecord(h, [&](const Record& r) { return r.NumAt(1) != 2026 || r.NumAt(3) > g; });
    EXPECT_EQ(walk.read, TableRecordCount(h)) << TableLastError();
    EXPECT_EQ(walk.picked, 0u) << "round " << round;
    ASSERT_TRUE(TableGoTo(h, TableRecordCount(h)));
    EXPECT_EQ(TableReadNumber(h, "号"), g) << "round " << round;
    TableClose(h);
  }
}

TEST_F(TableDb, KilledWriterLeavesOldOrNewTable) {
  const std::string path = Path("crash.edb");
  {
    TableHandle h = OpenLines("crash.edb", {}, kCrashPassword);
    for (std::size_t i = 0; i < kBaseRecords; ++i) {
      ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(0), Value("初始"), Value(static_cast<double>(i)),
                                        Value(false), Value(MemoOf(0))}));
    }
    ASSERT_TRUE(TableClose(h));
  }
  std::mt19937 random(20261212);
  int last = 0;
  for (int round = 0; round < 40; ++round) {
    int completed = tabletest::KillAtRandomPoint(random, [&](int done) { RewriteForever(path, done); });
    ASSERT_GE(completed, 0);
    int g = CheckWhole(path);
    // The kill may fall between replacing the file and reporting it.
    EXPECT_TRUE(g == last + completed || g == last + completed + 1)
        << "round " << round << ": table at generation " << g << " after " << last << " + " << completed;
    last = g;
  }
}
