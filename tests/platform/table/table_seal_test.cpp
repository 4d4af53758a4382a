// Sealed tables on disk: the password is needed and checked, and a record that
// was altered, removed, moved or put back from an older file is refused with a
// reason instead of being read as other figures.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "platform/fs/file_io.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::Line;
using tabletest::TableDb;
using tabletest::Tamper;

namespace {

// Three short records fit in one block, numbered 0, so the statements below reach all of them
// through `no = 0`, and the row can be moved to `no = 1` without meeting another.
const std::vector<Line> kSealThree = {
    {2026, 1, 1, "现金", 10.5}, {2026, 1, 2, "银行存款", 20}, {2026, 2, 3, "应付账款", 30}};
const char* const kSealPassword = "封存口令";

}  // namespace

TEST_F(TableDb, SealedTableRefusesEveryTampering) {
  TableHandle h = OpenLines("s.edb", kSealThree, kSealPassword);
  ASSERT_TRUE(TableClose(h));
  // Both snapshots are read after a close, when the change has reached the file. Record 2 holds 20
  // in `good` and 99 in `later`, one save apart.
  const std::string good = tabletest::FileBytes(Path("s.edb"));
  // The same table one save earlier: record 2 as it was then.
  h = TableOpen(Path("s.edb"), kSealPassword);
  TableGoTo(h, 2);
  ASSERT_TRUE(TableWriteField(h, "借方金额", Value(99.0)));
  ASSERT_TRUE(TableClose(h));
  const std::string later = tabletest::FileBytes(Path("s.edb"));
  // The older save needs a file of its own because ATTACH opens a database by its path.
  ASSERT_TRUE(WriteFileBytes(Path("old.edb"), good));

  // `damage` alters the file in place and `reason` must appear in the refusal, so a case fails if
  // the open is refused for a different cause than the one it provokes.
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> damage;
    const char* reason;  // a part of the message
  };
  const std::string fromOld = "ATTACH '" + Path("old.edb") + "' AS old; ";
  const std::vector<Case> cases = {
      {"a flipped byte in the records",
       [](const std::string& p) { Tamper(p, tabletest::FlipByte("blocks", "data", 40, "no = 0")); }, "改动"},
      {"a flipped byte in the records' seal",
       [](const std::string& p) { Tamper(p, tabletest::FlipByte("blocks", "data", 3, "no = 0")); }, "缺失"},
      {"the records removed", [](const std::string& p) { Tamper(p, "DELETE FROM blocks WHERE no = 0"); }, "缺失"},
      {"the records and their entry removed",
       [](const std::string& p) { Tamper(p, "DELETE FROM blocks; DELETE FROM entries"); }, "缺失"},
      {"the records moved to another place",
       [](const std::string& p) { Tamper(p, "UPDATE blocks SET no = 1; UPDATE entries SET no = 1"); }, "缺失"},
      {"the records put back from an older file",
       [&](const std::string& p) {
         // Only the block goes back, so it is the old data that meets the entry of the newer save.
         Tamper(p, fromOld + "UPDATE blocks SET data = (SELECT data FROM old.blocks WHERE no = 0) WHERE no = 0");
       },
       "缺失"},
      {"the records and their entry put back from an older file",
       [&](const std::string& p) {
         // Here block and entry come from the same old save and agree with each other. A check
         // that compared only these two would accept them and show 20 instead of 99.
         Tamper(p, fromOld +
                       "UPDATE blocks SET data = (SELECT data FROM old.blocks WHERE no = 0) WHERE no = 0;"
                       "UPDATE entries SET entry = (SELECT entry FROM old.entries WHERE no = 0) WHERE no = 0");
       },
       "缺失"},
      {"the count of marked records changed in the entry",
       [](const std::string& p) { Tamper(p, tabletest::FlipByte("entries", "entry", 5, "no = 0")); }, "缺失"},
      {"a truncated file",
       [&](const std::string& p) { ASSERT_TRUE(WriteFileBytes(p, later.substr(0, later.size() - 1024))); }, "数据表"},
      {"an empty file", [](const std::string& p) { ASSERT_TRUE(WriteFileBytes(p, "")); }, "不是数据表文件"},
      {"a file of the earlier layout",
       [](const std::string& p) { Tamper(p, "UPDATE meta SET value = CAST('TVTB5' AS BLOB) WHERE name = 'format'"); },
       "旧版本"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from `later` each time keeps the damage of one case out of the next.
    ASSERT_TRUE(WriteFileBytes(Path("s.edb"), later));
    c.damage(Path("s.edb"));
    EXPECT_EQ(TableOpen(Path("s.edb"), kSealPassword), 0);
    EXPECT_NE(TableLastError().find(c.reason), std::string::npos) << TableLastError();
    // Should a damaged table open after all, it must not stay open while the next case overwrites
    // its file.
    TableCloseAll();
  }

  ASSERT_TRUE(WriteFileBytes(Path("s.edb"), later));
  // One of these is a character short and one has a trailing space, so neither a matching
  // beginning nor trimming may let a password through.
  for (const char* wrong : {"", "封存口", "封存口令 ", "别的"}) {
    EXPECT_EQ(TableOpen(Path("s.edb"), wrong), 0) << wrong;
    EXPECT_NE(TableLastError().find("密码"), std::string::npos) << TableLastError();
  }
  h = TableOpen(Path("s.edb"), kSealPassword);
  ASSERT_NE(h, 0) << TableLastError();
  TableGoTo(h, 2);
  // 99 rather than 20 shows that the newer save was read, and that the refused attempts before it
  // did no harm to the file.
  EXPECT_EQ(TableReadNumber(h, "借方金额"), 99.0);
}

// What a sealed file shows without the password: neither field names nor texts,
// and the same records sealed again never give the same bytes.
TEST_F(TableDb, SealedRecordsShowNothingInTheFile) {
  // Reads the stored block through SQLite itself, past the table layer. The bytes are copied
  // before the finalize because the column pointer dies with the statement. Without a row the
  // result is empty, which the test rules out before it compares two results.
  const auto blob = [&] {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(Path("s.edb").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT data FROM blocks", -1, &stmt, nullptr), SQLITE_OK);
    std::string data;
    if (sqlite3_step(stmt) == SQLITE_ROW)
      data.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return data;
  };
  TableHandle h = OpenLines("s.edb", {{2026, 1, 1, "现金", 10.5}, {2026, 1, 1, "现金", 10.5}}, kSealPassword);
  ASSERT_TRUE(TableClose(h));
  const std::string first = blob();
  h = TableOpen(Path("s.edb"), kSealPassword);
  ASSERT_TRUE(TableGoTo(h, 1));
  ASSERT_TRUE(TableWriteField(h, "借方金额", Value(10.5)));  // the same value: the records are written again
  ASSERT_TRUE(TableClose(h));
  const std::string second = blob();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.size(), second.size());
  // Equal sizes with different bytes: the content is the same, so the difference comes from the
  // sealing alone.
  EXPECT_NE(first, second);
  const std::string file = tabletest::FileBytes(Path("s.edb"));
  for (const char* clear : {"现金", "借方金额", "摘要"}) EXPECT_EQ(file.find(clear), std::string::npos) << clear;
}
