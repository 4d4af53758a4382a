#include "operators/permission_save.h"

#include <gtest/gtest.h>

#include "operator_fixture.h"
#include "operators/operator_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "support/test_support.h"

namespace {

using namespace operators;

std::vector<RightsGridRow> Rights(bool all) {
  PermissionCatalogue catalogue;
  BuildPermissionCatalogue(catalogue, 21);
  auto rows = RightsGridRows(catalogue);
  SetAllRights(rows, all);
  return rows;
}

class PermissionSaving : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::CreateFolder(folder / "cdk"));
    const RightTexts all = RightsGridToText(Rights(true));
    fixture::WriteOperatorTable(OperatorTablePath(folder.path()),
                                {fixture::Group("管理员", {{"yyy", "168", "演示单位!1001"}}, all.names, all.flags),
                                 fixture::Group("会计", {{"张三", "aaa", "演示单位!1001"}}, "会计凭证", "1")});
  }

  PermissionSave Save(const std::string& group) {
    PermissionSave s;
    s.operatorTablePath = OperatorTablePath(folder.path());
    s.tablePassword = fixture::kTablePassword;
    s.backupPath = folder / "lsk/lsqx.edb";
    s.hashCost = fixture::kCheap;
    s.group = group;
    s.rights = Rights(false);
    return s;
  }

  std::vector<OperatorRecord> Records() {
    std::vector<OperatorRecord> records;
    EXPECT_TRUE(ReadOperatorRecords(OperatorTablePath(folder.path()), fixture::kTablePassword, records));
    return records;
  }

  testsupport::ScopedProgramFolder folder;
};

TEST_F(PermissionSaving, NewGroupRecordWithHashedPasswordsAndParallelLists) {
  PermissionSave s = Save("出纳");
  s.operators = {{"李四", "", "pw1", "演示单位!1001"}, {"王五", "", "pw2", ""}, {"赵六", "", "pw3", "分公司!1002"}};
  s.rights[1].checked = true;  // 会计凭证
  const auto result = SavePermissions(s);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.message, "添加成功");
  EXPECT_TRUE(platform::FileExists(folder / "lsk/lsqx.edb"));

  const auto records = Records();
  ASSERT_EQ(records.size(), 3u);
  const auto& r = records[2];
  EXPECT_EQ(r.group, "出纳");
  EXPECT_EQ(r.names, (std::vector<std::string>{"李四", "王五", "赵六"}));
  // The middle operator's empty unit list keeps its place.
  EXPECT_EQ(r.unitLists, (std::vector<std::string>{"演示单位!1001", "", "分公司!1002"}));
  ASSERT_EQ(r.passwordHashes.size(), 3u);
  EXPECT_TRUE(VerifyOperatorPassword(r.passwordHashes[1], "pw2"));
  EXPECT_EQ(HasRight(ParseRights(r.rightNames, r.rightFlags), "会计凭证"), 1);
  EXPECT_EQ(HasRight(ParseRights(r.rightNames, r.rightFlags), "会计帐薄"), 0);
}

TEST_F(PermissionSaving, ReplacesTheGroupRecordKeepingUntouchedHashes) {
  const auto before = Records();
  PermissionSave s = Save("会计");
  s.operators = OperatorRowsOf(before[1]);
  s.operators.push_back({"新人", "", "pw", ""});
  ASSERT_TRUE(SavePermissions(s).ok);
  const auto after = Records();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].group, "会计");
  EXPECT_EQ(after[1].passwordHashes[0], before[1].passwordHashes[0]);
  EXPECT_EQ(after[1].names.size(), 2u);
}

TEST_F(PermissionSaving, RefusalsLeaveTheTableAsItWas) {
  struct Case {
    const char* what;
    std::string group;
    std::vector<OperatorRow> operators;
    bool administratorRight;
    const char* messageStart;
  } cases[] = {
      {"no group", "", {{"李四", "", "x", ""}}, false, "请选择分组"},
      {"group wider than its field", "一二三四五六七八九十一二三四五六", {}, false, "分组"},
      {"name with a list separator", "出纳", {{"李|四", "", "x", ""}}, false, "姓名"},
      {"new operator without a password", "出纳", {{"李四", "", "", ""}}, false, "请为操作员"},
      {"a password longer than the sign-in takes",
       "出纳",
       {{"李四", "", std::string(65, 'p'), ""}},
       false,
       "操作员“李四”的密码不能超过64个字符"},
      {"the only administrator group loses its right", "管理员", {{"yyy", "h", "", ""}}, false, "保存后将没有"},
      {"the administrator group without operators", "管理员", {}, true, "保存后将没有"},
  };
  const auto before = Records();
  for (const auto& c : cases) {
    PermissionSave s = Save(c.group);
    s.operators = c.operators;
    s.rights.back().checked = c.administratorRight;
    const auto result = SavePermissions(s);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.message.rfind(c.messageStart, 0), 0u) << c.what << ": " << result.message;
    EXPECT_EQ(Records().size(), before.size()) << c.what;
  }
}

// An operator's name signs the voucher lines he makes (制单, 20 bytes).
TEST_F(PermissionSaving, OperatorNamesAreHeldToTheWidthThatSignsVouchers) {
  const std::string tooLong = testsupport::Repeated("名", 200);
  struct Case {
    const char* what;
    std::string name;
    const char* refusal;
  } cases[] = {
      {"200 characters", tooLong, "操作员姓名太长：最多20个字节（10个汉字）"},
      {"21 letters", std::string(21, 'a'), "操作员姓名太长：最多20个字节（10个汉字）"},
      {"10 characters", tooLong.substr(0, 30), ""},
  };
  for (const auto& c : cases) {
    std::string before;
    ASSERT_TRUE(platform::ReadFileBytes(OperatorTablePath(folder.path()), before));
    PermissionSave s = Save("出纳");
    s.operators = {{c.name, "", "pw", ""}};
    const auto result = SavePermissions(s);
    std::string after;
    ASSERT_TRUE(platform::ReadFileBytes(OperatorTablePath(folder.path()), after));
    if (*c.refusal == '\0') {
      EXPECT_TRUE(result.ok) << c.what << ": " << result.message;
      EXPECT_EQ(Records().back().names, std::vector<std::string>{c.name}) << c.what;
      continue;
    }
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.message, c.refusal) << c.what;
    EXPECT_EQ(after, before) << c.what;
  }
}

TEST_F(PermissionSaving, FailedBackupWritesNothing) {
  // A folder where the backup file should go makes the copy fail.
  ASSERT_TRUE(platform::CreateFolder(folder / "lsk/lsqx.edb"));
  PermissionSave s = Save("出纳");
  const auto result = SavePermissions(s);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "备份文件失败，数据不能保存");
  EXPECT_TRUE(result.errorIcon);
  EXPECT_EQ(Records().size(), 2u);
}

}  // namespace
