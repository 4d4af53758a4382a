#include "operators/password_change.h"

#include <gtest/gtest.h>

#include "operator_fixture.h"
#include "operators/login.h"
#include "support/test_support.h"

namespace {

using namespace operators;

std::vector<OperatorRecord> ChangeRecords() {
  return {fixture::Group("管理员", {{"yyy", "168", "演示单位!1001"}}),
          fixture::Group(
              "会计",
              {{"张三", "aaa", "演示单位!1001"}, {"李四", "bbb", "演示单位!1001"}, {"张三", "ccc", "演示单位!1001"}})};
}

TEST(PasswordChange, ChecksInTheirOrder) {
  const auto records = ChangeRecords();
  struct Case {
    PasswordChangeForm form;
    const char* message;
    int icon;
  } cases[] = {
      {{-1, -1, "", ""}, "请选择一个分组", 0},      {{7, 0, "yyy", "168"}, "请选择一个分组", 0},
      {{0, -1, "yyy", "168"}, "请选择一个姓名", 0}, {{0, 0, "yyy", ""}, "请填写现有密码", 0},
      {{0, 0, "某人", "168"}, "用户不存在", 16},    {{0, 0, "yyy", "169"}, "现有密码错误", 16},
  };
  for (const auto& c : cases) {
    auto check = CheckPasswordChange(records, c.form);
    EXPECT_FALSE(check.ok) << c.message;
    EXPECT_EQ(check.message, c.message);
    EXPECT_EQ(check.icon, c.icon) << c.message;
  }
  auto ok = CheckPasswordChange(records, {0, 0, "yyy", "168"});
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.position, 0);
}

TEST(PasswordChange, TheFirstOperatorOfTheNameIsChecked) {
  const auto records = ChangeRecords();
  // The third item is also named 张三: the name's first occurrence decides.
  EXPECT_EQ(CheckPasswordChange(records, {1, 2, "张三", "ccc"}).message, "现有密码错误");
  EXPECT_EQ(CheckPasswordChange(records, {1, 2, "张三", "aaa"}).position, 0);
}

// The operator records, also written into an operator table.
class PasswordChangeOnTable : public ::testing::Test {
 protected:
  void SetUp() override { fixture::WriteOperatorTable(path, records); }

  testsupport::ScopedProgramFolder folder;
  const std::string path = folder / "pswd.edb";
  std::vector<OperatorRecord> records = ChangeRecords();
};

TEST_F(PasswordChangeOnTable, NewHashInTableAndMemoryOthersUnchanged) {
  auto result = WriteNewPassword(path, fixture::kTablePassword, records, 1, 1, "新密码|1", fixture::kCheap);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.message, "修改成功,请用新密码登陆");
  EXPECT_TRUE(VerifyOperatorPassword(records[1].passwordHashes[1], "新密码|1"));

  std::vector<OperatorRecord> stored;
  ASSERT_TRUE(ReadOperatorRecords(path, fixture::kTablePassword, stored));
  ASSERT_EQ(stored[1].passwordHashes.size(), 3u);
  EXPECT_TRUE(VerifyOperatorPassword(stored[1].passwordHashes[1], "新密码|1"));
  EXPECT_TRUE(VerifyOperatorPassword(stored[1].passwordHashes[0], "aaa"));
  EXPECT_TRUE(VerifyOperatorPassword(stored[1].passwordHashes[2], "ccc"));
  EXPECT_EQ(stored[1].names, records[1].names);
  EXPECT_TRUE(VerifyOperatorPassword(stored[0].passwordHashes[0], "168"));

  EXPECT_TRUE(CheckLogin(stored, "会计", "李四", "新密码|1", "演示单位").ok);
  EXPECT_EQ(CheckLogin(stored, "会计", "李四", "bbb", "演示单位").message, "密码错误");
}

TEST(PasswordChange, AFailedWriteKeepsTheOldPassword) {
  testsupport::ScopedProgramFolder folder;
  auto records = ChangeRecords();
  auto result = WriteNewPassword(folder / "missing.edb", fixture::kTablePassword, records, 0, 0, "x", fixture::kCheap);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "修改失败");
  EXPECT_EQ(result.icon, 16);
  EXPECT_TRUE(VerifyOperatorPassword(records[0].passwordHashes[0], "168"));
}

// An empty password, or one longer than the sign-in's box takes (64 bytes, a Chinese
// character counting 2), would lock the operator out: refused, the old one still signs in.
TEST_F(PasswordChangeOnTable, APasswordTheSignInCannotTakeIsRefusedAndTheOldOneStillSignsIn) {
  const struct {
    std::string password;
    std::string message;
  } cases[] = {{"", kEmptyNewPasswordMessage},
               {std::string(65, 'p'), "密码不能超过64个字符（一个汉字算两个）"},
               {testsupport::Repeated("密", 33), "密码不能超过64个字符（一个汉字算两个）"}};
  for (const auto& c : cases) {
    auto result = WriteNewPassword(path, fixture::kTablePassword, records, 0, 0, c.password, fixture::kCheap);
    EXPECT_FALSE(result.ok) << c.password;
    EXPECT_EQ(result.message, c.message);
    std::vector<OperatorRecord> stored;
    ASSERT_TRUE(ReadOperatorRecords(path, fixture::kTablePassword, stored));
    EXPECT_TRUE(CheckLogin(stored, "管理员", "yyy", "168", "演示单位").ok) << "the only operator can still sign in";
    EXPECT_TRUE(VerifyOperatorPassword(records[0].passwordHashes[0], "168"));
  }
  EXPECT_TRUE(WriteNewPassword(path, fixture::kTablePassword, records, 0, 0, std::string(64, 'p'), fixture::kCheap).ok)
      << "the longest the sign-in takes";
}

}  // namespace
