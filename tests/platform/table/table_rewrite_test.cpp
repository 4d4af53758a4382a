// Rewrites of every block of a table (a new password, a renamed key field, a
// restore over the open table) on tables of many blocks, most of them not in
// memory: the records come back the same, the old password no longer opens the
// table, and a rewrite that fails part-way (a damaged block met half-way, a
// full disk, a kill) leaves the old table whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/fs/file_ops.h"
#include "support/failing_writes.h"
#include "support/write_steps.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::TableDb;

namespace {

constexpr int kRewriteRecords = 3000;  // about twelve blocks
const char* const kOld = "旧口令";
const char* const kNew = "新口令";

// Record i (from 0): month i % 12 + 1, number i / 4 + 1, debit i, a memo on every seventh.
std::vector<FieldValue> ManyLine(int i) {
  return {Value(2026),
          Value(i % 12 + 1),
          Value(i / 4 + 1),
          Value("行" + std::to_string(i)),
          Value(double(i)),
          Value(i % 2 == 0),
          Value(i % 7 == 0 ? "备注" + std::to_string(i) : std::string())};
}

// Every record with its mark, in table order, as text.
std::vector<std::string> RewrittenContents(TableHandle h) {
  std::vector<std::string> out;
  for (std::size_t r = 1; r <= TableRecordCount(h); ++r) {
    if (!TableGoTo(h, r)) break;
    std::string line = TableIsDeleted(h) ? "*" : "";
    for (int f = 1; f <= TableFieldCount(h); ++f) line += TableReadText(h, f) + "|";
    out.push_back(line);
  }
  return out;
}

// A closed table of kRewriteRecords records, with record 100 marked.
void MakeMany(const std::string& path, const std::string& password) {
  ASSERT_TRUE(TableCreate(path, tabletest::LineFields(), password));
  TableHandle h = TableOpen(path, password);
  for (int i = 0; i < kRewriteRecords; ++i) ASSERT_TRUE(TableAppendRecord(h, ManyLine(i)));
  ASSERT_TRUE(TableGoTo(h, 100));
  ASSERT_TRUE(TableDeleteCurrent(h));
  ASSERT_TRUE(TableClose(h)) << TableLastError();
}

// Opens the table, reads one record only and changes one in a later block: the
// rewrite meets blocks in memory, changed ones and (most) never read.
TableHandle OpenBarelyRead(const std::string& path, const std::string& password,
                           TableShare share = TableShare::Shared) {
  TableHandle h = TableOpen(path, password, share);
  EXPECT_NE(h, 0) << TableLastError();
  EXPECT_TRUE(TableGoTo(h, 1801));
  EXPECT_TRUE(TableWriteField(h, "摘要", Value("改过")));
  return h;
}

}  // namespace

