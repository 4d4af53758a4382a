// Transactions over several tables: commit writes all or nothing, rollback puts
// memory back, and a journal that a crash left is finished or undone by the
// next open in its folder.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <filesystem>

#include "child_process.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "support/failing_writes.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::ChildProcess;
using tabletest::TableDb;

namespace {

// Names of the files in a folder that are not tables: journals and temporary files.
std::vector<std::string> Stray(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.find(".etj") != std::string::npos || name.find(".tmp") != std::string::npos) out.push_back(name);
  }
  return out;
}

class TableTransaction : public TableDb {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(Path("lsk"));
    for (const char* name : {"pz.edb", "zzk.edb", "lsk/bb.edb"}) {
      TableClose(OpenLines(name, tabletest::kTwoLines, "口令"));
      before_[name] = tabletest::FileBytes(Path(name));
    }
  }
  void TearDown() override {
    if (TableInTransaction()) TableRollback();
    TableDb::TearDown();
  }
  TableHandle Open(const std::string& name) {
    TableHandle h = TableOpen(Path(name), "口令");
    EXPECT_NE(h, 0) << TableLastError();
    return h;
  }
  std::vector<int> NumbersIn(const std::string& name) {
    TableHandle h = Open(name);
    std::vector<int> n = Numbers(h);
    TableClose(h);
    return n;
  }
  bool Unchanged(const std::string& name) { return tabletest::FileBytes(Path(name)) == before_[name]; }
  std::map<std::string, std::string> before_;
};

}  // namespace

TEST_F(TableTransaction, CommitWritesEveryChangedTableTogether) {
  TableHandle pz = Open("pz.edb");  // opened before the begin: joins at its first change
  ASSERT_TRUE(TableBeginTransaction());
  EXPECT_FALSE(TableBeginTransaction()) << "one at a time";
  ASSERT_TRUE(TableAppendRecord(pz, {Value(2026), Value(1), Value(3)}));
  TableHandle zzk = Open("zzk.edb");
  ASSERT_TRUE(TableDeleteWhere(zzk, [](const Record& r) { return r.Num("号") == 1; }));
  ASSERT_TRUE(TableClose(zzk)) << "closing defers the write to the commit";
  TableHandle bb = Open("lsk/bb.edb");
  ASSERT_TRUE(TableGoTo(bb, 2));
  ASSERT_TRUE(TableWriteField(bb, "号", Value(7)));
  EXPECT_FALSE(TableFlush(bb)) << "a flush would write outside the transaction";
  ASSERT_TRUE(TableClose(bb));
  EXPECT_TRUE(Unchanged("pz.edb") && Unchanged("zzk.edb") && Unchanged("lsk/bb.edb"));
  EXPECT_EQ(NumbersIn("zzk.edb"), (std::vector<int>{2})) << "a reopen sees the change";

  ASSERT_TRUE(TableCommit()) << TableLastError();
  EXPECT_FALSE(TableInTransaction());
  EXPECT_FALSE(TableCommit());
  EXPECT_FALSE(TableRollback());
  ASSERT_TRUE(TableClose(pz));
  EXPECT_EQ(NumbersIn("pz.edb"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(NumbersIn("zzk.edb"), (std::vector<int>{2}));
  EXPECT_EQ(NumbersIn("lsk/bb.edb"), (std::vector<int>{1, 7}));
  EXPECT_TRUE(Stray(folder_.path()).empty() && Stray(Path("lsk")).empty());
  // Tables the transaction held after their last close are not open any more.
  EXPECT_TRUE(TableCreate(Path("zzk.edb"), tabletest::LineFields()));
}

TEST_F(TableTransaction, RollbackPutsEveryTableBack) {
  TableHandle pz = Open("pz.edb");
  ASSERT_TRUE(TableAppendRecord(pz, {Value(2026), Value(1), Value(5)})) << "a change before the begin";
  ASSERT_TRUE(TableBeginTransaction());
  ASSERT_TRUE(TableAppendRecord(pz, {Value(2026), Value(1), Value(6)}));
  ASSERT_TRUE(TablePurge(pz));
  TableHandle zzk = Open("zzk.edb");
  ASSERT_TRUE(TableClear(zzk));
  ASSERT_TRUE(TableClose(zzk));
  TableHandle bb = Open("lsk/bb.edb");
  ASSERT_TRUE(TableSetFieldsWhere(bb, {}, {{"摘要", Value("改")}}));
  ASSERT_TRUE(TableRollback());

  EXPECT_EQ(Numbers(pz), (std::vector<int>{1, 2, 5})) << "back to the state at the begin";
  TableGoTo(bb, 1);
  EXPECT_EQ(TableReadText(bb, "摘要"), "现金");
  ASSERT_TRUE(TableCloseAll());
  EXPECT_EQ(NumbersIn("pz.edb"), (std::vector<int>{1, 2, 5})) << "the earlier change is still written";
  EXPECT_TRUE(Unchanged("zzk.edb") && Unchanged("lsk/bb.edb"));
}

TEST_F(TableTransaction, AFailedCommitChangesNoFileAndCanBeRetried) {
  ASSERT_TRUE(TableBeginTransaction());
  for (const char* name : {"pz.edb", "zzk.edb", "lsk/bb.edb"}) {
    TableHandle h = Open(name);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(2), Value(10 + i)}));
    TableClose(h);
  }
  bool committed = true;
  std::string error;
  testsupport::WithFileWritesFailing(
      [&] {
        committed = TableCommit();
        error = TableLastError();
      },
      before_["pz.edb"].size() + 16);

  EXPECT_FALSE(committed);
  EXPECT_NE(error.find("保持原样"), std::string::npos) << error;
  EXPECT_TRUE(Unchanged("pz.edb") && Unchanged("zzk.edb") && Unchanged("lsk/bb.edb"));
  EXPECT_TRUE(Stray(folder_.path()).empty() && Stray(Path("lsk")).empty());
  ASSERT_TRUE(TableInTransaction());
  ASSERT_TRUE(TableCommit()) << TableLastError();
  for (const char* name : {"pz.edb", "zzk.edb", "lsk/bb.edb"}) EXPECT_EQ(NumbersIn(name).size(), 102u) << name;
}

