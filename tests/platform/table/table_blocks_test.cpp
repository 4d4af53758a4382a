// Tables larger than one block of records: records read as they are used keep
// their numbers across purges, lookups by 年/月/号 read the blocks they may need
// and still see unsaved changes, damage beyond the first block is refused when
// it is reached (never read as other figures), the note, and a commit into a
// folder that cannot be written.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "child_process.h"
#include "platform/fs/file_io.h"
#include "platform/table/table_data.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::Line;
using tabletest::TableDb;
using tabletest::Tamper;

namespace {

constexpr int kRecords = 3000;  // about twelve blocks

// Record i (from 0): month i % 12 + 1, number i / 4 + 1, debit i.
std::vector<Line> ManyLines() {
  std::vector<Line> lines;
  for (int i = 0; i < kRecords; ++i)
    lines.push_back({2026, i % 12 + 1, i / 4 + 1, "行" + std::to_string(i), double(i)});
  return lines;
}

// The debits of the unmarked records that a condition takes, in table order.
std::vector<double> Debits(TableHandle h, const Condition& take) {
  std::vector<double> out;
  EXPECT_TRUE(TableForEachRecord(h, [&](const Record& r) {
    if (take(r)) out.push_back(r.Num("借方金额"));
  })) << TableLastError();
  return out;
}

std::vector<double> KeyedDebits(TableHandle h, const RecordKey& key) {
  std::vector<std::size_t> recnos;
  EXPECT_TRUE(TableFindKeyed(h, key, recnos)) << TableLastError();
  std::vector<double> out;
  for (std::size_t r : recnos) {
    EXPECT_TRUE(TableGoTo(h, r));
    out.push_back(TableReadNumber(h, "借方金额"));
  }
  return out;
}

// The same through TableForEachKeyed; each visited record is the handle's
// current one while it is visited.
std::vector<double> VisitedDebits(TableHandle h, const RecordKey& key) {
  std::vector<double> out;
  EXPECT_TRUE(TableForEachKeyed(h, key, [&](const Record& r) {
    EXPECT_EQ(TableRecordNumber(h), r.Number());
    out.push_back(r.Num("借方金额"));
    return true;
  })) << TableLastError();
  return out;
}

const char* const kPassword = "分块口令";

}  // namespace

TEST_F(TableDb, RecordsAcrossBlocksKeepTheirNumbersThroughMarksAndPurges) {
  for (const std::string password : {"", kPassword}) {
    SCOPED_TRACE(password.empty() ? "plain" : "sealed");
    ASSERT_TRUE(TableClose(OpenLines("m.edb", ManyLines(), password))) << TableLastError();
    TableHandle h = TableOpen(Path("m.edb"), password);
    ASSERT_EQ(TableRecordCount(h), std::size_t(kRecords));
    ASSERT_TRUE(TableGoTo(h, 2500));
    EXPECT_EQ(TableReadNumber(h, "借方金额"), 2499);
    // Mark every seventh record and a whole stretch, purge, and read it back from the file.
    ASSERT_TRUE(TableDeleteWhere(h, [](const Record& r) {
      const int i = static_cast<int>(r.Num("借方金额"));
      return i % 7 == 0 || (i >= 1100 && i < 2200);
    }));
    ASSERT_TRUE(TableGoTo(h, 2));  // the first to stay
    ASSERT_TRUE(TableWriteField(h, "备注", Value("第一条的备注")));
    ASSERT_TRUE(TableClose(h)) << TableLastError();
    h = TableOpen(Path("m.edb"), password);
    ASSERT_TRUE(TablePurge(h));
    ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(12), Value(9999), Value("追加"), Value(5000.0)}));
    ASSERT_TRUE(TableClose(h)) << TableLastError();

    std::vector<double> expected;
    for (int i = 0; i < kRecords; ++i)
      if (i % 7 != 0 && !(i >= 1100 && i < 2200)) expected.push_back(i);
    expected.push_back(5000);
    h = TableOpen(Path("m.edb"), password);
    ASSERT_NE(h, 0) << TableLastError();
    EXPECT_EQ(TableRecordCount(h), expected.size());
    EXPECT_EQ(Debits(h, [](const Record&) { return true; }), expected);
    for (std::size_t r : {std::size_t(1), std::size_t(900), expected.size()}) {
      ASSERT_TRUE(TableGoTo(h, r));
      EXPECT_EQ(TableReadNumber(h, "借方金额"), expected[r - 1]) << r;
    }
    ASSERT_TRUE(TableGoTo(h, 1));
    EXPECT_EQ(TableReadText(h, "备注"), "第一条的备注");
    double sum = 0;
    for (double d : expected) sum += d;
    EXPECT_EQ(tabletest::SumOf(h, "借方金额"), sum);
    // Walking backwards over the emptied stretch.
    ASSERT_TRUE(TableGoTo(h, 944));
    ASSERT_TRUE(TableSkip(h, -1));
    EXPECT_EQ(TableReadNumber(h, "借方金额"), expected[942]);
    TableCloseAll();
  }
}