TEST_F(TableDb, RewritesOfEveryBlockGiveBackTheSameRecords) {
  struct Case {
    const char* what;
    std::string before, after;  // passwords
    // Rewrites the open table; `path` is its file.
    std::function<bool(TableHandle& h, const std::string& path)> rewrite;
  };
  const Case cases[] = {
      {"a new password", kOld, kNew, [](TableHandle& h, const std::string&) { return TableSetPassword(h, kNew); }},
      {"a password for a plain table", "", kNew,
       [](TableHandle& h, const std::string&) { return TableSetPassword(h, kNew); }},
      {"the password taken off", kOld, "", [](TableHandle& h, const std::string&) { return TableSetPassword(h, ""); }},
      {"a key field renamed and back", kOld, kOld,
       [](TableHandle& h, const std::string& path) {
         // Exclusive opens: the first rewrite saves 编号 as a plain field, the second makes it 号 again.
         TableClose(h);
         h = OpenBarelyRead(path, kOld, TableShare::Exclusive);
         if (!TableRenameField(h, "号", "编号") || !TableClose(h)) return false;
         h = TableOpen(path, kOld, TableShare::Exclusive);
         return h && TableRenameField(h, "编号", "号");
       }},
      {"a restore over the open table", kOld, kOld,
       [](TableHandle& h, const std::string& path) {
         // The backup holds the change; the open table then changes again, unsaved.
         if (!TableBackupTo(path, path + ".bak") || !TableGoTo(h, 2) || !TableWriteField(h, "摘要", Value("丢弃")))
           return false;
         return TableRestoreFrom(path + ".bak", path);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("r.edb");
    MakeMany(path, c.before);
    TableHandle h = OpenBarelyRead(path, c.before);
    const std::vector<std::string> expected = [&] {
      std::vector<std::string> e = RewrittenContents(h);
      TableClose(h);  // the change is saved; reopened barely read below
      return e;
    }();
    h = TableOpen(path, c.before);
    ASSERT_TRUE(TableGoTo(h, 1));
    ASSERT_TRUE(c.rewrite(h, path)) << TableLastError();
    ASSERT_TRUE(TableClose(h)) << TableLastError();

    h = TableOpen(path, c.after);
    ASSERT_NE(h, 0) << TableLastError();
    EXPECT_EQ(RewrittenContents(h), expected);
    std::vector<std::size_t> found;
    ASSERT_TRUE(TableFindKeyed(h, {2026, 5, {}}, found)) << TableLastError();
    EXPECT_EQ(found.size(), std::size_t{kRewriteRecords / 12});
    ASSERT_TRUE(TableClose(h));
    if (c.before != c.after) {
      EXPECT_EQ(TableOpen(path, c.before), 0) << "the old password opens it no more";
    }
    TableCloseAll();
  }
}

TEST_F(TableDb, ARewriteThatFailsPartWayLeavesTheOldTable) {
  const std::string path = Path("r.edb");
  MakeMany(path, kOld);
  const std::string before = tabletest::FileBytes(path);
  {
    SCOPED_TRACE("a full disk");
    TableHandle h = OpenBarelyRead(path, kOld);
    ASSERT_TRUE(TableSetPassword(h, kNew));
    bool closed = true;
    testsupport::WithFileWritesFailing([&] { closed = TableClose(h); }, before.size() / 2);
    EXPECT_FALSE(closed);
    EXPECT_NE(TableLastError().find("写入数据表文件失败"), std::string::npos) << TableLastError();
    EXPECT_EQ(tabletest::FileBytes(path), before);
    // The handle keeps its changes; the retried close writes them under the new password.
    ASSERT_TRUE(TableClose(h)) << TableLastError();
    h = TableOpen(path, kNew);
    ASSERT_NE(h, 0) << TableLastError();
    ASSERT_TRUE(TableGoTo(h, 1801));
    EXPECT_EQ(TableReadText(h, "摘要"), "改过");
    // Back to the old password for the cases below.
    ASSERT_TRUE(TableSetPassword(h, kOld));
    ASSERT_TRUE(TableClose(h));
  }
  const std::vector<std::string> whole = [&] {
    TableHandle h = TableOpen(path, kOld);
    std::vector<std::string> records = RewrittenContents(h);
    TableClose(h);
    return records;
  }();
  {
    SCOPED_TRACE("a damaged block met half-way through a new password");
    ASSERT_TRUE(TableBackupTo(path, Path("whole.bak")));
    tabletest::Tamper(path, tabletest::FlipByte("blocks", "data", 40, "no = 7"));
    const std::string damaged = tabletest::FileBytes(path);
    TableHandle h = TableOpen(path, kOld);
    ASSERT_NE(h, 0) << "the first block is whole";
    ASSERT_TRUE(TableSetPassword(h, kNew));
    EXPECT_FALSE(TableClose(h));
    EXPECT_NE(TableLastError().find("改动"), std::string::npos) << TableLastError();
    EXPECT_EQ(tabletest::FileBytes(path), damaged) << "no block was written";
    // The table stays open with the new password pending; the whole backup put
    // over it (under the old password) makes it whole again.
    ASSERT_TRUE(TableSetPassword(h, kOld));
    ASSERT_TRUE(TableRestoreFrom(Path("whole.bak"), path)) << TableLastError();
    ASSERT_TRUE(TableClose(h)) << TableLastError();
    h = TableOpen(path, kOld);
    EXPECT_EQ(RewrittenContents(h), whole);
    ASSERT_TRUE(TableClose(h));
  }
  {
    SCOPED_TRACE("a restore from a backup damaged in a later block");
    ASSERT_TRUE(CopyFileTo(path, Path("damaged.bak")));
    tabletest::Tamper(Path("damaged.bak"), tabletest::FlipByte("blocks", "data", 40, "no = 9"));
    const std::string onDisk = tabletest::FileBytes(path);
    TableHandle h = TableOpen(path, kOld);
    ASSERT_TRUE(TableGoTo(h, 3));
    ASSERT_TRUE(TableWriteField(h, "摘要", Value("未保存")));
    EXPECT_FALSE(TableRestoreFrom(Path("damaged.bak"), path));
    EXPECT_NE(TableLastError().find("改动"), std::string::npos) << TableLastError();
    EXPECT_EQ(tabletest::FileBytes(path), onDisk);
    EXPECT_EQ(TableReadText(h, "摘要"), "未保存") << "the unsaved change is kept";
    ASSERT_TRUE(TableClose(h));
  }
  {
    SCOPED_TRACE("a restore that the disk refuses");
    ASSERT_TRUE(TableBackupTo(path, Path("good.bak")));
    TableHandle h = OpenBarelyRead(path, kOld);
    ASSERT_TRUE(TableFlush(h));
    const std::string saved = tabletest::FileBytes(path);
    const std::vector<std::string> records = RewrittenContents(h);
    bool restored = true;
    testsupport::WithFileWritesFailing([&] { restored = TableRestoreFrom(Path("good.bak"), path); }, saved.size() / 4);
    EXPECT_FALSE(restored);
    EXPECT_EQ(tabletest::FileBytes(path), saved);
    EXPECT_EQ(RewrittenContents(h), records);
    ASSERT_TRUE(TableClose(h));
  }
}

// A process killed at the steps of its writes while it restores a table from
// a backup and changes its password back and forth: the table always opens
// with one of the two passwords, whole.
TEST_F(TableDb, AKilledRestoreOrPasswordChangeLeavesTheOldOrTheNewTable) {
  const std::string path = Path("k.edb");
  MakeMany(path, kOld);
  // A backup under each password, for the restores.
  ASSERT_TRUE(CopyFileTo(path, Path("k.edb.old")));
  std::vector<std::string> expected;
  {
    TableHandle h = TableOpen(path, kOld);
    expected = RewrittenContents(h);
    ASSERT_TRUE(TableSetPassword(h, kNew));
    ASSERT_TRUE(TableClose(h));
    ASSERT_TRUE(CopyFileTo(path, Path("k.edb.new")));
  }
  const testsupport::RoundOfWrites restoring = [&](const std::function<void()>& roundDone) {
    for (;;) {
      TableHandle h = TableOpen(path, kOld);
      const bool old = h != 0;
      if (!h) h = TableOpen(path, kNew);
      if (!h || !TableRestoreFrom(path + (old ? ".old" : ".new"), path) || !TableSetPassword(h, old ? kNew : kOld) ||
          !TableClose(h))
        _exit(2);
      roundDone();
    }
  };
  const std::vector<std::string> rounds = testsupport::StepsOfRounds(2, restoring);
  ASSERT_EQ(rounds.size(), 2u);
  for (const int step : testsupport::StepsWorthAKill(rounds[1], 12)) {
    SCOPED_TRACE("killed at " + testsupport::StepTrace(rounds[1], step));
    const int completed = testsupport::KillAtStep(2, step, restoring);
    ASSERT_GE(completed, 0);
    TableHandle h = TableOpen(path, kOld);
    if (!h) h = TableOpen(path, kNew);
    ASSERT_NE(h, 0) << TableLastError();
    EXPECT_EQ(RewrittenContents(h), expected);
    TableCloseAll();
  }
}
