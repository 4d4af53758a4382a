// A writer process killed at random points while it rewrites a table: every
// reopen finds one whole generation of the table, never a torn one, and exactly
// the generation the writer had completed (or the one it was finishing).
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

}  // namespace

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