TEST_F(TableDb, KeyedLookupsFindWhatAConditionFinds) {
  TableHandle h = OpenLines("k.edb", ManyLines(), kPassword);
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("k.edb"), kPassword);
  struct Case {
    const char* what;
    RecordKey key;
  };
  const std::vector<Case> cases = {
      {"a year", {2026, {}, {}}},       {"a month", {2026, 3, {}}},
      {"one voucher", {2026, 5, 101}},  {"a voucher of another month", {2026, 6, 101}},
      {"another year", {2025, {}, {}}}, {"a number in any month", {{}, {}, 700}},
  };
  const auto check = [&](const char* when) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(when) + ": " + c.what);
      const auto take = [&](const Record& r) {
        return (!c.key.year || r.Num("年") == *c.key.year) && (!c.key.month || r.Num("月") == *c.key.month) &&
               (!c.key.number || r.Num("号") == *c.key.number);
      };
      const std::vector<double> expected = Debits(h, take);
      EXPECT_EQ(KeyedDebits(h, c.key), expected);
      EXPECT_EQ(VisitedDebits(h, c.key), expected);
    }
  };
  check("as saved");
  // Unsaved changes: a record moved to another month, a marked one, an appended one.
  ASSERT_TRUE(TableGoTo(h, 403));
  ASSERT_TRUE(TableWriteField(h, "月", Value(5)));
  ASSERT_TRUE(TableGoTo(h, 1605));
  ASSERT_TRUE(TableDeleteCurrent(h));
  ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(3), Value(700), Value("追加"), Value(7777.0)}));
  check("changed in memory");
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("k.edb"), kPassword);
  check("saved again");
  // A field renamed to 号 before a save: the file's blocks know no numbers yet.
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("k.edb"), kPassword, TableShare::Exclusive);
  ASSERT_TRUE(TableRenameField(h, "号", "编号"));
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("k.edb"), kPassword, TableShare::Exclusive);
  ASSERT_TRUE(TableRenameField(h, "编号", "号"));
  check("renamed, unsaved");
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("k.edb"), kPassword);
  check("renamed, saved");

  // A table without those fields has no record with such a key.
  ASSERT_TRUE(TableCreate(Path("n.edb"), {{"名称", FieldType::Text, 10}}));
  TableHandle other = TableOpen(Path("n.edb"));
  ASSERT_TRUE(TableAppendRecord(other, {Value("甲")}));
  std::vector<std::size_t> found{99};
  EXPECT_TRUE(TableFindKeyed(other, {2026, {}, {}}, found));
  EXPECT_TRUE(found.empty());

  // A table that stores 年/月/号 as decimal numbers has no index of them: its
  // records are still found, by the nearest whole number.
  ASSERT_TRUE(TableCreate(Path("d.edb"), {{"年", FieldType::Double, 0},
                                          {"月", FieldType::Double, 0},
                                          {"号", FieldType::Float, 0},
                                          {"借方金额", FieldType::Double, 0}}));
  TableHandle decimals = TableOpen(Path("d.edb"));
  const std::vector<std::vector<double>> rows = {
      {2026.0000002, 5, 7, 1}, {2025.9999998, 5.0000003, 7, 2}, {2026, 4.6, 7, 3}, {2026, 5, 8, 4}, {2026.5, 5, 7, 5}};
  for (const auto& r : rows)
    ASSERT_TRUE(TableAppendRecord(decimals, {Value(r[0]), Value(r[1]), Value(r[2]), Value(r[3])}));
  for (const auto& found : {KeyedDebits, VisitedDebits}) {
    EXPECT_EQ(found(decimals, {2026, 5, 7}), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(found(decimals, {{}, {}, 8}), (std::vector<double>{4}));
    EXPECT_EQ(found(decimals, {2027, {}, {}}), (std::vector<double>{5}));
  }
  EXPECT_TRUE(TableForEachKeyed(other, {2026, {}, {}}, [](const Record&) {
    ADD_FAILURE() << "a table without 年 has no record of a year";
    return true;
  }));
}

