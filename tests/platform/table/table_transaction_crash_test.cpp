// A process killed at random points while it commits transactions over three
// tables of several blocks in two folders (in one test each commit also
// rewrites one table whole under a new password), and every other time a
// second one killed while its opens settle what the first left: every reopen
// finds the three tables at one and the same generation, the one the process
// had completed (or the one it was finishing), every record of it readable,
// and no journal or temporary file is left once the folder is settled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/fs/journals.h"
#include "platform/table/table_journals.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::TableDb;

namespace {

constexpr std::size_t kTransactionBaseRecords = 5000;
const char* const kTransactionPassword = "事务口令";
// The table that a rewriting commit seals anew each time: under the password
// of its generation's parity.
const char* const kRewritten = "zzk.edb";
const char* const kPasswords[] = {"事务口令", "另一口令"};
const char* const kTables[] = {"pz.edb", "zzk.edb", "lsk/bb.edb"};

std::string TransactionMemoOf(int generation) { return "第" + std::to_string(generation) + "代"; }

std::string PasswordOf(const char* name, int generation, bool rewrite) {
  return rewrite && std::string(name) == kRewritten ? kPasswords[generation % 2] : kTransactionPassword;
}

// Child: generation after generation, change all three tables in one
// transaction and write one byte to `done` after each commit. With `rewrite`,
// the commit also rewrites one table whole (a new password).
[[noreturn]] void CommitForever(const std::string& folder, int done, bool rewrite = false) {
  for (;;) {
    if (!TableBeginTransaction()) _exit(2);
    int g = 0;
    for (const char* name : kTables) {
      TableHandle h = TableOpen(folder + "/" + name, PasswordOf(name, g - 1, rewrite));
      if (!h) _exit(3);
      if (g == 0) g = static_cast<int>(TableReadNumber(h, "号")) + 1;
      if (rewrite && std::string(name) == kRewritten) TableSetPassword(h, PasswordOf(name, g, rewrite));
      TableSetFieldsWhere(h, {}, {{"号", Value(g)}, {"备注", Value(TransactionMemoOf(g))}});
      TableAppendRecord(
          h, {Value(2026), Value(1), Value(g), Value("追加"), Value(1.0), Value(true), Value(TransactionMemoOf(g))});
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
[[noreturn]] void ReopenForever(const std::string& folder, int done, bool rewrite = false) {
  if (write(done, "s", 1) != 1) _exit(5);
  for (;;) {
    for (const char* name : kTables) {
      TableHandle h = TableOpen(folder + "/" + name, kTransactionPassword);
      if (!h && rewrite) h = TableOpen(folder + "/" + name, kPasswords[1]);
      if (!h) _exit(2);
      TableReadNumber(h, "号");
      TableClose(h);
    }
    if (write(done, "o", 1) != 1) _exit(5);
  }
}

// The generation of one table, after checking that all of it belongs to it
// (and, for a table that was rewritten, that its password is its generation's).
int GenerationOf(const std::string& path, bool rewrite = false) {
  int sealedWith = 0;
  TableHandle h = TableOpen(path, kPasswords[0]);
  if (!h && rewrite) h = TableOpen(path, kPasswords[sealedWith = 1]);
  EXPECT_NE(h, 0) << TableLastError();
  if (!h) return -1;
  int g = static_cast<int>(TableReadNumber(h, "号"));
  EXPECT_EQ(TableRecordCount(h), kTransactionBaseRecords + static_cast<std::size_t>(g)) << path;
  std::string memo = TransactionMemoOf(g);
  const tabletest::WalkTally walk =
      tabletest::WalkEveryRecord(h, [&](const Record& r) { return r.NumAt(3) != g || r.Text("备注") != memo; });
  EXPECT_EQ(walk.read, TableRecordCount(h)) << "every record of " << path << " read: " << TableLastError();
  EXPECT_EQ(walk.picked, 0u) << "records of another generation in " << path;
  if (rewrite && path.size() >= 7 && path.substr(path.size() - 7) == kRewritten) {
    EXPECT_EQ(sealedWith, g % 2) << path << " sealed with the password of another generation";
  }
  TableClose(h);
  return g;
}

// Kills committers (and every other round the opens that settle after them)
// and checks the three tables after each round.
void KillCommitsAndCheck(const std::string& folder, bool rewrite, int rounds, unsigned seed) {
  std::filesystem::create_directory(folder + "/lsk");
  for (const char* name : kTables) {
    const std::string path = folder + "/" + name;
    ASSERT_TRUE(TableCreate(path, tabletest::LineFields(), kTransactionPassword)) << TableLastError();
    TableHandle h = TableOpen(path, kTransactionPassword);
    for (std::size_t i = 0; i < kTransactionBaseRecords; ++i) {
      ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(0), Value("初始"), Value(static_cast<double>(i)),
                                        Value(false), Value(TransactionMemoOf(0))}));
    }
    ASSERT_TRUE(TableClose(h));
  }
  std::mt19937 random(seed);
  int last = 0;
  for (int round = 0; round < rounds; ++round) {
    int completed = tabletest::KillAtRandomPoint(random, [&](int done) { CommitForever(folder, done, rewrite); });
    ASSERT_GE(completed, 0);
    // Every other round, the open that recovers is killed too.
    if (round % 2 == 0) {
      ASSERT_GE(tabletest::KillAtRandomPoint(random, [&](int done) { ReopenForever(folder, done, rewrite); }), 0);
    }

    // Open the table of the second folder first in odd rounds, so that either
    // folder's journal settles the step.
    std::vector<int> g(3);
    for (int k = 0; k < 3; ++k) {
      int i = round % 2 ? 2 - k : k;
      g[i] = GenerationOf(folder + "/" + kTables[i], rewrite);
    }
    EXPECT_TRUE(g[0] == g[1] && g[1] == g[2]) << "round " << round << ": " << g[0] << " " << g[1] << " " << g[2];
    EXPECT_TRUE(g[0] == last + completed || g[0] == last + completed + 1)
        << "round " << round << ": tables at generation " << g[0] << " after " << last << " + " << completed;
    last = g[0];
    // The opens leave zeroed journals and super-journals that no journal
    // names (SQLite never plays them); the start-up's settling removes them.
    EXPECT_TRUE(TableSettleFolder(folder)) << TableLastError();
    for (const std::string& place : {folder, folder + "/lsk"}) {
      for (const auto& entry : std::filesystem::directory_iterator(place)) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.find(".tmp") == std::string::npos && name.find(".new") == std::string::npos &&
                    !IsJournalName(name))
            << "round " << round << ": left " << name;
      }
    }
  }
}

}  // namespace

TEST_F(TableDb, KilledCommitLeavesAllTablesOldOrAllNew) { KillCommitsAndCheck(folder_.path(), false, 40, 20261213); }

TEST_F(TableDb, KilledCommitThatRewritesATableWholeLeavesAllOldOrAllNew) {
  KillCommitsAndCheck(folder_.path(), true, 30, 20261214);
}
