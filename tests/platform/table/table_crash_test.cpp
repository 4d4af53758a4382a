// A writer process killed at the steps of its writes while it rewrites a
// table: every reopen finds one whole generation of the table, never a torn
// one, and exactly the generation the writer had completed (or the one it was
// finishing); the same for a keyed copy and its note.
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/write_steps.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::TableDb;

namespace {

// Eight blocks of records: a rewrite has the same kinds of steps as one of a
// far larger table (its journal's writes, syncs and removal), only fewer
// writes between them, and the kills fall on every kind.
constexpr std::size_t kBaseRecords = 2000;
const char* const kCrashPassword = "写入口令";

std::string MemoOf(int generation) { return "第" + std::to_string(generation) + "代" + std::string(40, '.'); }

// Child: rewrite the table generation after generation until killed, telling
// `roundDone` after each. Generation g holds kBaseRecords + g records, each
// with 号 = g and the memo of g.
[[noreturn]] void RewriteForever(const std::string& path, const std::function<void()>& roundDone) {
  for (;;) {
    TableHandle h = TableOpen(path, kCrashPassword);
    if (!h) _exit(2);
    int g = static_cast<int>(TableReadNumber(h, "号")) + 1;
    TableSetFieldsWhere(h, {}, {{"号", Value(g)}, {"备注", Value(MemoOf(g))}});
    TableAppendRecord(h, {Value(2026), Value(1), Value(g), Value("追加"), Value(1.0), Value(true), Value(MemoOf(g))});
    if (!TableClose(h)) _exit(3);
    roundDone();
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
[[noreturn]] void CrashTestCopyForever(const std::string& source, const std::string& copy,
                                       const std::function<void()>& roundDone) {
  for (int g = 1;; ++g) {
    TableHandle h = TableOpen(source, kCrashPassword);
    if (!h) _exit(2);
    TableAppendRecord(h, {Value(2026), Value(12), Value(g), Value("追加"), Value(1.0), Value(true), Value(MemoOf(g))});
    if (!TableClose(h)) _exit(3);
    h = TableOpen(source, kCrashPassword);
    if (!h || !TableCopyKeyed(h, copy, {2026, {}, {}}, std::to_string(g)) || !TableClose(h)) _exit(5);
    roundDone();
  }
}

}  // namespace

// A copy killed at any step is the old copy with its old note or the new
// one with its own: a note never names records its copy does not hold.
TEST_F(TableDb, KilledKeyedCopyKeepsItsNoteWithItsRecords) {
  {
    TableHandle h = OpenLines("source.edb", {}, kCrashPassword);
    for (int i = 0; i < kCopyBase; ++i)
      ASSERT_TRUE(TableAppendRecord(h, {Value(i < 500 ? 2025 : 2026), Value(i % 12 + 1), Value(0), Value("初始"),
                                        Value(double(i)), Value(false), Value(MemoOf(0))}));
    ASSERT_TRUE(TableClose(h));
  }
  // Each kill starts again from the source's own records.
  const auto reset = [&] {
    TableHandle h = TableOpen(Path("source.edb"), kCrashPassword);
    ASSERT_NE(h, 0) << TableLastError();
    ASSERT_TRUE(TableDeleteWhere(h, [](const Record& r) { return r.NumAt(3) > 0; }));
    ASSERT_TRUE(TablePurge(h));
    ASSERT_TRUE(TableClose(h));
  };
  const testsupport::RoundOfWrites copying = [&](const std::function<void()>& roundDone) {
    CrashTestCopyForever(Path("source.edb"), Path("copy.edb"), roundDone);
  };
  reset();
  const std::vector<std::string> rounds = testsupport::StepsOfRounds(2, copying);
  ASSERT_EQ(rounds.size(), 2u);
  // Killed in the second round: the copy holds the first one's records or the second's.
  for (const int step : testsupport::StepsWorthAKill(rounds[1], 20)) {
    SCOPED_TRACE("killed at " + testsupport::StepTrace(rounds[1], step));
    reset();
    const int completed = testsupport::KillAtStep(2, step, copying);
    ASSERT_EQ(completed, 1);
    TableHandle h = TableOpen(Path("copy.edb"), kCrashPassword);
    ASSERT_NE(h, 0) << TableLastError();
    const int g = std::stoi(TableNote(h));
    EXPECT_TRUE(g == completed || g == completed + 1) << "note " << g << " after " << completed;
    EXPECT_EQ(TableRecordCount(h), static_cast<std::size_t>(kCopyBase - 500 + g));
    const tabletest::WalkTally walk =
        tabletest::WalkEveryRecord(h, [&](const Record& r) { return r.NumAt(1) != 2026 || r.NumAt(3) > g; });
    EXPECT_EQ(walk.read, TableRecordCount(h)) << TableLastError();
    EXPECT_EQ(walk.picked, 0u);
    ASSERT_TRUE(TableGoTo(h, TableRecordCount(h)));
    EXPECT_EQ(TableReadNumber(h, "号"), g);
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
  const testsupport::RoundOfWrites rewriting = [&](const std::function<void()>& roundDone) {
    RewriteForever(path, roundDone);
  };
  const std::vector<std::string> rounds = testsupport::StepsOfRounds(2, rewriting);
  ASSERT_EQ(rounds.size(), 2u);
  int last = CheckWhole(path);
  for (const int step : testsupport::StepsWorthAKill(rounds[1], 40)) {
    SCOPED_TRACE("killed at " + testsupport::StepTrace(rounds[1], step));
    const int completed = testsupport::KillAtStep(2, step, rewriting);
    ASSERT_EQ(completed, 1);
    int g = CheckWhole(path);
    // The kill may fall between replacing the file and reporting it.
    EXPECT_TRUE(g == last + completed || g == last + completed + 1)
        << "table at generation " << g << " after " << last << " + " << completed;
    last = g;
  }
}
