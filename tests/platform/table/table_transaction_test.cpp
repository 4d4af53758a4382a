// Transactions over several tables: commit writes all or nothing, rollback puts
// memory back, and files planted in a data folder that look like journals do
// nothing.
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

// Names of the files in a folder that are not tables: journals and scratch files.
std::vector<std::string> Stray(const std::string& folder) {
  // Looks at one folder without descending, so the tests ask for the root and for `lsk`
  // separately. A name counts wherever the mark stands in it: `pz.edb-journal` is listed, `pz.edb`
  // is not.
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.find("-journal") != std::string::npos || name.find("-mj") != std::string::npos ||
        name.find(".new") != std::string::npos || name.find(".tmp") != std::string::npos) {
      out.push_back(name);
    }
  }
  return out;
}

// Three sealed tables with the same two records, numbered 1 and 2, one of them in a subfolder so
// that a commit has to span two folders. Their bytes are kept as the measure of "not written".
class TableTransaction : public TableDb {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(Path("lsk"));
    for (const char* name : {"pz.edb", "zzk.edb", "lsk/bb.edb"}) {
      TableClose(OpenLines(name, tabletest::kTwoLines, "口令"));
      // Read after the close, so the snapshot is the finished file.
      before_[name] = tabletest::FileBytes(Path(name));
    }
  }
  // A failed ASSERT leaves a test with its transaction still running. Only one can run at a time,
  // so it is ended here before the base class cleans up, or the next test could not begin its own.
  void TearDown() override {
    if (TableInTransaction()) TableRollback();
    TableDb::TearDown();
  }
  // Reports a failed open but still returns 0, since a gtest ASSERT cannot be used in a function
  // that returns a value.
  TableHandle Open(const std::string& name) {
    TableHandle h = TableOpen(Path(name), "口令");
    EXPECT_NE(h, 0) << TableLastError();
    return h;
  }
  // Uses a handle of its own and closes it again. Within a transaction it shows the pending state,
  // not what the file holds.
  std::vector<int> NumbersIn(const std::string& name) {
    TableHandle h = Open(name);
    std::vector<int> n = Numbers(h);
    TableClose(h);
    return n;
  }
  // Compares whole files, not records. Sealing the same records again gives other bytes, so even a
  // rewrite that changed no value would be noticed.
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
  // The three tables now have changes pending, one through an open handle and two already closed,
  // and none may have reached its file.
  EXPECT_TRUE(Unchanged("pz.edb") && Unchanged("zzk.edb") && Unchanged("lsk/bb.edb"));
  EXPECT_EQ(NumbersIn("zzk.edb"), (std::vector<int>{2})) << "a reopen sees the change";

  ASSERT_TRUE(TableCommit()) << TableLastError();
  EXPECT_FALSE(TableInTransaction());
  // The commit ended the transaction, so neither call has anything left to act on.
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
  // Not flushed, so record 5 exists only in memory when the transaction begins. The rollback has
  // to return to that state and not to the file, which still ends at 2.
  ASSERT_TRUE(TableAppendRecord(pz, {Value(2026), Value(1), Value(5)})) << "a change before the begin";
  ASSERT_TRUE(TableBeginTransaction());
  ASSERT_TRUE(TableAppendRecord(pz, {Value(2026), Value(1), Value(6)}));
  ASSERT_TRUE(TablePurge(pz));
  TableHandle zzk = Open("zzk.edb");
  ASSERT_TRUE(TableClear(zzk));
  ASSERT_TRUE(TableClose(zzk));
  TableHandle bb = Open("lsk/bb.edb");
  // The empty condition selects every record, so the first one, read again below, is changed too.
  ASSERT_TRUE(TableSetFieldsWhere(bb, {}, {{"摘要", Value("改")}}));
  ASSERT_TRUE(TableRollback());

  // The handle from before the begin outlives the rollback, and both the append of 6 and the purge
  // are undone.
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
    // Enough records that every file must grow past the limit below.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(2), Value(10 + i)}));
    TableClose(h);
  }
  // Set to true so that the check below fails if the commit is never reached.
  bool committed = true;
  std::string error;
  // The limit is 16 bytes above the size of one small table, while each of the three has a
  // thousand records to add, so none can be written in full.
  testsupport::WithFileWritesFailing(
      [&] {
        committed = TableCommit();
        // Taken right after the commit, while the message is still the commit's own.
        error = TableLastError();
      },
      before_["pz.edb"].size() + 16);

  EXPECT_FALSE(committed);
  EXPECT_NE(error.find("保持原样"), std::string::npos) << error;
  EXPECT_TRUE(Unchanged("pz.edb") && Unchanged("zzk.edb") && Unchanged("lsk/bb.edb"));
  EXPECT_TRUE(Stray(folder_.path()).empty() && Stray(Path("lsk")).empty());
  // The failure keeps the transaction and its changes, so a second commit works once the limit is
  // gone. Each table then has 2 + 1000 = 1002 records.
  ASSERT_TRUE(TableInTransaction());
  ASSERT_TRUE(TableCommit()) << TableLastError();
  for (const char* name : {"pz.edb", "zzk.edb", "lsk/bb.edb"}) EXPECT_EQ(NumbersIn(name).size(), 1002u) << name;
}