// A keyed visit ends where the visit says so, or where it closed the handle.
TEST_F(TableDb, KeyedVisitsEndWhenTheVisitEndsThem) {
  TableHandle h = OpenLines("v.edb", ManyLines(), kPassword);
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("v.edb"), kPassword);
  std::vector<double> seen;
  EXPECT_TRUE(TableForEachKeyed(h, {2026, 3, {}}, [&](const Record& r) {
    seen.push_back(r.Num("借方金额"));
    return seen.size() < 30;  // month 3 has 250 records over every block
  }));
  std::vector<double> first30;
  for (int i = 2; first30.size() < 30; i += 12) first30.push_back(i);
  EXPECT_EQ(seen, first30);

  seen.clear();
  EXPECT_TRUE(TableForEachKeyed(h, {2026, 3, {}}, [&](const Record& r) {
    seen.push_back(r.Num("借方金额"));
    EXPECT_TRUE(TableClose(h));
    return true;
  }));
  EXPECT_EQ(seen, std::vector<double>{2});
}

// Damage beyond the first block opens (only the first block is read by the
// open) and is refused as soon as a command reaches it: no partial sum, no
// record of it read as other figures.
TEST_F(TableDb, DamageInALaterBlockIsRefusedWhenReached) {
  ASSERT_TRUE(TableClose(OpenLines("d.edb", ManyLines(), kPassword)));
  TableHandle h = TableOpen(Path("d.edb"), kPassword);
  ASSERT_TRUE(TableGoTo(h, 2500));
  ASSERT_TRUE(TableWriteField(h, "借方金额", Value(1.5)));
  ASSERT_TRUE(TableClose(h));
  const std::string before = tabletest::FileBytes(Path("d.edb"));
  ASSERT_TRUE(WriteFileBytes(Path("old.edb"), before));
  h = TableOpen(Path("d.edb"), kPassword);
  ASSERT_TRUE(TableGoTo(h, 2500));
  ASSERT_TRUE(TableWriteField(h, "借方金额", Value(2.5)));
  ASSERT_TRUE(TableClose(h));
  const std::string good = tabletest::FileBytes(Path("d.edb"));

  struct Case {
    const char* what;
    std::string sql;
    const char* reason;
  };
  // Record 2500 is in block 9 (of 256 row ids each).
  const std::string fromOld = "ATTACH '" + Path("old.edb") + "' AS old; ";
  const std::vector<Case> cases = {
      {"a flipped byte", tabletest::FlipByte("blocks", "data", 40, "no = 9"), "改动"},
      {"a removed block", "DELETE FROM blocks WHERE no = 9", "缺失"},
      {"a block put back from an older file",
       fromOld + "UPDATE blocks SET data = (SELECT data FROM old.blocks WHERE no = 9) WHERE no = 9", "缺失"},
      {"two blocks swapped",
       "UPDATE blocks SET no = -1 WHERE no = 9; UPDATE blocks SET no = 9 WHERE no = 8;"
       "UPDATE blocks SET no = 8 WHERE no = -1",
       "缺失"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFileBytes(Path("d.edb"), good));
    Tamper(Path("d.edb"), c.sql);
    h = TableOpen(Path("d.edb"), kPassword);
    ASSERT_NE(h, 0) << TableLastError();
    EXPECT_EQ(tabletest::SumOf(h, "借方金额"), std::nullopt) << "a damaged table has no sum, not 0";
    EXPECT_EQ(tabletest::CountOf(h), std::nullopt);
    EXPECT_EQ(tabletest::MaxOf(h, "号"), std::nullopt);
    EXPECT_NE(TableLastError().find(c.reason), std::string::npos) << TableLastError();
    EXPECT_FALSE(TableGoTo(h, 1)) << "the table is not used any further";
    TableCloseAll();
    h = TableOpen(Path("d.edb"), kPassword);
    std::vector<std::size_t> found;
    EXPECT_FALSE(TableFindKeyed(h, {2026, 5, {}}, found));
    EXPECT_NE(TableLastError().find(c.reason), std::string::npos) << TableLastError();
    TableCloseAll();
    h = TableOpen(Path("d.edb"), kPassword);
    EXPECT_FALSE(TableForEachKeyed(h, {2026, 5, {}}, [](const Record&) { return true; }));
    EXPECT_NE(TableLastError().find(c.reason), std::string::npos) << TableLastError();
    TableCloseAll();
  }
  // The entries are checked by the open: a change of any of them is refused there.
  const std::vector<Case> entryCases = {
      {"a removed entry", "DELETE FROM entries WHERE no = 2", "缺失"},
      {"a month range changed", tabletest::FlipByte("entries", "entry", 25, "no = 9"), "缺失"},
      {"two entries swapped",
       "UPDATE entries SET no = -1 WHERE no = 9; UPDATE entries SET no = 9 WHERE no = 8;"
       "UPDATE entries SET no = 8 WHERE no = -1",
       "缺失"},
      {"a block and its entry put back from an older file",
       fromOld + "UPDATE blocks SET data = (SELECT data FROM old.blocks WHERE no = 9) WHERE no = 9;"
                 "UPDATE entries SET entry = (SELECT entry FROM old.entries WHERE no = 9) WHERE no = 9",
       "缺失"},
  };
  for (const Case& c : entryCases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFileBytes(Path("d.edb"), good));
    Tamper(Path("d.edb"), c.sql);
    EXPECT_EQ(TableOpen(Path("d.edb"), kPassword), 0);
    EXPECT_NE(TableLastError().find(c.reason), std::string::npos) << TableLastError();
  }
}

