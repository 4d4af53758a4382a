// What a crash leaves beside a table (SQLite's journal, a super-journal) and
// the files that meet it: a file put in the table's place gets nothing of the
// old one played into it, a copy of the table holds it whole and no journal,
// and the settling of a data folder at start leaves no journal behind.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "child_process.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "platform/table/table_journals.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::TableDb;

namespace {

namespace fs = std::filesystem;

constexpr int kSettleRecords = 3000;  // a dozen blocks: the interrupted write spills pages into the file

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// A process that changes every block of the table straight through SQLite,
// with so small a cache that the pages go into the file before the commit,
// and dies there: the file is half written, its journal waits beside it.
void CrashMidSave(const std::string& path) {
  const std::string before = tabletest::FileBytes(path);
  tabletest::ChildProcess child([&](tabletest::ChildProcess&) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 2;
    if (sqlite3_exec(db,
                     "PRAGMA cache_size=1; BEGIN; UPDATE blocks SET data = zeroblob(length(data)); "
                     "DELETE FROM entries;",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
      return 3;
    return 0;  // _exit: no rollback, no close
  });
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.Finish(), 0);
  ASSERT_TRUE(Exists(path + "-journal")) << "the crash left a journal";
  ASSERT_NE(tabletest::FileBytes(path), before) << "the crash left the file half written";
}

// The 号 of every record, read by walking all of them (a damaged block ends
// the walk and leaves TableLastError).
std::vector<int> AllNumbers(const std::string& path) {
  std::vector<int> numbers;
  TableHandle h = TableOpen(path);
  EXPECT_NE(h, 0) << TableLastError();
  if (!h) return numbers;
  EXPECT_TRUE(TableForEachRecord(h, [&](const Record& r) { numbers.push_back(static_cast<int>(r.Num("号"))); }))
      << path << ": " << TableLastError();
  EXPECT_EQ(numbers.size(), TableRecordCount(h)) << path << ": " << TableLastError();
  TableClose(h);
  return numbers;
}

std::vector<int> Range(int from, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(from + i);
  return out;
}

class TableJournals : public TableDb {
 protected:
  // A table whose 号 run from `first`, `count` records.
  void Fill(const std::string& name, int first, int count) {
    TableHandle h = OpenLines(name, {});
    for (int i = 0; i < count; ++i)
      ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(first + i), Value("摘要"), Value(1.5)}));
    ASSERT_TRUE(TableClose(h)) << TableLastError();
  }
};

}  // namespace

TEST_F(TableJournals, AFilePutWhereAJournalWaitsGetsNothingOfTheOldTable) {
  struct Writer {
    const char* name;
    std::function<bool()> write;
    std::vector<int> expected;
  };
  const std::vector<Writer> writers = {
      {"TableCreate", [this] { return TableCreate(Path("pz.edb"), tabletest::LineFields()); }, {}},
      {"TableRestoreFrom", [this] { return TableRestoreFrom(Path("backup.edb"), Path("pz.edb")); },
       Range(5000, kSettleRecords)},
      {"CopyFileTo", [this] { return CopyFileTo(Path("backup.edb"), Path("pz.edb")); }, Range(5000, kSettleRecords)},
      {"WriteFileBytes", [this] { return WriteFileBytes(Path("pz.edb"), tabletest::FileBytes(Path("backup.edb"))); },
       Range(5000, kSettleRecords)},
      {"TableCopyRecords",
       [this] {
         TableHandle source = TableOpen(Path("backup.edb"));
         const bool ok = source && TableCopyRecords(source, Path("pz.edb"));
         return TableClose(source) && ok;
       },
       Range(5000, kSettleRecords)},
  };
  Fill("backup.edb", 5000, kSettleRecords);
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.name);
    Fill("pz.edb", 1, kSettleRecords);
    CrashMidSave(Path("pz.edb"));
    ASSERT_TRUE(writer.write()) << TableLastError() << " / " << FsLastError();
    EXPECT_FALSE(Exists(Path("pz.edb-journal")));
    EXPECT_EQ(AllNumbers(Path("pz.edb")), writer.expected);
  }
}

