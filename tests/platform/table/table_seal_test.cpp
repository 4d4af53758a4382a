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

const std::vector<Line> kThree = {{2026, 1, 1, "现金", 10.5}, {2026, 1, 2, "银行存款", 20}, {2026, 2, 3, "应付账款", 30}};
const char* const kPassword = "封存口令";

}  // namespace

TEST_F(TableDb, SealedTableRefusesEveryTampering) {
  TableHandle h = OpenLines("s.edb", kThree, kPassword);
  ASSERT_TRUE(TableClose(h));
  const std::string good = tabletest::FileBytes(Path("s.edb"));
  // The same table one save earlier: record 2 as it was then.
  h = TableOpen(Path("s.edb"), kPassword);
  TableGoTo(h, 2);
  ASSERT_TRUE(TableWriteField(h, "借方金额", Value(99.0)));
  ASSERT_TRUE(TableClose(h));
  const std::string later = tabletest::FileBytes(Path("s.edb"));
  ASSERT_TRUE(WriteFileBytes(Path("old.edb"), good));

  struct Case {
    const char* what;
    std::function<void(const std::string& path)> damage;
    const char* reason;  // a part of the message
  };
  const std::vector<Case> cases = {
      {"a flipped byte in a record",
       [](const std::string& p) {
         Tamper(p, "UPDATE rows SET data = substr(data, 1, 30) || x'5A' || substr(data, 32) WHERE id = 2");
       },
       "改动"},
      {"a removed record", [](const std::string& p) { Tamper(p, "DELETE FROM rows WHERE id = 3"); }, "缺失"},
      {"two records swapped",
       [](const std::string& p) {
         Tamper(p,
                "UPDATE rows SET id = -1 WHERE id = 1; UPDATE rows SET id = 1 WHERE id = 2;"
                "UPDATE rows SET id = 2 WHERE id = -1");
       },
       "改动"},
      {"a record put back from an older file",
       [&](const std::string& p) {
         Tamper(p, "ATTACH '" + Path("old.edb") + "' AS old; UPDATE rows SET data = (SELECT data FROM old.rows "
                   "WHERE id = 2) WHERE id = 2");
       },
       "缺失"},
      {"the delete mark changed beside the record",
       [](const std::string& p) { Tamper(p, "UPDATE rows SET deleted = 1 WHERE id = 1"); }, "改动"},
      {"a truncated file",
       [&](const std::string& p) { ASSERT_TRUE(WriteFileBytes(p, later.substr(0, later.size() - 1024))); }, "数据表"},
      {"an empty file", [](const std::string& p) { ASSERT_TRUE(WriteFileBytes(p, "")); }, "不是数据表文件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFileBytes(Path("s.edb"), later));
    c.damage(Path("s.edb"));
    EXPECT_EQ(TableOpen(Path("s.edb"), kPassword), 0);
    EXPECT_NE(TableLastError().find(c.reason), std::string::npos) << TableLastError();
    TableCloseAll();
  }

  ASSERT_TRUE(WriteFileBytes(Path("s.edb"), later));
  for (const char* wrong : {"", "封存口", "封存口令 ", "别的"}) {
    EXPECT_EQ(TableOpen(Path("s.edb"), wrong), 0) << wrong;
    EXPECT_NE(TableLastError().find("密码"), std::string::npos) << TableLastError();
  }
  h = TableOpen(Path("s.edb"), kPassword);
  ASSERT_NE(h, 0) << TableLastError();
  TableGoTo(h, 2);
  EXPECT_EQ(TableReadNumber(h, "借方金额"), 99.0);
}

// What a sealed file shows without the password: neither field names nor texts,
// and the same values sealed twice never give the same bytes.
TEST_F(TableDb, SealedRecordsShowNothingInTheFile) {
  TableHandle h = OpenLines("s.edb", {{2026, 1, 1, "现金", 10.5}, {2026, 1, 1, "现金", 10.5}}, kPassword);
  ASSERT_TRUE(TableClose(h));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Path("s.edb").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT data FROM rows ORDER BY id", -1, &stmt, nullptr), SQLITE_OK);
  std::vector<std::string> blobs;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    blobs.emplace_back(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  ASSERT_EQ(blobs.size(), 2u);
  EXPECT_NE(blobs[0], blobs[1]);
  const std::string file = tabletest::FileBytes(Path("s.edb"));
  for (const char* clear : {"现金", "借方金额", "摘要"}) EXPECT_EQ(file.find(clear), std::string::npos) << clear;
}