// A copy in table order is written in parts of some 32,000 records: a copy of
// more than one part is whole, and a source that turns out damaged part-way
// leaves the previous target and no scratch file behind.
TEST_F(TableDb, ACopyLargerThanOnePartIsWholeOrNotMadeAtAll) {
  constexpr int kLarge = 40000;
  std::vector<Line> lines;
  for (int i = 0; i < kLarge; ++i) lines.push_back({2026, i % 12 + 1, i / 4 + 1, "行", double(i)});
  TableHandle h = OpenLines("big.edb", lines);
  ASSERT_TRUE(TableDeleteWhere(h, [](const Record& r) { return r.Num("借方金额") == 7; }));
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("big.edb"));
  const auto odd = [](const Record& r) { return r.Num("月") != 2; };
  ASSERT_TRUE(TableCopyRecords(h, Path("copy.edb"), odd)) << TableLastError();
  const std::vector<double> expected = Debits(h, odd);
  TableClose(h);
  ASSERT_GT(expected.size(), 32768u);
  TableHandle copy = TableOpen(Path("copy.edb"));
  ASSERT_NE(copy, 0) << TableLastError();
  EXPECT_EQ(TableRecordCount(copy), expected.size());
  EXPECT_EQ(Debits(copy, [](const Record&) { return true; }), expected);
  TableClose(copy);

  const std::string before = tabletest::FileBytes(Path("copy.edb"));
  Tamper(Path("big.edb"), tabletest::FlipByte("blocks", "data", 20, "no = 152"));  // record 39000
  h = TableOpen(Path("big.edb"));
  ASSERT_NE(h, 0) << TableLastError();
  EXPECT_FALSE(TableCopyRecords(h, Path("copy.edb"), odd));
  EXPECT_NE(TableLastError().find("改动"), std::string::npos) << TableLastError();
  TableCloseAll();
  EXPECT_EQ(tabletest::FileBytes(Path("copy.edb")), before);
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
    EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
}

