/*
 * Exercises adding, renaming and deleting detail accounts, and adding the columns of multi-column
 * accounts, against real tables in a temporary unit. Details live in slkm.edb and columns in
 * dlkm.edb, while the 属性 field of the account in zzkm.edb follows whether it has details. Each
 * test lays a small chart, makes its calls and reads the tables back as rows of text. Refused
 * calls are checked both for their message and for leaving the rows alone.
 */
#include "accounts/detail_accounts.h"

#include <gtest/gtest.h>

#include "chart_fixture.h"

namespace {

using chartfixture::Account;
using chartfixture::Detail;
using chartfixture::Line;
using chartfixture::Unit;
using Rows = std::vector<std::vector<std::string>>;

// One account without details, 属性 1, and one with a detail, 属性 2, so tests can start from either
// state.
void MakeChart(const Unit& unit) {
  unit.Append("zzkm.edb",
              {Account("其他货币资金", "真", "qt", "1012", 1), Account("应收账款", "真", "yszk", "1122", 2)});
  unit.Append("slkm.edb", {Detail("应收账款", "甲公司")});
}

std::string Kind(const Unit& unit, const std::string& account) {
  for (const auto& row : unit.Read("zzkm.edb", {"总账科目", "属性"}))
    if (row[0] == account) return row[1];
  // A word that is no 属性 value, so an absent account cannot pass for one with an empty field.
  return "missing";
}

// Follows 属性 through a full round: 1 at the start, 2 after the first detail, still 2 while one of
// two is left, and 1 again once the last is gone. The kind pointer reports such a change to the
// caller.
TEST(DetailAccounts, AddTheFirstMakesTheAccountThreeColumnAndDeleteTheLastMakesItPlain) {
  Unit unit;
  MakeChart(unit);
  int kind = 0;
  ASSERT_TRUE(accounts::AddDetailAccount(unit.tables, "其他货币资金", "外埠存款", "真", &kind).ok);
  EXPECT_EQ(kind, 2);
  ASSERT_TRUE(accounts::AddDetailAccount(unit.tables, "其他货币资金", "银行汇票", "假", &kind).ok);
  EXPECT_EQ(Kind(unit, "其他货币资金"), "2");
  EXPECT_EQ(
      unit.Read("slkm.edb", {"总账科目", "明细科目", "方向"}),
      (Rows{{"应收账款", "甲公司", "真"}, {"其他货币资金", "外埠存款", "真"}, {"其他货币资金", "银行汇票", "假"}}));

  // Reset so the next check can tell "not written" from a stale 2: a delete that leaves the kind
  // as it was must not touch the variable.
  kind = 0;
  ASSERT_TRUE(accounts::DeleteDetailAccount(unit.tables, "其他货币资金", "外埠存款", &kind).ok);
  EXPECT_EQ(kind, 0);  // one is left
  EXPECT_EQ(Kind(unit, "其他货币资金"), "2");
  ASSERT_TRUE(accounts::DeleteDetailAccount(unit.tables, "其他货币资金", "银行汇票", &kind).ok);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(Kind(unit, "其他货币资金"), "1");
  EXPECT_EQ(unit.Read("slkm.edb", {"明细科目"}), (Rows{{"甲公司"}}));
}

TEST(DetailAccounts, RefusalsLeaveTheTablesAsTheyWere) {
  struct Case {
    const char* what;
    std::function<accounts::ChartOutcome(const core::UnitBooks&)> run;
    std::string message;
  };
  const Case cases[] = {
      {"add without a fund type",
       [](auto& t) { return accounts::AddDetailAccount(t, "其他货币资金", "外埠存款", "", nullptr); },
       "请选择资金类型"},
      {"add a name the account has",
       [](auto& t) { return accounts::AddDetailAccount(t, "应收账款", "甲公司", "真", nullptr); }, "名称重复，请修改"},
      {"rename to nothing", [](auto& t) { return accounts::ModifyDetailAccount(t, "应收账款", "甲公司", "", "真"); },
       "请填写明细科目名称"},
      {"rename a customer",
       [](auto& t) { return accounts::ModifyDetailAccount(t, "应收账款", "甲公司", "乙公司", "真"); },
       accounts::kPartnerAccountMessage},
      {"delete a customer", [](auto& t) { return accounts::DeleteDetailAccount(t, "应收账款", "甲公司", nullptr); },
       accounts::kPartnerAccountMessage},
      {"a column name the account has",
       [](auto& t) { return accounts::AddMultiColumnDetail(t, "管理费用", "工资", "真"); }, "名称重复，请修改"},
      {"an empty column name", [](auto& t) { return accounts::AddMultiColumnDetail(t, "管理费用", "", "真"); },
       "请填写明细科目名称"},
      {"a column named like a fixed field",
       [](auto& t) { return accounts::AddMultiColumnDetail(t, "管理费用", "余额", "真"); },
       "明细科目名称不能与固定栏目“余额”相同"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unit unit;
    MakeChart(unit);
    // The first two fields stay empty, and the account, column name and direction follow. This row
    // is what the duplicate column name 工资 collides with.
    unit.Append("dlkm.edb", {{platform::NoValue(), platform::NoValue(), platform::Value("管理费用"),
                              platform::Value("工资"), platform::Value("真")}});
    const accounts::ChartOutcome outcome = c.run(unit.tables);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, c.message);
    // The same two checks run after each case, so a refusal that had already written a row to
    // either table would show.
    EXPECT_EQ(unit.Read("slkm.edb", {"总账科目", "明细科目"}), (Rows{{"应收账款", "甲公司"}}));
    EXPECT_EQ(unit.Read("dlkm.edb", {"明细科目"}), (Rows{{"工资"}}));
  }
}

// The limit is counted per account: 销售费用 has a column of its own, yet 管理费用 still takes all twelve.
// Neither account is in zzkm.edb here, so adding a column does not depend on the chart record.
TEST(DetailAccounts, AMultiColumnAccountTakesTwelveColumnsAndNoMore) {
  Unit unit;
  MakeChart(unit);
  unit.Append("dlkm.edb", {{platform::NoValue(), platform::NoValue(), platform::Value("销售费用"),
                            platform::Value("差旅"), platform::Value("真")}});
  for (int i = 1; i <= 12; ++i)
    ASSERT_TRUE(accounts::AddMultiColumnDetail(unit.tables, "管理费用", "栏" + std::to_string(i), "真").ok) << i;
  const accounts::ChartOutcome outcome = accounts::AddMultiColumnDetail(unit.tables, "管理费用", "栏13", "真");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, "多栏结构最多12栏");
  EXPECT_EQ(unit.Read("dlkm.edb", {"明细科目"}).size(), 13u);  // 差旅 and the twelve
  // Another account's columns count for that account only.
  EXPECT_TRUE(accounts::AddMultiColumnDetail(unit.tables, "销售费用", "会议", "真").ok);
}

