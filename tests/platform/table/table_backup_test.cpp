// Backup and restore of table files while the tables are open: a backup holds
// unsaved changes, a restore becomes the open table's content and survives its
// close, and a copy that is not a whole table under the open table's password
// is refused with everything left as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folders.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::TableDb;

namespace {

using Copy = bool (*)(const std::string& from, const std::string& to);
// Pairs a way of backing up with the way of restoring that undoes it, so that a test can run the
// same steps through each pair.
struct Way {
  const char* name;
  Copy backup, restore;
};
// CopyFileTo fills both roles because only the order of its two paths tells a backup from a
// restore.
const Way kWays[] = {{"table operations", TableBackupTo, TableRestoreFrom}, {"file copy", CopyFileTo, CopyFileTo}};

}  // namespace

TEST_F(TableDb, ABackupOfAnOpenTableHoldsItsChanges) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    TableHandle h = OpenLines("pz.edb", tabletest::kTwoLines, "口令");
    ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(3)}));
    ASSERT_TRUE(way.backup(Path("pz.edb"), Path("bcpzbf.edb"))) << TableLastError();
    // The record appended above was never flushed by the test, yet the copy must hold it and also
    // equal the source file. So the backup has to bring the source up to date on disk, not just
    // write the newer state into the copy.
    EXPECT_EQ(tabletest::FileBytes(Path("bcpzbf.edb")), tabletest::FileBytes(Path("pz.edb")));
    ASSERT_TRUE(TableClose(h));
    h = TableOpen(Path("bcpzbf.edb"), "口令");
    EXPECT_EQ(Numbers(h), (std::vector<int>{1, 2, 3}));
    // The next pass creates pz.edb again under the same name, so no handle may stay open on it.
    TableCloseAll();
  }
  // A folder copy (the unit folder's backup) copies file by file the same way.
  std::filesystem::create_directory(Path("unit"));
  TableHandle h = OpenLines("unit/zzk.edb", tabletest::kTwoLines, "口令");
  ASSERT_TRUE(TableDeleteWhere(h, [](const Record& r) { return r.Num("号") == 1; }));
  // h is still open with its deletion unsaved, and the test makes no bf folder, so the copy must
  // create the parent folders too.
  ASSERT_TRUE(CopyFolderTree(Path("unit"), Path("bf/unit")));
  TableHandle copy = TableOpen(Path("bf/unit/zzk.edb"), "口令");
  EXPECT_EQ(Numbers(copy), (std::vector<int>{2}));
}

TEST_F(TableDb, ARestoreOverAnOpenTableSurvivesItsClose) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    TableClose(OpenLines("pz.edb", tabletest::kTwoLines, "口令"));
    ASSERT_TRUE(way.backup(Path("pz.edb"), Path("bcpzbf.edb")));
    TableHandle h = TableOpen(Path("pz.edb"), "口令");
    // A second handle on the same table shows that a restore reaches every open handle, not just
    // the one that made the changes.
    TableHandle other = TableOpen(Path("pz.edb"), "口令");
    ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(3)}));
    ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(4)}));
    // Records 3 and 4 are now in the file while 5 is still pending, so the restore has to replace
    // the file's content and drop the change in memory.
    ASSERT_TRUE(TableFlush(h));
    ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(5)})) << "not yet written";

    ASSERT_TRUE(way.restore(Path("bcpzbf.edb"), Path("pz.edb"))) << TableLastError();
    EXPECT_EQ(Numbers(h), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(other), (std::vector<int>{1, 2}));
    // The table shrinks from five records to two, so a position kept from before must not point
    // past the second record.
    EXPECT_TRUE(TableAtEnd(h) || TableRecordNumber(h) <= 2);
    ASSERT_TRUE(TableClose(h));
    ASSERT_TRUE(TableClose(other));
    // Reading the file afresh shows that neither close wrote records 3 to 5 back over the restored
    // content.
    h = TableOpen(Path("pz.edb"), "口令");
    EXPECT_EQ(Numbers(h), (std::vector<int>{1, 2}));
    TableCloseAll();
  }
}

TEST_F(TableDb, ARestoreThatIsNoWholeTableOfTheSamePasswordIsRefused) {
  TableClose(OpenLines("plain.edb", tabletest::kTwoLines));
  TableClose(OpenLines("other.edb", tabletest::kTwoLines, "别的口令"));
  ASSERT_TRUE(WriteFileBytes(Path("damaged.edb"), tabletest::FileBytes(Path("other.edb")).substr(0, 100)));
  TableHandle h = OpenLines("pz.edb", tabletest::kTwoLines, "口令");
  ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(3)}));
  // Taken after the append and without a flush, so the comparison in the loop also catches a
  // refused copy that changes the file by saving pending records.
  const std::string onDisk = tabletest::FileBytes(Path("pz.edb"));
  for (const char* backup : {"plain.edb", "other.edb", "damaged.edb"}) {
    EXPECT_FALSE(TableRestoreFrom(Path(backup), Path("pz.edb"))) << backup;
    // Checked before CopyFileTo runs, since that call may set an error of its own.
    EXPECT_NE(TableLastError().find("恢复数据表失败"), std::string::npos) << TableLastError();
    EXPECT_FALSE(CopyFileTo(Path(backup), Path("pz.edb"))) << backup;
    EXPECT_EQ(tabletest::FileBytes(Path("pz.edb")), onDisk);
    EXPECT_EQ(Numbers(h), (std::vector<int>{1, 2, 3})) << "the unsaved change is kept";
  }
  EXPECT_FALSE(TableRestoreFrom(Path("missing.edb"), Path("pz.edb")));
  // This close must still save record 3, which shows that the refusals left h attached to its
  // file.
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("pz.edb"), "口令");
  EXPECT_EQ(Numbers(h), (std::vector<int>{1, 2, 3}));
}