// A keyed copy takes blocks wholly of the key as the file stores them and
// writes the others from their records: whichever way, the copy holds the
// records a condition finds, in table order, once each, and its note. Blocks
// changed in memory (a record moved into or out of the key, one appended, a
// value changed) are taken as they are now, not as the file had them.
TEST_F(TableDb, AKeyedCopyHoldsWhatTheConditionFindsInTableOrder) {
  // Records 1..600 of 2025 (blocks 1 and 2 wholly, block 3 in part), the rest of 2026.
  std::vector<Line> lines;
  for (int i = 0; i < 2500; ++i) lines.push_back({i < 600 ? 2025 : 2026, i % 12 + 1, i / 4 + 1, "行", double(i)});
  for (const char* password : {"", kPassword}) {
    SCOPED_TRACE(*password ? "sealed" : "plain");
    TableCloseAll();
    TableHandle h = OpenLines("k.edb", lines, password);
    ASSERT_TRUE(TableGoTo(h, 901));
    ASSERT_TRUE(TableDeleteCurrent(h));  // a saved mark in a block of 2026
    ASSERT_TRUE(TableClose(h));
    h = TableOpen(Path("k.edb"), password);
    ASSERT_TRUE(TableGoTo(h, 1101));
    ASSERT_TRUE(TableWriteField(h, "年", Value(2025)));
    ASSERT_TRUE(TableGoTo(h, 101));
    ASSERT_TRUE(TableWriteField(h, "年", Value(2026)));
    ASSERT_TRUE(TableGoTo(h, 1301));
    ASSERT_TRUE(TableWriteField(h, "借方金额", Value(0.5)));  // a block still wholly of 2026
    ASSERT_TRUE(TableWriteField(h, "备注", Value("改过的备注")));
    ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(12), Value(999), Value("追加"), Value(9999.0)}));
    for (const int year : {2026, 2025}) {
      SCOPED_TRACE(year);
      const auto ofYear = [year](const Record& r) { return r.Num("年") == year; };
      const std::vector<double> expected = Debits(h, ofYear);
      const std::string note = year == 2026 ? "注" : "";
      ASSERT_TRUE(TableCopyKeyed(h, Path("copy.edb"), {year, {}, {}}, note)) << TableLastError();
      TableHandle copy = TableOpen(Path("copy.edb"), password);
      ASSERT_NE(copy, 0) << TableLastError();
      EXPECT_EQ(TableRecordCount(copy), expected.size()) << "no marked record comes along";
      EXPECT_EQ(Debits(copy, [](const Record&) { return true; }), expected);
      EXPECT_EQ(KeyedDebits(copy, {year, 5, {}}),
                Debits(h, [&](const Record& r) { return ofYear(r) && r.Num("月") == 5; }));
      EXPECT_EQ(TableNote(copy), note);
      if (year == 2026) {
        ASSERT_TRUE(TableFirst(copy));
        ASSERT_TRUE(TableFind(copy, [](const Record& r) { return r.Num("借方金额") == 0.5; }));
        EXPECT_EQ(TableReadText(copy, "备注"), "改过的备注");
      }
      // The copy is a table like any other: it takes changes, which drop its note.
      ASSERT_TRUE(TableAppendRecord(copy, {Value(year), Value(1), Value(1), Value("后加"), Value(-1.0)}));
      ASSERT_TRUE(TableClose(copy));
      copy = TableOpen(Path("copy.edb"), password);
      ASSERT_NE(copy, 0) << TableLastError();
      EXPECT_EQ(TableRecordCount(copy), expected.size() + 1);
      EXPECT_EQ(TableNote(copy), "");
      ASSERT_TRUE(TableClose(copy));
    }
  }
}

// A block taken as stored is checked as a read checks it: damage in the
// source is refused and the old copy stays as it was, with no scratch file.
TEST_F(TableDb, AKeyedCopyOfADamagedTableIsNotMade) {
  for (const char* password : {"", kPassword}) {
    SCOPED_TRACE(*password ? "sealed" : "plain");
    TableCloseAll();
    ASSERT_TRUE(TableClose(OpenLines("d.edb", ManyLines(), password)));
    TableHandle h = TableOpen(Path("d.edb"), password);
    ASSERT_TRUE(TableCopyKeyed(h, Path("copy.edb"), {2026, {}, {}}, "旧")) << TableLastError();
    TableCloseAll();
    const std::string before = tabletest::FileBytes(Path("copy.edb"));
    Tamper(Path("d.edb"), tabletest::FlipByte("blocks", "data", 40, "no = 5"));
    h = TableOpen(Path("d.edb"), password);
    ASSERT_NE(h, 0) << TableLastError();
    EXPECT_FALSE(TableCopyKeyed(h, Path("copy.edb"), {2026, {}, {}}, "新"));
    EXPECT_NE(TableLastError().find("改动"), std::string::npos) << TableLastError();
    TableCloseAll();
    EXPECT_EQ(tabletest::FileBytes(Path("copy.edb")), before);
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
  }
}

