// A process killed at the steps of its writes while it commits transactions
// over three tables of several blocks in two folders (in one test each commit
// also rewrites one table whole under a new password), and every other time a
// second one killed while its opens settle what the first left: every reopen
// finds the three tables at one and the same generation, the one the process
// had completed (or the one it was finishing), every record of it readable,
// and no journal or temporary file is left once the folder is settled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fs/journals.h"
#include "platform/table/table_journals.h"
#include "support/write_steps.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::TableDb;

namespace {

// Four blocks a table: a commit has the same kinds of steps as one of larger
// tables, only fewer writes between them.
constexpr std::size_t kTransactionBaseRecords = 1000;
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
// transaction, telling `roundDone` after each commit. With `rewrite`, the
// commit also rewrites one table whole (a new password).
[[noreturn]] void CommitForever(const std::string& folder, const std::function<void()>& roundDone, bool rewrite) {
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
    roundDone();
  }
}

// Child: opens the three tables again and again (the first open finds what a
// killed commit left and has SQLite settle it), telling `roundDone` after each
// round.
[[noreturn]] void ReopenForever(const std::string& folder, const std::function<void()>& roundDone, bool rewrite) {
  for (;;) {
    for (const char* name : kTables) {
      TableHandle h = TableOpen(folder + "/" + name, kTransactionPassword);
      if (!h && rewrite) h = TableOpen(folder + "/" + name, kPasswords[1]);
      if (!h) _exit(2);
      TableReadNumber(h, "号");
      TableClose(h);
    }
    roundDone();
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

// Kills committers at the steps of a commit (and every other time the opens
// that settle after them, at one of their first steps) and checks the three
// tables after each kill.
void KillCommitsAndCheck(const std::string& folder, bool rewrite, std::size_t kills) {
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
  const testsupport::RoundOfWrites committing = [&](const std::function<void()>& roundDone) {
    CommitForever(folder, roundDone, rewrite);
  };
  const testsupport::RoundOfWrites reopening = [&](const std::function<void()>& roundDone) {
    ReopenForever(folder, roundDone, rewrite);
  };
  const std::vector<std::string> commits = testsupport::StepsOfRounds(2, committing);
  ASSERT_EQ(commits.size(), 2u);
  int last = GenerationOf(folder + "/" + kTables[0], rewrite);
  const std::vector<int> steps = testsupport::StepsWorthAKill(commits[1], kills);
  for (std::size_t round = 0; round < steps.size(); ++round) {
    SCOPED_TRACE("killed at " + testsupport::StepTrace(commits[1], steps[round]));
    const int completed = testsupport::KillAtStep(2, steps[round], committing);
    ASSERT_EQ(completed, 1);
    // Every other time, the open that settles is killed too, at one of its
    // first steps (at its end when it has fewer).
    if (round % 2 == 0) {
      ASSERT_GE(testsupport::KillAtStep(1, 1 + static_cast<int>(round / 2 % 6), reopening), 0);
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

TEST_F(TableDb, KilledCommitLeavesAllTablesOldOrAllNew) { KillCommitsAndCheck(folder_.path(), false, 40); }

TEST_F(TableDb, KilledCommitThatRewritesATableWholeLeavesAllOldOrAllNew) {
  KillCommitsAndCheck(folder_.path(), true, 30);
}
