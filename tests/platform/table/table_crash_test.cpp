// A writer process killed at random points while it rewrites a table: every
// reopen finds one whole generation of the table, never a torn one, and never an
// older generation than the last reopen found.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "table_fixture.h"

using namespace platform;
using tabletest::TableDb;

namespace {

constexpr std::size_t kBaseRecords = 20000;
const char* const kPassword = "写入口令";

std::string MemoOf(int generation) { return "第" + std::to_string(generation) + "代" + std::string(40, '.'); }

// Child: rewrite the table generation after generation until killed. Generation
// g holds kBaseRecords + g records, each with 号 = g and the memo of g.
[[noreturn]] void RewriteForever(const std::string& path) {
  for (;;) {
    TableHandle h = TableOpen(path, kPassword);
    if (!h) _exit(2);
    int g = static_cast<int>(TableReadNumber(h, "号")) + 1;
    TableSetFieldsWhere(h, {}, {{"号", Value(g)}, {"备注", Value(MemoOf(g))}});
    TableAppendRecord(h, {Value(2026), Value(1), Value(g), Value("追加"), Value(1.0), Value(true), Value(MemoOf(g))});
    if (!TableClose(h)) _exit(3);
  }
}

// The generation the table holds, after checking that all of it belongs to it.
int CheckWhole(const std::string& path) {
  TableHandle h = TableOpen(path, kPassword);
  EXPECT_NE(h, 0) << TableLastError();
  if (!h) return -1;
  int g = static_cast<int>(TableReadNumber(h, "号"));
  EXPECT_EQ(TableRecordCount(h), kBaseRecords + static_cast<std::size_t>(g));
  std::string memo = MemoOf(g);
  std::size_t other = TableCount(h, [&](const Record& r) { return r.NumAt(3) != g || r.Text("备注") != memo; });
  EXPECT_EQ(other, 0u) << "records of another generation in generation " << g;
  TableClose(h);
  return g;
}

}  // namespace

TEST_F(TableDb, KilledWriterLeavesOldOrNewTable) {
  const std::string path = Path("crash.edb");
  {
    TableHandle h = OpenLines("crash.edb", {}, kPassword);
    for (std::size_t i = 0; i < kBaseRecords; ++i) {
      ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(0), Value("初始"), Value(static_cast<double>(i)),
                                        Value(false), Value(MemoOf(0))}));
    }
    ASSERT_TRUE(TableClose(h));
  }
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> pause(0, 30000);  // microseconds before the kill
  int last = 0;
  for (int round = 0; round < 60; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RewriteForever(path);
    usleep(static_cast<useconds_t>(2000 + pause(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with " << WEXITSTATUS(status);
    int g = CheckWhole(path);
    ASSERT_GE(g, last) << "round " << round << " went back to an older table";
    last = g;
  }
  EXPECT_GT(last, 0) << "the writer never completed a generation";
}