TEST_F(TableTransaction, HeldTablesCannotBeReplacedOrCopiedMidway) {
  // A proper table as the source, so the restore below is refused because of the transaction and
  // not because of its input.
  ASSERT_TRUE(WriteFileBytes(Path("backup.edb"), before_["pz.edb"]));
  TableHandle pz = Open("pz.edb");
  ASSERT_TRUE(TableBeginTransaction());
  ASSERT_TRUE(TableAppendRecord(pz, {Value(2026), Value(1), Value(3)}));
  EXPECT_FALSE(TableRestoreFrom(Path("backup.edb"), Path("pz.edb")));
  EXPECT_NE(TableLastError().find("事务"), std::string::npos) << TableLastError();
  EXPECT_FALSE(TableBackupTo(Path("pz.edb"), Path("copy.edb")));
  EXPECT_FALSE(CopyFileTo(Path("pz.edb"), Path("copy.edb")));
  EXPECT_FALSE(TableCreate(Path("pz.edb"), tabletest::LineFields()));
  // The refused calls must leave the pending change in memory alone: 3 is still there to commit.
  EXPECT_EQ(Numbers(pz), (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(TableCommit());
  // The handle is still open here, so it was the transaction that stood in the way of the backup
  // and not the open table.
  EXPECT_TRUE(TableBackupTo(Path("pz.edb"), Path("copy.edb"))) << TableLastError();
}

// Files that look like the journals of a commit, planted beside the tables and
// naming files to rename and delete elsewhere: opening and changing the tables
// touches none of them.
TEST_F(TableTransaction, APlantedJournalDoesNothing) {
  ASSERT_TRUE(WriteFileBytes(Path("victim.txt"), "不要动我"));
  ASSERT_TRUE(WriteFileBytes(Path("lsk/new.edb"), "x"));
  // The text asks for `lsk/new.edb` to replace `victim.txt`. It is planted in both folders, so a
  // table opened in either one has it at its side.
  const std::string text = "TVTJ 1\njournal\t" + Path("tx99_5.etj") + "\nreplace\t" + Path("lsk/new.edb") + "\t" +
                           Path("victim.txt") + "\nend\n";
  ASSERT_TRUE(WriteFileBytes(Path("tx99_5.etj"), text));
  ASSERT_TRUE(WriteFileBytes(Path("lsk/tx99_5.etj"), text));
  // Opening comes first and a full commit follows, so both moments at which a journal might be
  // picked up are covered.
  EXPECT_EQ(NumbersIn("pz.edb"), (std::vector<int>{1, 2}));
  EXPECT_EQ(NumbersIn("lsk/bb.edb"), (std::vector<int>{1, 2}));
  ASSERT_TRUE(TableBeginTransaction());
  TableHandle h = Open("lsk/bb.edb");
  ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(3)}));
  TableClose(h);
  ASSERT_TRUE(TableCommit()) << TableLastError();
  EXPECT_EQ(tabletest::FileBytes(Path("victim.txt")), "不要动我");
  EXPECT_EQ(tabletest::FileBytes(Path("lsk/new.edb")), "x");
  EXPECT_EQ(tabletest::FileBytes(Path("tx99_5.etj")), text);
  EXPECT_EQ(tabletest::FileBytes(Path("lsk/tx99_5.etj")), text);
  EXPECT_EQ(NumbersIn("lsk/bb.edb"), (std::vector<int>{1, 2, 3}));
}

// A table that the transaction holds after its last close stays locked against
// other programs until the transaction ends, and is free afterwards.
TEST_F(TableTransaction, HeldTablesStayLockedUntilTheEnd) {
  const std::string path = Path("zzk.edb");
  // The file's lock as any other program sees it (a fresh open of the file
  // conflicts with this process's lock too).
  auto locked = [&] { return IsLockedByAnotherProgram(path); };
  // Both ways of ending must release the lock. The commit runs first, which lets the last check
  // tell the rounds apart: 30 appears once, from the commit, and the second append is gone with
  // the rollback.
  for (bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    ASSERT_TRUE(TableBeginTransaction());
    TableHandle h = Open("zzk.edb");
    ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(3), Value(30)}));
    ASSERT_TRUE(TableClose(h));
    // No handle is left after the close, so the lock seen here is the one the transaction holds.
    EXPECT_TRUE(locked());
    ASSERT_TRUE(commit ? TableCommit() : TableRollback()) << TableLastError();
    EXPECT_FALSE(locked());
  }
  EXPECT_EQ(NumbersIn("zzk.edb"), (std::vector<int>{1, 2, 30}));
}
