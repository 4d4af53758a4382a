// The table layer's reasons as a user reads them: the reason apart from the
// file, and the file named by its place within the data folder, never where
// that folder lies on this machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fs/file_io.h"
#include "support/failing_writes.h"
#include "support/user_reason.h"
#include "table_fixture.h"

using namespace platform;
using tabletest::TableDb;

namespace {

// A save the disk refuses, an open of noise, a wrong password and a missing
// file: each reason ends with the table's path within the data folder, and
// the reason alone names no file at all.
TEST_F(TableDb, ReasonsNameTheTableWithinTheDataFolder) {
  std::filesystem::create_directories(Path("gzk"));
  std::filesystem::create_directories(Path("cdk"));
  TableHandle h = OpenLines("gzk/gzjl.edb", tabletest::kTwoLines, "口令");
  ASSERT_TRUE(TableClose(h));
  ASSERT_TRUE(WriteFileBytes(Path("cdk/ztfl.edb"), "\x07noise, not a table"));
  struct Case {
    const char* name;
    std::function<bool()> fails;  // true when the operation failed as it should
    const char* reason;           // how the reason starts
    const char* file;             // the file as the user reads it
  } cases[] = {
      {"a save the disk refuses",
       [&] {
         TableHandle w = TableOpen(Path("gzk/gzjl.edb"), "口令");
         for (int i = 0; i < 300; ++i) TableAppendRecord(w, {Value(2026), Value(3), Value(100 + i), Value("新增")});
         bool closed = true;
         testsupport::WithFileWritesFailing([&] { closed = TableClose(w); }, 64);
         const bool failed = !closed;
         TableCloseAll();
         return failed;
       },
       "写入数据表文件失败：", "gzk/gzjl.edb"},
      {"noise", [&] { return TableOpen(Path("cdk/ztfl.edb"), "口令") == 0; }, "不是数据表文件", "cdk/ztfl.edb"},
      {"another seal", [&] { return TableOpen(Path("gzk/gzjl.edb"), "别的口令") == 0; }, "数据表密码错误",
       "gzk/gzjl.edb"},
      {"a missing table", [&] { return TableOpen(Path("gzk/none.edb")) == 0; }, "数据表文件不存在", "gzk/none.edb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.fails());
    const std::string shown = TableLastError();
    EXPECT_EQ(shown.rfind(c.reason, 0), 0u) << shown;
    EXPECT_TRUE(shown.ends_with(std::string("：“") + c.file + "”")) << shown;
    EXPECT_EQ(testsupport::ForeignPartOfReason(shown, folder_.path()), "") << shown;
    EXPECT_EQ(TableLastReason().find(".edb"), std::string::npos) << TableLastReason();
    EXPECT_EQ(std::filesystem::path(TableLastErrorFile()).filename(), std::filesystem::path(c.file).filename());
  }
}

// A table outside the data folder is named by its file name alone; a path
// longer than a line keeps its start and its file name around "…".
TEST_F(TableDb, ATableElsewhereOrDeepDownIsNamedWithoutItsMachinePath) {
  testsupport::ScopedProgramFolder elsewhere;  // the data folder is now this one
  EXPECT_EQ(TableOpen(Path("gone.edb")), 0);
  EXPECT_EQ(TableLastError(), "数据表文件不存在：“gone.edb”");

  std::string deep;
  for (int level = 0; level < 40; ++level) deep += "层" + std::to_string(level) + "/";
  const std::string shown = TableErrorText("不是数据表文件", elsewhere / (deep + "gzjl.edb"));
  EXPECT_EQ(shown.rfind("不是数据表文件：“层0/层1/", 0), 0u) << shown;
  EXPECT_TRUE(shown.ends_with("/gzjl.edb”")) << shown;
  EXPECT_NE(shown.find("…"), std::string::npos) << shown;
  EXPECT_LT(shown.size(), deep.size()) << shown;
  EXPECT_EQ(TableErrorText("数据表没有当前记录", ""), "数据表没有当前记录");
}

}  // namespace
