// Tables on disk: write-back on close, passwords, damaged files, failed writes,
// exclusive use, renaming fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/fs/file_io.h"
#include "support/failing_writes.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::Line;
using tabletest::TableDb;

namespace {

std::string Bytes(const std::string& path) {
  std::string b;
  ReadFileBytes(path, b);
  return b;
}

// A scratch copy of a file, written without waiting for the disk (a file
// replaced by truncation would be flushed at its close).
void PutBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary) << bytes;
}

const std::vector<Line> kThree = {
    {2026, 1, 1, "现金", 10.5}, {2026, 1, 2, "银行存款", 20}, {2026, 2, 3, "应付账款", 30}};

}  // namespace

TEST_F(TableDb, ChangesReachTheFileWhenTheLastHandleCloses) {
  TableHandle a = OpenLines("t.edb", kThree);
  TableHandle b = TableOpen(Path("t.edb"));
  ASSERT_TRUE(TableGoTo(a, 2));
  ASSERT_TRUE(TableWriteField(a, "备注", Value("第二行的备注")));
  ASSERT_TRUE(TableWriteField(a, "方向", Value(true)));
  const std::string empty = Bytes(Path("t.edb"));
  ASSERT_TRUE(TableClose(a));
  EXPECT_EQ(Bytes(Path("t.edb")), empty) << "another handle is still open";
  ASSERT_TRUE(TableFlush(b));
  const std::string flushed = Bytes(Path("t.edb"));
  EXPECT_NE(flushed, empty);
  ASSERT_TRUE(TableClose(b));
  EXPECT_EQ(Bytes(Path("t.edb")), flushed) << "nothing changed after the flush";

  TableHandle c = TableOpen(Path("t.edb"));
  ASSERT_NE(c, 0) << TableLastError();
  EXPECT_EQ(Numbers(c), (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(TableGoTo(c, 2));
  EXPECT_EQ(TableReadText(c, "摘要"), "银行存款");
  EXPECT_EQ(TableReadText(c, "备注"), "第二行的备注");
  EXPECT_EQ(TableReadValue(c, "方向"), FieldValue(true));
  // Marks survive a write-back too.
  TableDeleteCurrent(c);
  ASSERT_TRUE(TableClose(c));
  c = TableOpen(Path("t.edb"));
  TableGoTo(c, 2);
  EXPECT_TRUE(TableIsDeleted(c));
  EXPECT_EQ(Numbers(c), (std::vector<int>{1, 3}));
}

TEST_F(TableDb, PasswordEncryptsTheWholeFile) {
  TableHandle h = OpenLines("p.edb", kThree, "口令1");
  ASSERT_TRUE(TableClose(h));
  std::string bytes = Bytes(Path("p.edb"));
  EXPECT_EQ(bytes.find("银行存款"), std::string::npos);
  EXPECT_EQ(bytes.find("借方金额"), std::string::npos) << "field names are sealed too";

  struct Case {
    const char* password;
    bool opens;
  };
  for (const Case& c : std::vector<Case>{{"口令1", true}, {"口令2", false}, {"", false}, {"口令", false}}) {
    TableHandle k = TableOpen(Path("p.edb"), c.password);
    EXPECT_EQ(k != 0, c.opens) << c.password;
    if (!c.opens) {
      EXPECT_NE(TableLastError().find("密码"), std::string::npos) << TableLastError();
    }
    if (k) {
      // While it is open, a second open must give the same password.
      EXPECT_EQ(TableOpen(Path("p.edb"), "错"), 0);
      EXPECT_EQ(TableOpen(Path("p.edb")), 0);
      EXPECT_EQ(TableRecordCount(k), 3u);
      TableClose(k);
    }
  }

  // Removing the password writes a plain file, which then opens without one only.
  h = TableOpen(Path("p.edb"), "口令1");
  ASSERT_TRUE(TableSetPassword(h, ""));
  ASSERT_TRUE(TableClose(h));
  EXPECT_NE(Bytes(Path("p.edb")).find("银行存款"), std::string::npos);
  EXPECT_EQ(TableOpen(Path("p.edb"), "随便"), 0);
  h = TableOpen(Path("p.edb"));
  ASSERT_NE(h, 0) << TableLastError();
  ASSERT_TRUE(TableSetPassword(h, "新口令"));
  ASSERT_TRUE(TableClose(h));
  EXPECT_EQ(TableOpen(Path("p.edb")), 0);
  h = TableOpen(Path("p.edb"), "新口令");
  ASSERT_NE(h, 0);
  EXPECT_EQ(TableRecordCount(h), 3u);
}

// The records of a table as read back: every field of every record, marks included.
std::string Contents(TableHandle h) {
  std::string out;
  for (std::size_t r = 1; r <= TableRecordCount(h); ++r) {
    TableGoTo(h, r);
    out += TableIsDeleted(h) ? "*" : " ";
    for (int f = 1; f <= TableFieldCount(h); ++f) out += TableReadFieldRaw(h, f) + "|";
    out += "\n";
  }
  return out;
}

// Every cut and every changed byte of a small table, plain and sealed, either
// fails the open with a reason or (a byte SQLite does not use) leaves the
// records exactly as they were: a damaged file is never read as other figures.
// The intact file opens afterwards.
TEST_F(TableDb, DamagedFilesAreRefusedNeverReadAsOtherFigures) {
  for (const std::string password : {"", "口令"}) {
    TableHandle h = OpenLines("d.edb", kThree, password);
    TableGoTo(h, 1);
    TableWriteField(h, "备注", Value("备注"));
    TableGoTo(h, 2);
    TableDeleteCurrent(h);
    const std::string expected = Contents(h);
    ASSERT_TRUE(TableClose(h));
    const std::string good = Bytes(Path("d.edb"));
    const std::string damaged = Path("damaged.edb");
    std::size_t refusedBytes = 0;
    for (std::size_t cut = 0; cut < good.size(); cut += 97) {
      PutBytes(damaged, good.substr(0, cut));
      TableHandle k = TableOpen(damaged, password);
      EXPECT_EQ(k, 0) << "cut at " << cut;
      EXPECT_FALSE(TableLastError().empty());
      TableCloseAll();
    }
    // Every byte of the first page (SQLite's header and the description), then a
    // spread over the rest.
    for (std::size_t i = 0; i < good.size(); i += i < 4096 ? 1 : 7) {
      std::string changed = good;
      changed[i] = static_cast<char>(changed[i] ^ 0x20);
      PutBytes(damaged, changed);
      TableHandle k = TableOpen(damaged, password);
      if (k == 0) {
        ++refusedBytes;
        EXPECT_FALSE(TableLastError().empty());
      } else {
        EXPECT_EQ(Contents(k), expected) << "byte " << i << " changed";
      }
      TableCloseAll();
    }
    EXPECT_GT(refusedBytes, 0u);
    ASSERT_TRUE(WriteFileBytes(damaged, "这不是一个数据表"));
    EXPECT_EQ(TableOpen(damaged, password), 0);
    EXPECT_NE(TableLastError().find("不是数据表文件"), std::string::npos) << TableLastError();
    ASSERT_TRUE(WriteFileBytes(damaged, good));
    TableHandle ok = TableOpen(damaged, password);
    ASSERT_NE(ok, 0) << TableLastError();
    EXPECT_EQ(TableRecordCount(ok), 3u);
    TableCloseAll();
  }
  EXPECT_EQ(TableOpen(Path("missing.edb")), 0);
  EXPECT_NE(TableLastError().find("missing.edb"), std::string::npos) << TableLastError();
  std::filesystem::create_directory(Path("folder.edb"));
  EXPECT_EQ(TableOpen(Path("folder.edb")), 0);
}

// A write-back that the file system refuses (here: a file size limit, as on a
// full disk) leaves the previous file and keeps the changes in memory, with the
// handle open, until a retried close succeeds.
TEST_F(TableDb, FailedWriteBackKeepsTheChangesForARetry) {
  for (const std::string password : {"", "口令"}) {
    TableHandle h = OpenLines("w.edb", kThree, password);
    ASSERT_TRUE(TableClose(h));
    const std::string before = Bytes(Path("w.edb"));
    h = TableOpen(Path("w.edb"), password);
    for (int i = 0; i < 200; ++i) TableAppendRecord(h, {Value(2026), Value(3), Value(100 + i), Value("新增")});

    // Let the file system refuse anything larger than the old file.
    bool flushed = true, closed = true, closedAll = true;
    std::string error;
    testsupport::WithFileWritesFailing(
        [&] {
          flushed = TableFlush(h);
          closed = TableClose(h);
          error = TableLastError();
          closedAll = TableCloseAll();
        },
        before.size() + 16);

    EXPECT_FALSE(flushed) << password;
    EXPECT_FALSE(closed) << password;
    EXPECT_FALSE(closedAll) << password;
    EXPECT_NE(error.find("写入数据表文件失败"), std::string::npos) << error;
    EXPECT_EQ(Bytes(Path("w.edb")), before);
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      EXPECT_EQ(entry.path().filename().string().find("-journal"), std::string::npos) << "no journal left";
    }
    // The handle is still open with every change; the retried close writes them.
    EXPECT_EQ(TableRecordCount(h), 203u);
    ASSERT_TRUE(TableClose(h)) << TableLastError();
    EXPECT_EQ(TableRecordCount(h), 0u) << "closed now";
    h = TableOpen(Path("w.edb"), password);
    EXPECT_EQ(TableRecordCount(h), 203u);
    TableCloseAll();
  }
}

TEST_F(TableDb, ExclusiveUseAndRenamingAField) {
  TableHandle shared = OpenLines("x.edb", kThree);
  EXPECT_EQ(TableOpen(Path("x.edb"), "", TableShare::Exclusive), 0);
  EXPECT_FALSE(TableRenameField(shared, "摘要", "科目")) << "needs an exclusive open, even as the only handle";
  ASSERT_TRUE(TableClose(shared));

  TableHandle only = TableOpen(Path("x.edb"), "", TableShare::Exclusive);
  ASSERT_NE(only, 0) << TableLastError();
  EXPECT_EQ(TableOpen(Path("x.edb")), 0);
  EXPECT_FALSE(TableRenameField(only, "没有", "科目"));
  EXPECT_FALSE(TableRenameField(only, "摘要", "号")) << "would duplicate a name";
  ASSERT_TRUE(TableRenameField(only, "摘要", "科目")) << TableLastError();
  EXPECT_EQ(TableFieldName(only, 4), "科目");
  ASSERT_TRUE(TableClose(only));

  TableHandle h = TableOpen(Path("x.edb"));
  ASSERT_NE(h, 0) << TableLastError();
  EXPECT_EQ(TableFieldType(h, "科目"), FieldType::Text);
  EXPECT_EQ(TableFieldWidth(h, "科目"), 20);
  TableGoTo(h, 2);
  EXPECT_EQ(TableReadText(h, "科目"), "银行存款");
  EXPECT_EQ(TableReadText(h, "备注"), "");
}

TEST_F(TableDb, CreateReplacesAClosedTableOnly) {
  TableHandle h = OpenLines("c.edb", kThree);
  EXPECT_FALSE(TableCreate(Path("c.edb"), tabletest::LineFields()));
  EXPECT_EQ(TableRecordCount(h), 3u);
  ASSERT_TRUE(TableClose(h));
  TableDef def{Path("c.edb"), {{"名称", FieldType::Text, 30}}};
  ASSERT_TRUE(TableCreate(def, "口令"));
  h = TableOpen(Path("c.edb"), "口令");
  ASSERT_NE(h, 0);
  EXPECT_EQ(TableFieldCount(h), 1);
  EXPECT_EQ(TableRecordCount(h), 0u);
}

TEST_F(TableDb, ClearEmptiesTheTable) {
  TableHandle h = OpenLines("c.edb", kThree);
  ASSERT_TRUE(TableClear(h));
  EXPECT_EQ(TableRecordCount(h), 0u);
  EXPECT_TRUE(TableAtEnd(h));
  ASSERT_TRUE(TableAppendRecord(h, {Value(2027)}));
  ASSERT_TRUE(TableClose(h));
  h = TableOpen(Path("c.edb"));
  EXPECT_EQ(TableRecordCount(h), 1u);
  EXPECT_EQ(TableReadNumber(h, "年"), 2027);
}

TEST_F(TableDb, StaleAndUnknownHandlesAreRefused) {
  for (TableHandle h : {0, -1, 12345}) {
    EXPECT_FALSE(TableFirst(h));
    EXPECT_TRUE(TableAtEnd(h));
    EXPECT_FALSE(TableClose(h));
    EXPECT_EQ(TableRecordCount(h), 0u);
    EXPECT_FALSE(TableAppendBlank(h));
    EXPECT_NE(TableLastError().find("句柄"), std::string::npos);
  }
  EXPECT_TRUE(TableCloseAll());
}
