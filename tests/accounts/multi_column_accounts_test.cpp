/*
 * Tests saving the column list of a multi-column account. One call rebuilds the ledger table
 * fzpz.edb and its empty companion fzpzmb.edb with ten fixed fields plus the columns, rewrites the
 * account's rows in dlkm.edb, removes its schemes from fpfa.edb and sets 属性 to 3. SavedOnce gives
 * the tests a ledger with amounts in it, and they then save another list and compare field names,
 * amounts and rows. A refused save must leave all of that as it was.
 */
#include "accounts/multi_column_accounts.h"

#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "platform/fs/file_io.h"

namespace {

using chartfixture::Account;
using chartfixture::Unit;
using platform::NoValue;
using platform::Value;
using Rows = std::vector<std::vector<std::string>>;

// Both tables of an account begin with these fields in this order, and the user's columns follow
// them.
const std::vector<std::string> kFixed = {"年",       "月",       "日",   "号",   "摘要",
                                         "借方金额", "贷方金额", "余额", "行次", "方向"};

// Builds the full field list expected of a table, so a comparison checks the order as well as the
// names.
std::vector<std::string> FixedAnd(std::vector<std::string> columns) {
  std::vector<std::string> names = kFixed;
  names.insert(names.end(), columns.begin(), columns.end());
  return names;
}

// 管理费用 saved once with the columns 工资 and 房租, with two allocated lines.
void SavedOnce(const Unit& unit) {
  unit.Append("zzkm.edb", {Account("管理费用", "真", "glfy", "6602", 1), Account("销售费用", "真", "xsfy", "6601", 1)});
  // 销售费用 gets a scheme and a column row too, so the tests can see that saving 管理费用 leaves other
  // accounts alone.
  unit.Append("fpfa.edb", {{Value("管理费用"), Value("方案一")}, {Value("销售费用"), Value("方案一")}});
  unit.Append("dlkm.edb", {{NoValue(), NoValue(), Value("销售费用"), Value("差旅"), Value("真")}});
  // This first save creates the ledger table, so it has to come before the append below.
  ASSERT_TRUE(accounts::SaveMultiColumnStructure(unit.tables, "管理费用", {"工资", "房租"}, "真").ok);
  // Ten fixed values come first, then the columns: May splits 300.00 into 100.25 for 工资 and 199.75
  // for 房租, and June puts its 50 wholly on 房租.
  unit.Append("管理费用fzpz.edb", {{Value(2024), Value(5), Value(1), Value(1), Value("五月"), Value(300.0), Value(0.0),
                                    NoValue(), Value(1), Value("真"), Value(100.25), Value(199.75)},
                                   {Value(2024), Value(6), Value(1), Value(2), Value("六月"), Value(50.0), Value(0.0),
                                    NoValue(), Value(1), Value("真"), Value(0.0), Value(50.0)}});
}

TEST(SaveMultiColumnStructure, AReorderKeepsEveryAmountWithItsColumnAndANewColumnStartsAtZero) {
  Unit unit;
  SavedOnce(unit);
  const accounts::ChartOutcome outcome =
      accounts::SaveMultiColumnStructure(unit.tables, "管理费用", {"房租", "", "水电", "工资"}, "假");
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.message, "管理费用账户创建成功");

  EXPECT_EQ(unit.FieldNames("管理费用fzpzmb.edb"), FixedAnd({"房租", "水电", "工资"}));
  EXPECT_TRUE(unit.Read("管理费用fzpzmb.edb", {"年"}).empty());
  EXPECT_EQ(unit.FieldNames("管理费用fzpz.edb"), FixedAnd({"房租", "水电", "工资"}));
  // Amounts are carried over by column name, not by position: 199.75 stays with 房租 although it is
  // now the first column, and 水电 starts at 0 in the old lines.
  EXPECT_EQ(unit.Read("管理费用fzpz.edb", {"月", "摘要", "房租", "水电", "工资"}),
            (Rows{{"5", "五月", "199.75", "0", "100.25"}, {"6", "六月", "50", "0", "0"}}));
  // The column rows follow the list; other accounts keep theirs.
  EXPECT_EQ(unit.Read("dlkm.edb", {"总账科目", "明细科目", "方向"}), (Rows{{"销售费用", "差旅", "真"},
                                                                           {"管理费用", "房租", "假"},
                                                                           {"管理费用", "水电", "假"},
                                                                           {"管理费用", "工资", "假"}}));
  // The account's scheme is removed by the save, while the one of 销售费用 stays.
  EXPECT_EQ(unit.Read("fpfa.edb", {"总账科目"}), (Rows{{"销售费用"}}));
  EXPECT_EQ(unit.Read("zzkm.edb", {"总账科目", "属性"}), (Rows{{"管理费用", "3"}, {"销售费用", "1"}}));
}