TEST(DetailAccounts, ARenameReachesTheVoucherLinesOfThatAccountOnly) {
  Unit unit;
  MakeChart(unit);
  unit.Append("slkm.edb", {Detail("其他货币资金", "外埠存款"), Detail("其他货币资金", "银行汇票")});
  // Both lines carry the detail name 外埠存款 but under different accounts. A rename that matched on
  // the detail name alone would also change the line of 应收账款.
  unit.Append("pz.edb", {Line(1, "", "其他货币资金", "外埠存款", 1, 0), Line(2, "", "应收账款", "外埠存款", 1, 0)});
  // 银行汇票 is already a detail of the same account, so this rename would leave two details with one
  // name.
  EXPECT_EQ(accounts::ModifyDetailAccount(unit.tables, "其他货币资金", "外埠存款", "银行汇票", "真").message,
            "名称重复，请修改");
  ASSERT_TRUE(accounts::ModifyDetailAccount(unit.tables, "其他货币资金", "外埠存款", "信用卡存款", "真").ok);
  // The same name again only changes the direction.
  ASSERT_TRUE(accounts::ModifyDetailAccount(unit.tables, "其他货币资金", "信用卡存款", "信用卡存款", "假").ok);
  EXPECT_EQ(unit.Read("slkm.edb", {"明细科目", "方向"}),
            (Rows{{"甲公司", "真"}, {"信用卡存款", "假"}, {"银行汇票", "真"}}));
  EXPECT_EQ(unit.Read("pz.edb", {"核算科目", "明细科目"}),
            (Rows{{"其他货币资金", "信用卡存款"}, {"应收账款", "外埠存款"}}));
}

TEST(DetailAccounts, ADetailAVoucherUsesIsNotDeletedWhateverItsAmounts) {
  Unit unit;
  MakeChart(unit);
  unit.Append("slkm.edb", {Detail("其他货币资金", "外埠存款")});
  // Both amounts are 0 and the line still blocks the delete. Deleting a general account is laxer
  // and lets lines without amounts pass.
  unit.Append("pz.edb", {Line(1, "", "其他货币资金", "外埠存款", 0, 0)});
  EXPECT_EQ(accounts::DeleteDetailAccount(unit.tables, "其他货币资金", "外埠存款", nullptr).message,
            "发现该科目已制作凭证，不能删除");
  EXPECT_EQ(unit.Read("slkm.edb", {"明细科目"}).size(), 2u);
}

}  // namespace
