/*
 * Runs the login checks against operator records held in memory, with no window or table file.
 * Records supplies two groups, and Filled supplies a form that would sign in; the table-driven
 * tests spoil that form one way per row and compare the message, and for the full login the icon
 * too. The choice travels as zero-based indexes into the group, its operators and that operator's
 * units, so positions matter more than texts. The later tests cover lookup by text, the splitting
 * of unit lists, and the second login, which asks for no unit.
 */
#include "operators/login.h"

#include <gtest/gtest.h>

#include "operator_fixture.h"

namespace {

using operators::CheckLogin;
using operators::LoginForm;

// Group 0 "管理员" with yyy; group 1 "会计|出纳" with two operators named 张三 of
// different passwords and units.
std::vector<operators::OperatorRecord> Records() {
  // Right names and flags pair up by position: "财务管理|会计帐薄" with "0|1" denies the first right and
  // grants the second.
  return {
      fixture::Group("管理员", {{"yyy", "168", "演示单位!1001&分公司!1002"}}, "财务管理|会计帐薄", "0|1"),
      fixture::Group("会计|出纳", {{"张三", "aaa", "演示单位!1001"}, {"张三", "bbb", "分公司!1002"}}, "会计凭证", "1")};
}

// Passes every check as it stands. Unit index 1 is the second entry of yyy's list, 分公司 with code
// 1002.
LoginForm Filled() {
  LoginForm f;
  f.groupText = "管理员";
  f.groupIndex = 0;
  f.nameText = "yyy";
  f.nameIndex = 0;
  f.password = "168";
  f.unitIndex = 1;
  return f;
}

// A row may carry later faults too, which is what proves the order: "no unit" also has a wrong
// password, yet the unit message must come first.
TEST(CheckLogin, ChecksInTheirOrder) {
  const auto records = Records();
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers.
    void (*change)(LoginForm&);
    const char* message;
    int icon;
  } cases[] = {
      {"no group", [](LoginForm& f) { f = {}; }, "请填写分组名称", 0},
      {"no name", [](LoginForm& f) { f.nameText.clear(), f.password.clear(), f.unitIndex = -1; }, "请填写用户名称", 0},
      {"no password", [](LoginForm& f) { f.password.clear(), f.unitIndex = -1; }, "请填写密码", 0},
      {"no unit", [](LoginForm& f) { f.unitIndex = -1, f.password = "wrong"; }, "请选择核算单位", 0},
      {"wrong password", [](LoginForm& f) { f.password = "169"; }, "密码错误", 48},
      {"group typed in", [](LoginForm& f) { f.groupIndex = -1; }, "密码错误", 48},
      {"name typed in", [](LoginForm& f) { f.nameIndex = -1; }, "密码错误", 48},
      {"unit of another operator's list", [](LoginForm& f) { f.unitIndex = 2; }, "请选择核算单位", 0},
  };
  for (const auto& c : cases) {
    // A fresh form per row keeps one row's change out of the next.
    LoginForm form = Filled();
    c.change(form);
    auto r = CheckLogin(records, form);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
    EXPECT_EQ(r.icon, c.icon) << c.what;
  }
}

TEST(CheckLogin, SuccessHandsBackOperatorUnitAndTheGroupsRights) {
  auto r = CheckLogin(Records(), Filled());
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.group, "管理员");
  EXPECT_EQ(r.operatorName, "yyy");
  EXPECT_EQ(r.unitName, "分公司");
  EXPECT_EQ(r.unitCode, "1002");
  EXPECT_EQ(operators::HasRight(r.rights, "会计帐薄"), 1);
  EXPECT_EQ(operators::HasRight(r.rights, "财务管理"), 0);
}