// A column left out of the list is deleted, refused while its column holds an
// amount: the allocations would be lost with it.
TEST(SaveMultiColumnStructure, AColumnLeftOutGoesOnlyWithoutAmounts) {
  Unit unit;
  SavedOnce(unit);
  std::string reason;
  // 工资 is missing from the list but still holds 100.25 in May. The reason names the column, and
  // the ledger and the column rows stay as they were.
  EXPECT_FALSE(accounts::SaveMultiColumnStructure(unit.tables, "管理费用", {"房租"}, "真", &reason).ok);
  EXPECT_EQ(reason, "明细科目“工资”：发现该科目已制作凭证，不能删除");
  EXPECT_EQ(unit.FieldNames("管理费用fzpz.edb"), FixedAnd({"工资", "房租"}));
  EXPECT_EQ(unit.Read("dlkm.edb", {"明细科目"}), (Rows{{"差旅"}, {"工资"}, {"房租"}}));

  // Sets both columns to zero in each line, which removes the ground for refusal. The handle is
  // closed before the save rebuilds the table.
  platform::TableHandle h = platform::TableOpen(unit.Path("管理费用fzpz.edb"), chartfixture::kPassword);
  platform::TableSetFieldsWhere(h, [](const platform::Record&) { return true; },
                                {{"工资", Value(0.0)}, {"房租", Value(0.0)}});
  platform::TableClose(h);
  // An empty list is allowed: the ledger shrinks to the fixed fields, its lines stay, and the
  // account has no column rows left.
  ASSERT_TRUE(accounts::SaveMultiColumnStructure(unit.tables, "管理费用", {}, "真").ok);
  EXPECT_EQ(unit.FieldNames("管理费用fzpz.edb"), kFixed);
  EXPECT_EQ(unit.Read("管理费用fzpz.edb", {"摘要"}), (Rows{{"五月"}, {"六月"}}));
  EXPECT_EQ(unit.Read("dlkm.edb", {"总账科目"}), (Rows{{"销售费用"}}));
}

// "栏1" .. "栏<count>".
std::vector<std::string> NumberedColumns(int count) {
  std::vector<std::string> columns;
  for (int i = 1; i <= count; ++i) columns.push_back("栏" + std::to_string(i));
  return columns;
}

TEST(SaveMultiColumnStructure, TakesTwelveColumnsAndRefusesAThirteenth) {
  Unit unit;
  SavedOnce(unit);
  std::vector<std::string> twelve = NumberedColumns(10);
  // 工资 and 房租 hold amounts and could not be left out, so they go in front of ten new names to make
  // twelve.
  twelve.insert(twelve.begin(), {"工资", "房租"});
  ASSERT_TRUE(accounts::SaveMultiColumnStructure(unit.tables, "管理费用", twelve, "真").ok);
  EXPECT_EQ(unit.FieldNames("管理费用fzpz.edb"), FixedAnd(twelve));
  twelve.insert(twelve.begin() + 3, "");  // an empty name is no column
  // The list now has thirteen entries but twelve names, and the limit counts names.
  ASSERT_TRUE(accounts::SaveMultiColumnStructure(unit.tables, "管理费用", twelve, "真").ok);

  std::string reason;
  const accounts::ChartOutcome outcome =
      accounts::SaveMultiColumnStructure(unit.tables, "管理费用", NumberedColumns(13), "真", &reason);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, "管理费用创建失败");
  EXPECT_EQ(reason, "多栏结构最多12栏");
  EXPECT_EQ(unit.FieldNames("管理费用fzpz.edb"),
            FixedAnd({"工资", "房租", "栏1", "栏2", "栏3", "栏4", "栏5", "栏6", "栏7", "栏8", "栏9", "栏10"}));
  EXPECT_EQ(unit.Read("dlkm.edb", {"总账科目"}).size(), 13u);  // 销售费用's row and the twelve
}

TEST(SaveMultiColumnStructure, RefusesNamesThatCannotBeFieldsOrFiles) {
  struct Case {
    std::string account;
    std::vector<std::string> columns;
    std::string reason;
  };
  // A column name becomes a field, so it may neither repeat nor equal a fixed one. The account
  // name becomes part of a file name, so it may not contain a path.
  const Case cases[] = {
      {"管理费用", {"工资", "工资"}, "明细科目名称重复：工资"},
      {"管理费用", {"借方金额"}, "明细科目名称不能与固定栏目“借方金额”相同"},
      {"../管理费用", {"工资"}, "科目名称不能含有 / \\ : * ? \" < > | 或控制字符"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Unit unit;
    SavedOnce(unit);
    std::string reason;
    const accounts::ChartOutcome outcome =
        accounts::SaveMultiColumnStructure(unit.tables, c.account, c.columns, "真", &reason);
    // The message repeats the account name as it was passed in, and the cause comes separately
    // through the reason pointer.
    EXPECT_EQ(outcome.message, c.account + "创建失败");
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(unit.FieldNames("管理费用fzpz.edb"), FixedAnd({"工资", "房租"}));
  }
}

TEST(SaveMultiColumnStructure, AFailureAfterTheTablesWereRebuiltPutsThemBack) {
  Unit unit;
  SavedOnce(unit);
  // The scheme table is reached after both tables of the account were replaced.
  platform::WriteFileBytes(unit.Path("fpfa.edb"), "not a table");
  std::string reason;
  const accounts::ChartOutcome outcome =
      accounts::SaveMultiColumnStructure(unit.tables, "管理费用", {"水电"}, "真", &reason);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, "管理费用创建失败");
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(unit.FieldNames("管理费用fzpzmb.edb"), FixedAnd({"工资", "房租"}));
  EXPECT_EQ(unit.Read("管理费用fzpz.edb", {"工资", "房租"}), (Rows{{"100.25", "199.75"}, {"0", "50"}}));
  EXPECT_EQ(unit.Read("dlkm.edb", {"明细科目"}), (Rows{{"差旅"}, {"工资"}, {"房租"}}));
  // 管理费用 already has 3 from the first save in SavedOnce, and 销售费用 still has the 1 it was given.
  EXPECT_EQ(unit.Read("zzkm.edb", {"属性"}), (Rows{{"3"}, {"1"}}));
  std::vector<std::string> leftovers;
  // No working copy with either suffix may stay beside the ledger table once the call has
  // returned.
  for (const char* suffix : {".new", ".save"})
    if (platform::FileExists(unit.Path("管理费用fzpz.edb") + suffix)) leftovers.push_back(suffix);
  EXPECT_TRUE(leftovers.empty());
}

}  // namespace