TEST_F(TableDb, ANoteLastsUntilRecordsChangeWithoutIt) {
  TableHandle h = OpenLines("n.edb", tabletest::kTwoLines, kPassword);
  ASSERT_TRUE(TableSetNote(h, "甲"));
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("n.edb"), kPassword);
  EXPECT_EQ(TableNote(h), "甲");
  ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(3)}));
  ASSERT_TRUE(TableSetNote(h, "乙"));
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("n.edb"), kPassword);
  EXPECT_EQ(TableNote(h), "乙") << "set with the change";
  ASSERT_TRUE(TableGoTo(h, 1));
  ASSERT_TRUE(TableWriteField(h, "摘要", Value("改")));
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("n.edb"), kPassword);
  EXPECT_EQ(TableNote(h), "") << "a change without the note drops it";
  const std::string file = tabletest::FileBytes(Path("n.edb"));
  EXPECT_EQ(file.find("乙"), std::string::npos);
}

// A commit into a folder where no file can be made (SQLite's journal goes
// beside the tables): the commit fails with a reason, no file changes, and a
// rollback gives the old tables; so does a new password for one of them. Root can write anywhere, so the commit then
// runs in a child under another user.
TEST_F(TableDb, ACommitIntoAReadOnlyFolderKeepsTheOldTables) {
  std::filesystem::create_directory(Path("ro"));
  for (const char* name : {"ro/a.edb", "ro/b.edb"}) ASSERT_TRUE(TableClose(OpenLines(name, tabletest::kTwoLines)));
  const std::string a = tabletest::FileBytes(Path("ro/a.edb")), b = tabletest::FileBytes(Path("ro/b.edb"));
  const bool root = ::geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  if (root) {
    ASSERT_EQ(::chmod(Path("").c_str(), 0711), 0);  // the test's folder is made for root alone
    for (const char* name : {"ro", "ro/a.edb", "ro/b.edb"}) ASSERT_EQ(::chown(Path(name).c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chmod(Path("ro").c_str(), 0555), 0);

  const auto commit = [&]() -> int {
    if (!TableBeginTransaction()) return 10;
    for (const char* name : {"ro/a.edb", "ro/b.edb"}) {
      TableHandle h = TableOpen(Path(name));
      if (!h || !TableAppendRecord(h, {Value(2026), Value(2), Value(9)}) || !TableClose(h)) {
        std::fprintf(stderr, "%s\n", TableLastError().c_str());
        return 11;
      }
    }
    if (TableCommit()) return 12;
    const bool told = TableLastError().find("事务没有提交") != std::string::npos;
    if (!TableRollback()) return 13;
    TableHandle h = TableOpen(Path("ro/a.edb"));
    if (!told || !h || TableRecordCount(h) != 2) return 14;
    // A new password, which writes every block again, is refused the same way.
    if (!TableSetPassword(h, "新口令") || TableClose(h)) return 15;
    return TableLastError().find("写入数据表文件失败") != std::string::npos ? 0 : 16;
  };
  if (root) {
    tabletest::ChildProcess child([&](tabletest::ChildProcess&) {
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 20;
      return commit();
    });
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.Finish(), 0);
  } else {
    EXPECT_EQ(commit(), 0) << TableLastError();
    TableCloseAll();
  }
  ::chmod(Path("ro").c_str(), 0755);
  EXPECT_EQ(tabletest::FileBytes(Path("ro/a.edb")), a);
  EXPECT_EQ(tabletest::FileBytes(Path("ro/b.edb")), b);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("ro")), {}), 2) << "nothing left beside them";
}

