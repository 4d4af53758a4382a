/*
 * Checks how a flat list of titles and levels stands for a group tree. An item's path comes from
 * the items above it, and its place in the list decides its flag. The same list passes through the
 * check that refuses a save when a title is unfit or a group with operators would vanish. The last
 * test saves such a list to a table and a tree file, then reads both back.
 */
#include "operators/category_tree.h"

#include <gtest/gtest.h>

#include "operator_fixture.h"
#include "operators/operator_tables.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/test_support.h"

namespace {

using namespace operators;

// Being first outranks being last: a lone item is both and gets 3, not 0.
TEST(CategoryTree, FlagsMarkFirstMiddleAndLast) {
  struct Case {
    std::size_t count;
    std::vector<int> flags;
  } cases[] = {{1, {3}}, {2, {3, 0}}, {3, {3, 2, 0}}, {5, {3, 2, 2, 2, 0}}};
  for (const auto& c : cases) {
    std::vector<int> flags;
    for (std::size_t i = 0; i < c.count; ++i) flags.push_back(CategoryFlag(i, c.count));
    EXPECT_EQ(flags, c.flags) << c.count << " items";
  }
}

// Parents stand before their children. The fourth value is the item's number and the fifth its
// level: 总账 at level 3 hangs under 出纳, the nearest level 2 item above it.
std::vector<CategoryItem> Tree() {
  return {{"管理员", 0, 0, 1, 1}, {"财务部", 0, 0, 2, 1}, {"会计", 0, 0, 3, 2},
          {"出纳", 0, 0, 4, 2},   {"总账", 0, 0, 5, 3},   {"销售部", 0, 0, 6, 1}};
}

TEST(CategoryTree, PathsFollowLevels) {
  const auto items = Tree();
  EXPECT_EQ(CategoryPath(items, 0), "管理员");
  EXPECT_EQ(CategoryPath(items, 3), "财务部\\出纳");
  EXPECT_EQ(CategoryPath(items, 4), "财务部\\出纳\\总账");
  EXPECT_EQ(CategoryPath(items, 5), "销售部");
  // 财务部 and 出纳 are left out because a deeper item follows each of them, which makes them parents.
  EXPECT_EQ(LeafCategoryPaths(items),
            (std::vector<std::string>{"管理员", "财务部\\会计", "财务部\\出纳\\总账", "销售部"}));
}

TEST(CategoryTree, ProblemsThatRefuseTheSave) {
  // 旧分组 has no operators, so a tree without it is accepted; 财务部\会计 has 张三 and must keep its path.
  const auto withOperators =
      std::vector<OperatorRecord>{fixture::Group("管理员", {{"yyy", "1", ""}}),
                                  fixture::Group("财务部\\会计", {{"张三", "1", ""}}), fixture::Group("旧分组", {})};
  struct Case {
    const char* what;
    std::vector<CategoryItem> items;
    bool refused;
  } cases[] = {
      {"whole tree, a group without operators gone", Tree(), false},
      {"empty title", {{"管理员"}, {"财务部"}, {"", 0, 0, 0, 2}}, true},
      {"list separator", {{"管理员"}, {"财务部"}, {"会计|出纳", 0, 0, 0, 2}}, true},
      {"path separator", {{"管理员"}, {"财务部\\会计"}}, true},
      {"path wider than the field", {{"管理员"}, {"财务部"}, {"会计核算一二三四五六七八", 0, 0, 0, 2}}, true},
      {"group with operators deleted", {{"管理员"}, {"财务部"}}, true},
      {"group with operators renamed", {{"管理员"}, {"财务部"}, {"会计组", 0, 0, 0, 2}}, true},
  };
  // The path separator case spells 张三's own path as a single title, and is refused even though the
  // text matches.
  for (const auto& c : cases) EXPECT_EQ(!CategoryTreeProblem(c.items, withOperators).empty(), c.refused) << c.what;
}

// A group is filed under its whole path in the operator table's 分组 (30
// bytes): a name is refused by that limit, never quoted, and exactly 30 bytes pass.
TEST(CategoryTree, GroupNamesAreHeldToTheWidthOfTheirPath) {
  const auto chinese = [](int count) { return testsupport::Repeated("组", count); };
  struct Case {
    const char* what;
    std::vector<CategoryItem> items;
    const char* refusal;
  } cases[] = {
      {"a top group of 15 characters", {{chinese(15)}}, ""},
      {"a top group of 16 characters", {{chinese(16)}}, "分组名称太长：最多30个字节（15个汉字）"},
      {"a top group of 200 characters", {{chinese(200)}}, "分组名称太长：最多30个字节（15个汉字）"},
      {"a sub-group that fills the path", {{"财务部"}, {chinese(11) + "a", 0, 0, 0, 2}}, ""},  // 6 + 1 + 22 + 1
      {"a sub-group one byte over",
       {{"财务部"}, {chinese(11) + "ab", 0, 0, 0, 2}},
       "分组名称连同上级分组太长：最多30个字节（15个汉字）"},
  };
  // With no operators passed, the names alone decide. A 汉字 counts two bytes, so 16 make 32. A
  // sub-group also pays for its parent and the separator, 6 + 1 + 22 + 2 = 31, and gets its own
  // message.
  for (const auto& c : cases) EXPECT_EQ(CategoryTreeProblem(c.items, {}), c.refusal) << c.what;
}

TEST(CategoryTree, SaveRewritesTableAndTreeFile) {
  testsupport::ScopedProgramFolder folder;
  const std::string table = folder / "ztfl.edb";
  ASSERT_TRUE(platform::TableCreate(table, OperatorGroupTableDef().fields, fixture::kTablePassword));
  platform::TableHandle h = platform::TableOpen(table, fixture::kTablePassword);
  ASSERT_TRUE(platform::TableAppendRecord(h, {platform::Value("旧的")}));
  platform::TableClose(h);

  std::string error;
  ASSERT_TRUE(SaveCategoryTree(table, fixture::kTablePassword, Tree(), folder / "ggfl.dat", &error)) << error;

  h = platform::TableOpen(table, fixture::kTablePassword);
  std::vector<std::string> rows;
  for (bool more = platform::TableFirst(h); more; more = platform::TableSkip(h))
    rows.push_back(platform::TableReadText(h, "标题") + "/" + platform::TableReadText(h, "标志") + "/" +
                   platform::TableReadText(h, "层次") + "/" + platform::TableReadText(h, "项目数值"));
  platform::TableClose(h);
  // Flags follow the place in the whole list, not among siblings: 总账 is an only child yet gets 2.
  // The row 旧的 stored earlier is gone.
  EXPECT_EQ(rows, (std::vector<std::string>{"管理员/3/1/1", "财务部/2/1/2", "会计/2/2/3", "出纳/2/2/4", "总账/2/3/5",
                                            "销售部/0/1/6"}));

  std::string file;
  ASSERT_TRUE(platform::ReadFileBytes(folder / "ggfl.dat", file));
  // Per item: GBK title, a zero byte and five 4-byte integers; the last item's flag is 0, its level 1.
  ASSERT_GE(file.size(), 20u);
  // The length 8 is spelled out because the literal begins with a zero byte, where a plain C
  // string would end.
  EXPECT_EQ(file.substr(file.size() - 8), std::string("\0\0\0\0\1\0\0\0", 8));

  // An empty tree leaves the table without rows and the file empty.
  ASSERT_TRUE(SaveCategoryTree(table, fixture::kTablePassword, {}, folder / "ggfl.dat", &error)) << error;
  h = platform::TableOpen(table, fixture::kTablePassword);
  EXPECT_EQ(platform::TableRecordCount(h), 0u);
  platform::TableClose(h);
  ASSERT_TRUE(platform::ReadFileBytes(folder / "ggfl.dat", file));
  EXPECT_TRUE(file.empty());
}

}  // namespace
