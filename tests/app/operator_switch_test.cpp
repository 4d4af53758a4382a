/*
 * Runs a whole change of operator against real table files: a first operator signs in, the switch
 * clears the session, a wrong password is refused, and a second operator signs in on the same
 * state. The fixture prepares the folder and adds the second operator. Login reads the operator
 * table and checks the password, and FinishSignIn turns its result into rights, unit folder and
 * account list. The steps build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include "app/first_run.h"
#include "app/sign_in.h"
#include "app_fixture.h"
#include "operators/login.h"
#include "operators/operator_password.h"
#include "operators/operator_store.h"
#include "platform/table/table.h"

namespace {

// A first-run folder with a second group 会计 whose operator 张三 may open the
// demo unit with the voucher right only.
class OperatorSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::MakeTemplate(folder, settings);
    ASSERT_TRUE(app::FirstRunSetup(fixture::FirstRunInputsFor(folder.path(), settings)));

    platform::TableHandle h = platform::TableOpen(folder / "cdk/pswd.edb", settings.tablePassword);
    using platform::Value;
    // Rights and flags pair up by position, so 0|1|0 grants 会计凭证 alone. The last value joins the
    // unit's name and code, and its 1001 comes back in the test as the folder hsk/1001.
    ASSERT_TRUE(platform::TableAppendRecord(
        h, {Value("会计"), Value("张三"), Value(operators::HashOperatorPassword("zs", settings.hashCost)),
            Value("财务管理|会计凭证|管理员权"), Value("0|1|0"), Value(std::string()), Value("演示单位!1001")}));
    ASSERT_TRUE(platform::TableClose(h));

    // Login needs both of these: the store to reveal the table password, and the operator table
    // path that SetProgramFolders fills in.
    state.passwords = core::BuildPasswordStore(settings);
    app::SetProgramFolders(state, folder.path());
  }

  operators::LoginResult Login(const char* group, const char* name, const char* password) {
    std::vector<operators::OperatorRecord> records;
    // EXPECT and not ASSERT, since GoogleTest's fatal assertions cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(operators::ReadOperatorRecords(
        state.operatorTablePath, core::RevealPassword(state.passwords, core::kTablePasswordIndex), records));
    return operators::CheckLogin(records, group, name, password, "演示单位");
  }

  testsupport::ScopedProgramFolder folder;
  core::InstallationSettings settings = fixture::CheapSettings();
  core::SignInState state;
};

TEST_F(OperatorSwitch, TheNewGroupsRightsReplaceTheOldOnesAtOnce) {
  ASSERT_TRUE(
      app::FinishSignIn(state, Login("管理员", "yyy", settings.defaultOperatorPassword.c_str()), folder.path()));
  EXPECT_EQ(operators::HasRight(state.rights, "管理员权"), 1);

  core::BeginOperatorSwitch(state);
  EXPECT_EQ(operators::HasRight(state.rights, "会计凭证"), 0);
  EXPECT_TRUE(state.accountList.empty());

  auto refused = Login("会计", "张三", "wrong");
  EXPECT_EQ(refused.message, "密码错误");
  EXPECT_FALSE(app::FinishSignIn(state, refused, folder.path()));

  ASSERT_TRUE(app::FinishSignIn(state, Login("会计", "张三", "zs"), folder.path()));
  EXPECT_EQ(core::OperatorLabelText(state), "分 组：会计    姓 名：张三");
  EXPECT_EQ(operators::HasRight(state.rights, "会计凭证"), 1);
  // The first operator had 1 here, so 0 shows that the rights were replaced and not merged.
  EXPECT_EQ(operators::HasRight(state.rights, "管理员权"), 0);
  EXPECT_EQ(state.unitFolder, folder / "hsk/1001");
  ASSERT_FALSE(state.accountList.empty());
  EXPECT_EQ(state.accountList[0][0], "库存现金");
}

}  // namespace