// A walk decodes only the fields it reads: later reads of other fields, of
// the same and another field together, after a change (the block made whole)
// and of a memo all give the stored values.
TEST_F(TableDb, FieldsReadLaterComeOutAsStoredWhateverWasReadBefore) {
  for (const std::string password : {"", kPassword}) {
    SCOPED_TRACE(password);
    const std::vector<Line> lines = ManyLines();
    TableHandle h = OpenLines("k.edb", lines, password);
    ASSERT_TRUE(TableGoTo(h, 2901) && TableWriteField(h, "备注", Value("第2901条的备注")));
    ASSERT_TRUE(TableClose(h));
    h = TableOpen(Path("k.edb"), password);
    ASSERT_NE(h, 0) << TableLastError();
    std::vector<double> expected;
    for (const Line& line : lines) expected.push_back(line.debit);
    EXPECT_EQ(Debits(h, [](const Record&) { return true; }), expected);

    std::size_t same = 0;
    EXPECT_TRUE(TableForEachRecord(h, [&](const Record& r) {
      const Line& line = lines[r.Number() - 1];
      same += r.Num("借方金额") == line.debit && r.Text("摘要") == line.summary && r.Num("号") == line.number &&
              r.Num("月") == line.month;
    })) << TableLastError();
    EXPECT_EQ(same, lines.size());
    ASSERT_TRUE(TableGoTo(h, 2901));
    EXPECT_EQ(TableReadText(h, "备注"), "第2901条的备注");

    ASSERT_TRUE(TableGoTo(h, 11) && TableWriteField(h, "借方金额", Value(-1.5)));
    expected[10] = -1.5;
    EXPECT_EQ(Debits(h, [](const Record&) { return true; }), expected);
    std::vector<double> march;
    for (std::size_t i = 2; i < expected.size(); i += 12) march.push_back(expected[i]);
    EXPECT_EQ(KeyedDebits(h, {2026, 3, std::nullopt}), march);
    ASSERT_TRUE(TableClose(h));

    h = TableOpen(Path("k.edb"), password);
    EXPECT_EQ(Debits(h, [](const Record&) { return true; }), expected);
    ASSERT_TRUE(TableGoTo(h, 2901));
    EXPECT_EQ(TableReadText(h, "备注"), "第2901条的备注");
    ASSERT_TRUE(TableClose(h));
  }
}

// While one handle holds a table open, a walk through another keeps what it
// read for the next walk instead of reading and checking the file again.
// Whatever changes the records in between (a change, its save, a rollback, a
// purge, a restore, a new password) is seen by the next walk; nothing is kept
// while a single handle walks the table or once the table leaves memory, so a
// file damaged after that is refused as before.
TEST_F(TableDb, WalksWhileTheTableIsHeldOpenSeeEveryChange) {
  using tabledata::KeptBlock;
  const auto all = [](const Record&) { return true; };
  for (const std::string password : {"", kPassword}) {
    SCOPED_TRACE(password.empty() ? "plain" : "sealed");
    const std::vector<Line> lines = ManyLines();
    std::vector<double> original;
    for (const Line& line : lines) original.push_back(line.debit);
    ASSERT_TRUE(TableClose(OpenLines("h.edb", lines, password)));
    ASSERT_TRUE(TableBackupTo(Path("h.edb"), Path("h.bak"))) << TableLastError();
    std::string current = password;
    const auto walk = [&] {
      const TableHandle h = TableOpen(Path("h.edb"), current);
      EXPECT_NE(h, 0) << TableLastError();
      std::vector<double> debits = Debits(h, all);
      EXPECT_TRUE(TableClose(h));
      return debits;
    };

    TableHandle walker = TableOpen(Path("h.edb"), password);
    EXPECT_EQ(Debits(walker, all), original);
    EXPECT_EQ(KeptBlock::HeldBytes(), 0u) << "a single handle keeps nothing";
    TableHandle held = TableOpen(Path("h.edb"), password);
    EXPECT_EQ(Debits(walker, all), original);
    EXPECT_GT(KeptBlock::HeldBytes(), 0u);
    ASSERT_TRUE(TableClose(walker));
    EXPECT_EQ(walk(), original);

    std::vector<double> expected = original;
    ASSERT_TRUE(TableGoTo(held, 2500) && TableWriteField(held, "借方金额", Value(1.5)));
    expected[2499] = 1.5;
    EXPECT_EQ(walk(), expected) << "unsaved";
    ASSERT_TRUE(TableFlush(held)) << TableLastError();
    EXPECT_EQ(walk(), expected) << "saved";

    ASSERT_TRUE(TableBeginTransaction());
    ASSERT_TRUE(TableGoTo(held, 10) && TableWriteField(held, "借方金额", Value(7.0)));
    std::vector<double> inside = expected;
    inside[9] = 7.0;
    EXPECT_EQ(walk(), inside) << "inside a transaction";
    ASSERT_TRUE(TableRollback());
    EXPECT_EQ(walk(), expected) << "rolled back";

    ASSERT_TRUE(TableGoTo(held, 1) && TableDeleteCurrent(held) && TablePurge(held)) << TableLastError();
    expected.erase(expected.begin());
    EXPECT_EQ(walk(), expected) << "purged";
    ASSERT_TRUE(TableFlush(held)) << TableLastError();

    ASSERT_TRUE(TableRestoreFrom(Path("h.bak"), Path("h.edb"))) << TableLastError();
    EXPECT_EQ(walk(), original) << "restored";

    current = password.empty() ? std::string(kPassword) : password + "新";
    ASSERT_TRUE(TableSetPassword(held, current) && TableFlush(held)) << TableLastError();
    EXPECT_EQ(walk(), original) << "under a new password";

    ASSERT_TRUE(TableClose(held));
    EXPECT_EQ(KeptBlock::HeldBytes(), 0u) << "the table left memory";
    // Record 2500 is in block 9.
    Tamper(Path("h.edb"), tabletest::FlipByte("blocks", "data", 40, "no = 9"));
    held = TableOpen(Path("h.edb"), current);
    ASSERT_NE(held, 0) << TableLastError();
    EXPECT_EQ(tabletest::SumOf(held, "借方金额"), std::nullopt);
    EXPECT_NE(TableLastError().find("改动"), std::string::npos) << TableLastError();
    TableCloseAll();
  }
}