// Both operators are called 张三, so only nameIndex tells them apart. Index 1 has the password "bbb"
// and one unit, 分公司!1002; "aaa" belongs to index 0 and is refused here.
TEST(CheckLogin, SameNamedOperatorsKeepTheirOwnPasswordAndUnits) {
  const auto records = Records();
  LoginForm f;
  f.groupText = "出纳";  // shown as the part after the last "|"
  f.groupIndex = 1;
  f.nameText = "张三";
  f.nameIndex = 1;
  f.password = "aaa";
  f.unitIndex = 0;
  EXPECT_EQ(CheckLogin(records, f).message, "密码错误");
  f.password = "bbb";
  auto r = CheckLogin(records, f);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.group, "会计|出纳");  // the full 分组 becomes the group
  EXPECT_EQ(r.unitCode, "1002");
}

TEST(CheckLogin, ByTexts) {
  const auto records = Records();
  EXPECT_TRUE(CheckLogin(records, "管理员", "yyy", "168", "演示单位").ok);
  EXPECT_EQ(CheckLogin(records, "管理员", "yyy", "168", "").message, "请选择核算单位");
  // An unknown name ends in the unit message, just as an empty unit does, and not in the password
  // message.
  EXPECT_EQ(CheckLogin(records, "管理员", "nobody", "168", "演示单位").message, "请选择核算单位");
  EXPECT_EQ(CheckLogin(records, "", "yyy", "168", "演示单位").message, "请填写分组名称");
}

TEST(LoginLists, GroupNamesAndUnits) {
  EXPECT_EQ(operators::GroupDisplayName("会计|出纳"), "出纳");
  EXPECT_EQ(operators::GroupDisplayName("财务\\会计"), "财务\\会计");  // a path of titles is shown whole

  // Entries are split at "&", then name from code at "!". An empty list gives no unit rather than
  // one blank unit, and an entry without "!" keeps an empty code.
  struct Case {
    const char* list;
    std::vector<std::pair<std::string, std::string>> units;
  } cases[] = {
      {"", {}},
      {"演示单位!1001", {{"演示单位", "1001"}}},
      {"演示单位!1001&分公司!1002", {{"演示单位", "1001"}, {"分公司", "1002"}}},
      {"无代码", {{"无代码", ""}}},
  };
  for (const auto& c : cases) {
    auto units = operators::UnitsOf(c.list);
    // Must be fatal, since the loop below indexes both lists by the same i.
    ASSERT_EQ(units.size(), c.units.size()) << c.list;
    for (std::size_t i = 0; i < units.size(); ++i) {
      EXPECT_EQ(units[i].name, c.units[i].first);
      EXPECT_EQ(units[i].code, c.units[i].second);
    }
  }
  // Group 5 and operator 3 lie past the end of their lists; both give an empty list.
  EXPECT_TRUE(operators::UnitsOfOperator(Records(), 5, 0).empty());
  EXPECT_TRUE(operators::UnitsOfOperator(Records(), 0, 3).empty());
}

}  // namespace

#include "operators/second_login.h"

namespace {

TEST(CheckSecondLogin, NoUnitIsAskedFor) {
  const auto records = Records();
  struct Case {
    const char* what;
    void (*change)(LoginForm&);
    const char* message;
  } cases[] = {
      {"no group", [](LoginForm& f) { f.groupText.clear(); }, "请填写分组名称"},
      {"no name", [](LoginForm& f) { f.nameText.clear(); }, "请填写用户名称"},
      {"no password", [](LoginForm& f) { f.password.clear(); }, "请填写密码"},
      {"wrong password", [](LoginForm& f) { f.password = "167"; }, "密码错误"},
      {"typed-in name", [](LoginForm& f) { f.nameIndex = -1; }, "密码错误"},
  };
  for (const auto& c : cases) {
    LoginForm f = Filled();
    // CheckLogin would refuse this index with 请选择核算单位; here it must not change any result.
    f.unitIndex = -1;
    c.change(f);
    const auto result = operators::CheckSecondLogin(records, f);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.message, c.message) << c.what;
  }
  LoginForm f = Filled();
  f.unitIndex = -1;
  const auto result = operators::CheckSecondLogin(records, f);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.group, "管理员");
  EXPECT_TRUE(result.unitCode.empty());
  EXPECT_EQ(operators::HasRight(result.rights, "会计帐薄"), 1);
}

}  // namespace
