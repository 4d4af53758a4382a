#include "operators/unit_import.h"

#include <gtest/gtest.h>

#include "operator_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "support/test_support.h"

namespace {

using namespace operators;

TEST(UnitImport, MergeAddsByNameKeepingOrder) {
  const std::vector<UnitChoice> listed = {{"分公司", "1002"}, {"演示单位", "1001"}};
  const auto merged = MergeUnitsByName(listed, {{"演示单位", "1001"}, {"新单位", "1003"}, {"分公司", "1002"}});
  EXPECT_EQ(UnitListText(merged), "分公司!1002&演示单位!1001&新单位!1003");
  EXPECT_EQ(UnitListText(MergeUnitsByName({}, {})), "");
}

TEST(UnitImport, ChartCopiesBothTablesOrNeither) {
  testsupport::ScopedProgramFolder folder;
  ASSERT_TRUE(platform::CreateFolder(folder / "hsk/1001"));
  ASSERT_TRUE(platform::CreateFolder(folder / "hsk/1002"));
  ASSERT_TRUE(platform::CreateFolder(folder / "hsk/1003"));
  ASSERT_TRUE(platform::WriteFileBytes(folder / "hsk/1001/zzkm.edb", "chart 1001"));
  ASSERT_TRUE(platform::WriteFileBytes(folder / "hsk/1001/slkm.edb", "details 1001"));
  ASSERT_TRUE(platform::WriteFileBytes(folder / "hsk/1002/zzkm.edb", "empty"));
  ASSERT_TRUE(platform::WriteFileBytes(folder / "hsk/1002/slkm.edb", "empty"));
  ASSERT_TRUE(platform::WriteFileBytes(folder / "hsk/1003/zzkm.edb", "chart 1003"));  // no slkm
  const std::string current = folder / "hsk/1002";

  struct Case {
    const char* code;
    bool ok;
    const char* message;
  } cases[] = {{"", false, "请选择一个被导入单位"},
               {"1009", false, "导入失败"},
               {"..", false, "导入失败"},
               {"1002", false, "不能从当前单位导入自己的设置"},
               {"1003", false, "导入失败"}};
  for (const auto& c : cases) {
    const auto result = ImportAccountSettings(folder.path(), current, c.code);
    EXPECT_EQ(result.ok, c.ok) << c.code;
    EXPECT_EQ(result.message, c.message) << c.code;
  }
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(current + "/zzkm.edb", bytes));
  EXPECT_EQ(bytes, "empty");  // the half-done import of 1003 was put back

  const auto result = ImportAccountSettings(folder.path(), current, "1001");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.message, "导入成功");
  ASSERT_TRUE(platform::ReadFileBytes(current + "/slkm.edb", bytes));
  EXPECT_EQ(bytes, "details 1001");
}

}  // namespace
