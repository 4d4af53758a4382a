/*
 * Checks how a login result becomes sign-in state, with results built by hand instead of read from
 * a table. ApplyLogin either writes operator, unit, paths and rights into the state or returns
 * false, and BeginOperatorSwitch later empties the rights and the account list. The paths are
 * compared as text.
 */
#include "app/sign_in.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

operators::LoginResult Login(const std::string& unitCode) {
  operators::LoginResult r;
  r.ok = true;
  r.group = "会计|出纳";
  r.operatorName = "张三";
  r.unitName = "分公司";
  r.unitCode = unitCode;
  // Names and flags pair up by position: 会计凭证 gets 1 and 管理员权 gets 0.
  r.rights = operators::ParseRights("会计凭证|管理员权", "1|0");
  return r;
}

TEST(SignInState, LoginSetsOperatorUnitFolderAndRights) {
  core::SignInState state;
  ASSERT_TRUE(app::ApplyLogin(state, Login("1002"), "/data/tavrin"));
  EXPECT_EQ(state.unitFolder, "/data/tavrin/hsk/1002");
  EXPECT_EQ(state.registeredUnitName, "分公司");
  EXPECT_EQ(state.operatorTablePath, "/data/tavrin/cdk/pswd.edb");
  EXPECT_EQ(core::OperatorLabelText(state), "分 组：会计|出纳    姓 名：张三");
  EXPECT_EQ(core::UnitLabelText(state), "核算单位：分公司");
  EXPECT_EQ(operators::HasRight(state.rights, "会计凭证"), 1);
}

TEST(SignInState, AUnitCodeThatIsNotANumberNeverBecomesAFolder) {
  for (const char* code : {"", "..", "../..", "10/01", "1001 ", "-1"}) {
    core::SignInState state;
    // A marker value: a refused login must leave the state as it was, so this text has to survive
    // the call.
    state.unitFolder = "before";
    EXPECT_FALSE(app::ApplyLogin(state, Login(code), "/data/tavrin")) << code;
    EXPECT_EQ(state.unitFolder, "before");
    EXPECT_TRUE(state.rights.names.empty());
  }
  core::SignInState state;
  // The unit code is a good one here, so the cleared ok flag alone causes the refusal.
  auto refused = Login("1001");
  refused.ok = false;
  EXPECT_FALSE(app::ApplyLogin(state, refused, "/data/tavrin"));
}

TEST(SignInState, SwitchDropsRightsAndChartAndTheGlobalCheckFollows) {
  // A reference to the global state and not a local one, because core::HasRight takes no state
  // argument and must see the same changes.
  core::SignInState& state = core::SignIn();
  ASSERT_TRUE(app::ApplyLogin(state, Login("1001"), "/data/tavrin"));
  state.accountList = {{"库存现金", "真", "kcxj", "1"}};
  EXPECT_EQ(core::HasRight("会计凭证"), 1);
  EXPECT_EQ(core::HasRight("管理员权"), 0);
  core::BeginOperatorSwitch(state);
  EXPECT_EQ(core::HasRight("会计凭证"), 0);
  EXPECT_TRUE(state.accountList.empty());

  app::SetProgramFolders(state, "/p");
  EXPECT_EQ(state.operatorTablePath, "/p/cdk/pswd.edb");
  EXPECT_EQ(state.personnelFolder, "/p/rsk");
}

}  // namespace