TEST_F(TableTransaction, HeldTablesCannotBeReplacedOrCopiedMidway) {
  ASSERT_TRUE(WriteFileBytes(Path("backup.edb"), before_["pz.edb"]));
  TableHandle pz = Open("pz.edb");
  ASSERT_TRUE(TableBeginTransaction());
  ASSERT_TRUE(TableAppendRecord(pz, {Value(2026), Value(1), Value(3)}));
  EXPECT_FALSE(TableRestoreFrom(Path("backup.edb"), Path("pz.edb")));
  EXPECT_NE(TableLastError().find("事务"), std::string::npos) << TableLastError();
  EXPECT_FALSE(TableBackupTo(Path("pz.edb"), Path("copy.edb")));
  EXPECT_FALSE(CopyFileTo(Path("pz.edb"), Path("copy.edb")));
  EXPECT_FALSE(TableCreate(Path("pz.edb"), tabletest::LineFields()));
  EXPECT_EQ(Numbers(pz), (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(TableCommit());
  EXPECT_TRUE(TableBackupTo(Path("pz.edb"), Path("copy.edb"))) << TableLastError();
}

// Journals as a crash leaves them, written by hand: the next open of a table in
// one of the folders finishes the step when every journal of it is whole, and
// undoes it otherwise; a journal whose writer still holds it is left alone.
TEST_F(TableTransaction, AnInterruptedCommitIsFinishedOrUndoneAtTheNextOpen) {
  // New versions of the two tables, as the commit left them beside the tables.
  for (const char* name : {"pz.edb", "lsk/bb.edb"}) {
    TableHandle h = Open(name);
    TableAppendRecord(h, {Value(2026), Value(1), Value(9)});
    TableClose(h);
    before_[std::string(name) + "+"] = tabletest::FileBytes(Path(name));
    ASSERT_TRUE(WriteFileBytes(Path(name), before_[name]));
  }
  const std::string tempPz = Path("pz.edb.tmp99_1"), tempBb = Path("lsk/bb.edb.tmp99_2");
  const std::string journalA = Path("tx99_5.etj"), journalB = Path("lsk/tx99_5.etj");
  const std::string text = "TVTJ 1\njournal\t" + journalA + "\njournal\t" + journalB + "\nreplace\t" + tempPz + "\t" +
                           Path("pz.edb") + "\nreplace\t" + tempBb + "\t" + Path("lsk/bb.edb") + "\nend\n";
  struct Case {
    const char* what;
    std::string journalInA, journalInB;
    bool pzTempLeft;  // the rename of pz.edb had happened before the crash
    bool finished;
  };
  const std::vector<Case> cases = {
      {"both journals whole", text, text, false, true},
      {"both whole, pz.edb already renamed", text, text, true, true},
      {"second journal missing", text, "", false, false},
      {"second journal torn", text, text.substr(0, text.size() - 4), false, false},
      {"first journal torn, second missing", text.substr(0, 20), "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFileBytes(Path("pz.edb"), c.pzTempLeft ? before_["pz.edb+"] : before_["pz.edb"]));
    ASSERT_TRUE(WriteFileBytes(Path("lsk/bb.edb"), before_["lsk/bb.edb"]));
    if (!c.pzTempLeft) {
      ASSERT_TRUE(WriteFileBytes(tempPz, before_["pz.edb+"]));
    }
    ASSERT_TRUE(WriteFileBytes(tempBb, before_["lsk/bb.edb+"]));
    ASSERT_TRUE(WriteFileBytes(journalA, c.journalInA));
    if (!c.journalInB.empty()) {
      ASSERT_TRUE(WriteFileBytes(journalB, c.journalInB));
    }

    // The first open of a table in a folder with a journal settles the whole step.
    NumbersIn(c.journalInB.empty() ? "pz.edb" : "lsk/bb.edb");
    const std::vector<int> expected = c.finished ? std::vector<int>{1, 2, 9} : std::vector<int>{1, 2};
    EXPECT_EQ(NumbersIn("pz.edb"), expected);
    EXPECT_EQ(NumbersIn("lsk/bb.edb"), expected);
    EXPECT_TRUE(Stray(folder_.path()).empty()) << testing::PrintToString(Stray(folder_.path()));
    EXPECT_TRUE(Stray(Path("lsk")).empty()) << testing::PrintToString(Stray(Path("lsk")));
  }

  // A journal that a live commit holds (with its tables) is not touched by the
  // open of another table in the folder.
  ASSERT_TRUE(WriteFileBytes(Path("pz.edb"), before_["pz.edb"]));
  ASSERT_TRUE(WriteFileBytes(tempPz, before_["pz.edb+"]));
  ASSERT_TRUE(WriteFileBytes(tempBb, before_["lsk/bb.edb+"]));
  ASSERT_TRUE(WriteFileBytes(journalA, text));
  ChildProcess committer([&](ChildProcess& self) {
    int journal = open(journalA.c_str(), O_RDONLY);
    int table = open(Path("pz.edb").c_str(), O_RDONLY);
    if (journal < 0 || table < 0 || flock(journal, LOCK_EX) != 0 || flock(table, LOCK_EX) != 0) return 1;
    self.Say();
    self.Listen();
    return 0;
  });
  ASSERT_TRUE(committer.Hear());
  EXPECT_EQ(NumbersIn("zzk.edb"), (std::vector<int>{1, 2}));
  EXPECT_EQ(TableOpen(Path("pz.edb"), "口令"), 0);
  EXPECT_TRUE(FileExists(journalA) && FileExists(tempPz));
  EXPECT_EQ(tabletest::FileBytes(Path("pz.edb")), before_["pz.edb"]);
  committer.Tell();
  EXPECT_EQ(committer.Finish(), 0);
  DeleteFileAt(journalA);
  DeleteFileAt(tempPz);
  DeleteFileAt(tempBb);
}

// A table that the transaction holds after its last close stays locked against
// other programs until the transaction ends, and is free afterwards.
TEST_F(TableTransaction, HeldTablesStayLockedUntilTheEnd) {
  const std::string path = Path("zzk.edb");
  // The file's lock as any other program sees it (a fresh open of the file
  // conflicts with this process's lock too).
  auto locked = [&] { return IsLockedByAnotherProgram(path); };
  for (bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    ASSERT_TRUE(TableBeginTransaction());
    TableHandle h = Open("zzk.edb");
    ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(3), Value(30)}));
    ASSERT_TRUE(TableClose(h));
    EXPECT_TRUE(locked());
    ASSERT_TRUE(commit ? TableCommit() : TableRollback()) << TableLastError();
    EXPECT_FALSE(locked());
  }
  EXPECT_EQ(NumbersIn("zzk.edb"), (std::vector<int>{1, 2, 30}));
}