TEST_F(TableJournals, AJournalWithoutItsTableIsNotPlayedIntoTheNextOne) {
  Fill("pz.edb", 1, kSettleRecords);
  CrashMidSave(Path("pz.edb"));
  // The table is taken away by hand; a new one takes its name.
  fs::rename(Path("pz.edb"), Path("taken.edb"));
  ASSERT_TRUE(TableCreate(Path("pz.edb"), tabletest::LineFields())) << TableLastError();
  EXPECT_FALSE(Exists(Path("pz.edb-journal")));
  EXPECT_EQ(AllNumbers(Path("pz.edb")), std::vector<int>{});
}

TEST_F(TableJournals, AMovedTableIsSettledBeforeItLeavesItsJournal) {
  Fill("pz.edb", 1, kSettleRecords);
  CrashMidSave(Path("pz.edb"));
  ASSERT_TRUE(RenameFileTo(Path("pz.edb"), Path("moved.edb"))) << FsLastError();
  EXPECT_FALSE(Exists(Path("pz.edb-journal")));
  EXPECT_EQ(AllNumbers(Path("moved.edb")), Range(1, kSettleRecords));
}

TEST_F(TableJournals, ACopyOfATableWithAJournalHoldsItWholeAndNoJournal) {
  fs::create_directories(Path("hsk/1001"));
  Fill("hsk/1001/pz.edb", 1, kSettleRecords);
  Fill("hsk/1001/zzk.edb", 1, 10);
  CrashMidSave(Path("hsk/1001/pz.edb"));
  ASSERT_TRUE(CopyFolderTree(Path("hsk"), Path("copy/hsk"))) << FsLastError();
  EXPECT_FALSE(Exists(Path("copy/hsk/1001/pz.edb-journal")));
  EXPECT_FALSE(Exists(Path("hsk/1001/pz.edb-journal"))) << "settled where it lies";
  EXPECT_EQ(AllNumbers(Path("copy/hsk/1001/pz.edb")), Range(1, kSettleRecords));

  CrashMidSave(Path("hsk/1001/pz.edb"));
  ASSERT_TRUE(TableBackupTo(Path("hsk/1001/pz.edb"), Path("single.edb"))) << TableLastError();
  EXPECT_FALSE(Exists(Path("single.edb-journal")));
  EXPECT_EQ(AllNumbers(Path("single.edb")), Range(1, kSettleRecords));
  EXPECT_EQ(AllNumbers(Path("hsk/1001/pz.edb")), Range(1, kSettleRecords));
}

TEST_F(TableJournals, SettlingAFolderLeavesNoJournal) {
  fs::create_directories(Path("hsk/1001"));
  Fill("hsk/1001/pz.edb", 1, kSettleRecords);
  Fill("hsk/zzkm.edb", 1, 10);
  Fill("lsk.edb", 1, 10);
  CrashMidSave(Path("hsk/1001/pz.edb"));
  // A zeroed journal SQLite never plays, one whose table is gone, and a
  // super-journal that a crash left before any journal named it.
  ASSERT_TRUE(WriteFileBytes(Path("hsk/zzkm.edb-journal"), std::string(512, '\0')));
  ASSERT_TRUE(WriteFileBytes(Path("hsk/gone.edb-journal"), std::string(512, 'j')));
  ASSERT_TRUE(WriteFileBytes(Path("lsk.edb-mj01A2B39C4"), Path("lsk.edb-journal") + std::string(1, '\0')));
  // Names alike that are no journals stay.
  ASSERT_TRUE(WriteFileBytes(Path("notes-mjournal.txt"), "x"));

  std::size_t settled = 0;
  ASSERT_TRUE(TableSettleFolder(folder_.path(), &settled)) << TableLastError();
  EXPECT_EQ(settled, 1u);
  for (const char* left :
       {"hsk/1001/pz.edb-journal", "hsk/zzkm.edb-journal", "hsk/gone.edb-journal", "lsk.edb-mj01A2B39C4"})
    EXPECT_FALSE(Exists(Path(left))) << left;
  EXPECT_TRUE(Exists(Path("notes-mjournal.txt")));
  EXPECT_EQ(AllNumbers(Path("hsk/1001/pz.edb")), Range(1, kSettleRecords)) << "rolled back";
  EXPECT_EQ(AllNumbers(Path("hsk/zzkm.edb")), Range(1, 10));
  EXPECT_TRUE(TableSettle(Path("hsk/1001/pz.edb"))) << "nothing left to settle";
}
