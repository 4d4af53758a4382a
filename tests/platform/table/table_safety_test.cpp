// The table file on disk while tables are in use: one writer per table across
// programs, permissions and links kept by a write-back, and a plain file put in
// place of a sealed table refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "child_process.h"
#include "platform/fs/file_io.h"
#include "platform/fs/file_ops.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::ChildProcess;
using tabletest::TableDb;

namespace {

bool InUse(const std::string& error) { return error.find("其他程序") != std::string::npos; }

}  // namespace

// While this process has the table open, another program can neither open it
// nor create a table in its place; and the other way round. The lock ends with
// the close, and nothing either side wrote is lost.
TEST_F(TableDb, ATableOpenInOneProgramIsRefusedToAnother) {
  const std::string path = Path("pz.edb");
  TableClose(OpenLines("pz.edb", tabletest::kTwoLines));

  // The child tries while the parent holds the table open.
  ChildProcess child([&](ChildProcess& self) {
    if (!self.Listen()) return 10;
    if (TableOpen(path) != 0) return 1;
    if (!InUse(TableLastError())) return 2;
    if (TableCreate(path, tabletest::LineFields())) return 3;
    if (!InUse(TableLastError())) return 4;
    return 0;
  });
  ASSERT_TRUE(child.Started());
  TableHandle h = TableOpen(path);
  ASSERT_NE(h, 0) << TableLastError();
  ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(3)}));
  ASSERT_TRUE(TableFlush(h)) << "the lock moves to the new file with a write-back";
  child.Tell();
  EXPECT_EQ(child.Finish(), 0) << "1: opened, 2: no clear reason, 3: created, 4: no clear reason";
  ASSERT_TRUE(TableClose(h));

  // The parent tries while the child holds the table open with a change.
  ChildProcess holder([&](ChildProcess& self) {
    TableHandle k = TableOpen(path);
    if (!k || !TableAppendRecord(k, {Value(2026), Value(1), Value(4)})) return 1;
    self.Say();
    if (!self.Listen()) return 2;
    return TableClose(k) ? 0 : 3;
  });
  ASSERT_TRUE(holder.Hear());
  const std::string onDisk = tabletest::FileBytes(path);
  EXPECT_EQ(TableOpen(path), 0);
  EXPECT_TRUE(InUse(TableLastError())) << TableLastError();
  EXPECT_FALSE(TableCreate(path, tabletest::LineFields()));
  EXPECT_TRUE(InUse(TableLastError())) << TableLastError();
  ASSERT_TRUE(WriteFileBytes(Path("other.edb"), "x"));
  EXPECT_FALSE(CopyFileTo(Path("other.edb"), path)) << "would be overwritten by the holder's close";
  EXPECT_FALSE(CopyFileTo(path, Path("copy.edb"))) << "the file misses the holder's change";
  EXPECT_EQ(tabletest::FileBytes(path), onDisk);
  holder.Tell();
  EXPECT_EQ(holder.Finish(), 0);

  h = TableOpen(path);
  ASSERT_NE(h, 0) << TableLastError();
  EXPECT_EQ(Numbers(h), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TableDb, WriteBackKeepsPermissionsAndLinks) {
  for (mode_t mode : {0600, 0640, 0444}) {
    TableClose(OpenLines("m.edb", tabletest::kTwoLines));
    ASSERT_EQ(chmod(Path("m.edb").c_str(), mode), 0);
    TableHandle h = TableOpen(Path("m.edb"));
    ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(3)}));
    ASSERT_TRUE(TableClose(h)) << TableLastError();
    struct stat st {};
    ASSERT_EQ(stat(Path("m.edb").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    chmod(Path("m.edb").c_str(), 0644);
  }

  // A table reached through a link is written to the file the link names.
  std::filesystem::create_directory(Path("data"));
  TableClose(OpenLines("data/real.edb", tabletest::kTwoLines, "口令"));
  std::filesystem::create_symlink("data/real.edb", Path("link.edb"));
  TableHandle h = TableOpen(Path("link.edb"), "口令");
  ASSERT_NE(h, 0) << TableLastError();
  ASSERT_TRUE(TableAppendRecord(h, {Value(2026), Value(1), Value(3)}));
  EXPECT_NE(TableOpen(Path("data/real.edb"), "口令"), 0) << "the same table under both names";
  ASSERT_TRUE(TableCloseAll()) << TableLastError();
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.edb")));
  h = TableOpen(Path("data/real.edb"), "口令");
  EXPECT_EQ(Numbers(h), (std::vector<int>{1, 2, 3}));
  for (const char* folder : {"", "data"}) {
    for (const auto& entry : std::filesystem::directory_iterator(Path(folder))) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
  }
}

// A plain table put in place of a sealed one is refused by an open with the
// password (from the file and while the table is in memory), so it is never
// written back unsealed.
TEST_F(TableDb, APasswordOpenNeedsASealedTable) {
  TableClose(OpenLines("sealed.edb", tabletest::kTwoLines, "口令"));
  TableClose(OpenLines("plain.edb", {{2026, 9, 9, "换进来的", 1}}));
  ASSERT_TRUE(WriteFileBytes(Path("sealed.edb"), tabletest::FileBytes(Path("plain.edb"))));
  EXPECT_EQ(TableOpen(Path("sealed.edb"), "口令"), 0);
  EXPECT_NE(TableLastError().find("没有加密"), std::string::npos) << TableLastError();
  EXPECT_EQ(tabletest::FileBytes(Path("sealed.edb")), tabletest::FileBytes(Path("plain.edb")));

  TableHandle plain = TableOpen(Path("plain.edb"));
  ASSERT_NE(plain, 0);
  EXPECT_EQ(TableOpen(Path("plain.edb"), "口令"), 0);
  EXPECT_NE(TableLastError().find("没有加密"), std::string::npos) << TableLastError();
}