// A walk reads the blocks ahead of it in runs: what another handle changes in
// a block the walk has not reached yet is what the walk sees there, and a
// damaged block stops the walk exactly where it lies, its records and the
// ones after it unvisited, whatever its place in a run. A check of the whole
// table by blocks finds the same damage.
TEST_F(TableDb, AWalkSeesChangesAheadOfItAndStopsWhereTheDamageLies) {
  for (const std::string password : {"", kPassword}) {
    SCOPED_TRACE(password.empty() ? "plain" : "sealed");
    ASSERT_TRUE(TableClose(OpenLines("w.edb", ManyLines(), password)));
    const std::string good = tabletest::FileBytes(Path("w.edb"));

    TableHandle walker = TableOpen(Path("w.edb"), password);
    TableHandle other = TableOpen(Path("w.edb"), password);
    ASSERT_NE(other, 0) << TableLastError();
    std::vector<double> seen;
    EXPECT_TRUE(TableForEachRecord(walker, [&](const Record& r) {
      // Records 600 and 2500 lie in blocks 2 and 9, ahead of the walk then.
      if (r.Number() == 1) {
        EXPECT_TRUE(TableGoTo(other, 600) && TableWriteField(other, "借方金额", Value(-6.0)));
      }
      if (r.Number() == 300) {
        EXPECT_TRUE(TableGoTo(other, 2500) && TableWriteField(other, "借方金额", Value(-25.0)));
      }
      seen.push_back(r.Num("借方金额"));
    })) << TableLastError();
    ASSERT_EQ(seen.size(), std::size_t{kRecords});
    EXPECT_EQ(seen[599], -6.0);
    EXPECT_EQ(seen[2499], -25.0);
    EXPECT_EQ(seen[2500], 2500.0);
    TableCloseAll();
    walker = TableOpen(Path("w.edb"), password);
    ASSERT_TRUE(TableGoTo(walker, 700));
    EXPECT_TRUE(TableReadsWhole(walker)) << TableLastError();
    EXPECT_EQ(TableRecordNumber(walker), 700u);
    TableCloseAll();

    // Block k holds records k * 256 + 1 ... (the first is read by the open).
    for (const int block : {1, 2, 7, 8, 9, 11}) {
      SCOPED_TRACE("damaged block " + std::to_string(block));
      ASSERT_TRUE(WriteFileBytes(Path("w.edb"), good));
      Tamper(Path("w.edb"), tabletest::FlipByte("blocks", "data", 40, "no = " + std::to_string(block)));
      walker = TableOpen(Path("w.edb"), password);
      ASSERT_NE(walker, 0) << TableLastError();
      std::size_t visited = 0;
      EXPECT_FALSE(TableForEachRecord(walker, [&](const Record&) { ++visited; }));
      EXPECT_EQ(visited, std::size_t(block) * 256);
      EXPECT_NE(TableLastError().find("改动"), std::string::npos) << TableLastError();
      TableCloseAll();
      walker = TableOpen(Path("w.edb"), password);
      EXPECT_FALSE(TableReadsWhole(walker));
      EXPECT_NE(TableLastError().find("改动"), std::string::npos) << TableLastError();
      TableCloseAll();
    }
  }
}
