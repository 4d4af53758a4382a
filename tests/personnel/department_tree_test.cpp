// The department tree's table and transfer file, and renames carried into the
// staff records' department paths.
#include "personnel/department_tree.h"

#include <gtest/gtest.h>

#include "core/tree_loading.h"
#include "personnel_roster_fixture.h"
#include "platform/table/table.h"
#include "support/failing_writes.h"
#include "support/test_support.h"

namespace {

using core::TreeFileEntry;
using personnel_roster::PersonnelFolder;

// The defaulted comparison covers title, flag and level, so whole lists of rows can be compared in
// one expectation.
struct StoredRow {
  std::string title;
  int flag, level;
  bool operator==(const StoredRow&) const = default;
};

// Reads the records straight from the table instead of through LoadDepartmentTree, so that the
// stored 标志 can be checked as well.
std::vector<StoredRow> StoredRows(const PersonnelFolder& folder) {
  std::vector<StoredRow> rows;
  const platform::TableHandle h = platform::TableOpen(folder.Files().Departments(), personnel_roster::kPassword);
  EXPECT_TRUE(platform::TableForEachRecord(h, [&](const platform::Record& r) {
    rows.push_back({r.Text("标题"), static_cast<int>(r.Num("标志")), static_cast<int>(r.Num("层次"))});
  })) << platform::TableLastError();
  platform::TableClose(h);
  return rows;
}

using testsupport::Repeated;

// Width is counted in GBK bytes, two to a Chinese character: 30 characters make 60 bytes and fit,
// 31 make 62 and are refused. In UTF-8 the 30 would already take 90 bytes.
TEST(DepartmentTree, TitlesAreRefusedWhenEmptySplitOrTooWideForTheTable) {
  constexpr const char* kTooLong = "部门名称太长：最多60个字节（30个汉字）";
  const struct {
    std::string title;
    std::string refusal;
  } cases[] = {
      {"财务部", ""},
      {Repeated("财", 30), ""},  // 60 bytes fit
      {Repeated("a", 60), ""},
      {Repeated("财", 31), kTooLong},
      {Repeated("a", 61), kTooLong},
      {Repeated("财", 200), kTooLong},  // the limit is named, the name is not repeated
      {"", "部门名称不能为空"},
      {"本部\\财务", "部门名称不能含有“\\”"},
  };
  for (const auto& c : cases) EXPECT_EQ(personnel::DepartmentTitleRefusal(c.title), c.refusal) << c.title;
}

// The flag follows the position in the list, not the level: 3 for the first item, 0 for the last,
// 2 for those between. Four items therefore store 3, 2, 2, 0, and a single item is first before it
// is last, so it gets 3.
TEST(DepartmentTree, SavedRowsCarryPositionFlagsAndLevels) {
  const struct {
    const char* name;
    std::vector<TreeFileEntry> tree;
    std::vector<StoredRow> rows;
  } cases[] = {
      {"one item", {{"本部", 0, 0, 1, 1}}, {{"本部", 3, 1}}},
      {"two items", {{"本部", 0, 0, 1, 1}, {"财务部", 0, 0, 2, 2}}, {{"本部", 3, 1}, {"财务部", 0, 2}}},
      {"three levels",
       {{"本部", 0, 0, 1, 1}, {"销售部", 0, 0, 2, 2}, {"一组", 0, 0, 3, 3}, {"分厂", 0, 0, 4, 1}},
       {{"本部", 3, 1}, {"销售部", 2, 2}, {"一组", 2, 3}, {"分厂", 0, 1}}},
      {"empty tree", {}, {}},
  };
  for (const auto& c : cases) {
    PersonnelFolder folder;
    std::string why;
    ASSERT_TRUE(personnel::SaveDepartmentTree(folder.Files(), c.tree, &why)) << c.name << ": " << why;
    EXPECT_EQ(StoredRows(folder), c.rows) << c.name;
    // The save writes the table and the transfer file together, and the file must be exactly the
    // image of the same tree.
    EXPECT_EQ(folder.FileBytes(folder.Files().DepartmentTransferFile()), core::TreeItemsImage(c.tree)) << c.name;
    std::vector<TreeFileEntry> loaded;
    ASSERT_TRUE(personnel::LoadDepartmentTree(folder.Files(), &loaded, &why)) << why;
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(loaded.size(), c.tree.size()) << c.name;
    for (std::size_t i = 0; i < loaded.size(); ++i) {
      EXPECT_EQ(loaded[i].title, c.tree[i].title) << c.name;
      EXPECT_EQ(loaded[i].level, c.tree[i].level) << c.name;
      EXPECT_EQ(loaded[i].value, c.tree[i].value) << c.name;
    }
  }
}

// An item is its title in GBK, a zero byte and five little-endian 32-bit integers: the three
// numbers of the entry, the flag and the level. For 部 that is 2 + 1 + 20 = 23 bytes, ending in
// flag 3 and level 1.
TEST(DepartmentTree, TheTransferFileHoldsGbkTitlesAndFiveIntegersAnItem) {
  const std::string image = core::TreeItemsImage({{"部", 1, 2, 3, 1}, {"组", 0, 0, 4, 2}});
  // The length is given because the literal contains zero bytes; without it the string would end
  // at the first one.
  const std::string first("\xb2\xbf\0\1\0\0\0\2\0\0\0\3\0\0\0\3\0\0\0\1\0\0\0", 23);
  ASSERT_EQ(image.size(), 46u);
  EXPECT_EQ(image.substr(0, 23), first);
  // Skips the first item (23), the second title with its zero (3) and three integers (12), which
  // lands on the flag at offset 38.
  EXPECT_EQ(image.substr(23 + 3 + 12, 4), std::string("\0\0\0\0", 4)) << "the last item's flag";
}

TEST(DepartmentTree, ABrokenTreeOrAFailingDiskLeavesTheTableAsItWas) {
  PersonnelFolder folder;
  std::string why;
  const std::vector<TreeFileEntry> saved{{"本部", 0, 0, 1, 1}, {"财务部", 0, 0, 2, 2}};
  ASSERT_TRUE(personnel::SaveDepartmentTree(folder.Files(), saved, &why)) << why;

  // The first two trees break the level order and the other four have a title that
  // DepartmentTitleRefusal turns down. In the fifth only the second item is wrong, so the check
  // must reach past the first.
  const struct {
    const char* name;
    std::vector<TreeFileEntry> tree;
  } refused[] = {
      {"starts below the top", {{"财务部", 0, 0, 1, 2}}},
      {"skips a level", {{"本部", 0, 0, 1, 1}, {"一组", 0, 0, 2, 3}}},
      {"empty title", {{"", 0, 0, 1, 1}}},
      {"path separator in a title", {{"本部\\财务", 0, 0, 1, 1}}},
      {"title wider than 60 bytes", {{"本部", 0, 0, 1, 1}, {Repeated("财", 31), 0, 0, 2, 2}}},
      {"title of 200 characters", {{Repeated("财", 200), 0, 0, 1, 1}}},
  };
  // The bytes are taken once, after the good save, and serve the whole loop, since no refused tree
  // may change either file.
  const std::string table = folder.FileBytes(folder.Files().Departments());
  const std::string transfer = folder.FileBytes(folder.Files().DepartmentTransferFile());
  for (const auto& c : refused) {
    EXPECT_FALSE(personnel::SaveDepartmentTree(folder.Files(), c.tree, &why)) << c.name;
    EXPECT_EQ(folder.FileBytes(folder.Files().Departments()), table) << c.name;
    EXPECT_EQ(folder.FileBytes(folder.Files().DepartmentTransferFile()), transfer) << c.name;
  }

  // Starts as true, so the test also fails if the lambda never runs.
  bool ok = true;
  testsupport::WithFileWritesFailing([&] {
    // This tree is valid in itself, so only the failing writes can make the save return false.
    ok = personnel::SaveDepartmentTree(folder.Files(), {{"新部门", 0, 0, 1, 1}}, &why);
  });
  // Closes what the failed save may have left open, so that StoredRows reads the table from a
  // fresh open.
  platform::TableCloseAll();
  EXPECT_FALSE(ok);
  EXPECT_EQ(StoredRows(folder), (std::vector<StoredRow>{{"本部", 3, 1}, {"财务部", 0, 2}}));
}

// A path lies inside when it equals the department or continues it with a backslash. 本部\销售部二部
// begins with the text 本部\销售部, but the next character is 二, so it is outside. An empty path or an
// empty department never matches.
TEST(DepartmentTree, PathsLieInADepartmentByWholeParts) {
  const struct {
    const char* staff;
    const char* department;
    bool inside;
  } cases[] = {
      {"本部\\销售部", "本部\\销售部", true},
      {"本部\\销售部\\一组", "本部\\销售部", true},
      {"本部\\销售部二部", "本部\\销售部", false},
      {"本部\\销售二部", "本部\\销售", false},
      {"本部", "本部\\销售部", false},
      {"", "本部", false},
      {"本部", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(personnel::PathIsInDepartment(c.staff, c.department), c.inside) << c.staff << " in " << c.department;
}

// The path is built from the nearest earlier item of each higher level. 财务部 at index 3 has level
// 2, so it passes over 一组 and 销售部 and takes 本部. Index 5 is one past the end and gives an empty
// path.
TEST(DepartmentTree, PathOfAnItemFollowsItsAncestors) {
  const std::vector<TreeFileEntry> tree{
      {"本部", 0, 0, 1, 1}, {"销售部", 0, 0, 2, 2}, {"一组", 0, 0, 3, 3}, {"财务部", 0, 0, 4, 2}, {"分厂", 0, 0, 5, 1}};
  EXPECT_EQ(personnel::DepartmentPathAt(tree, 2), "本部\\销售部\\一组");
  EXPECT_EQ(personnel::DepartmentPathAt(tree, 3), "本部\\财务部");
  EXPECT_EQ(personnel::DepartmentPathAt(tree, 4), "分厂");
  EXPECT_EQ(personnel::DepartmentPathAt(tree, 5), "");
}

// Records 1 and 2 are the department and its sub-department, hence the count of 2. Records 3 and 4
// have similar names that a plain text replacement could catch, and record 5 has no department.
TEST(DepartmentTree, ARenameRewritesTheDepartmentAndItsSubDepartmentsOnly) {
  PersonnelFolder folder;
  folder.MakeStaffTable(personnel_roster::SmallDesign(), {{{"档案编号", "1"}, {"部门", "本部\\销售部"}},
                                                          {{"档案编号", "2"}, {"部门", "本部\\销售部\\一组"}},
                                                          {{"档案编号", "3"}, {"部门", "本部\\销售二部"}},
                                                          {{"档案编号", "4"}, {"部门", "本部\\销售部二组"}},
                                                          {{"档案编号", "5"}, {"部门", ""}}});
  std::size_t changed = 0;
  std::string why;
  ASSERT_TRUE(personnel::RenameDepartmentInStaff(folder.Files(), "本部\\销售部", "本部\\营销部", &changed, &why))
      << why;
  EXPECT_EQ(changed, 2u);
  std::vector<std::string> paths;
  // The order of ReadStaff is the order of the table, so the expected list also shows that the
  // records kept their places.
  for (const auto& row : folder.ReadStaff()) paths.push_back(row.at("部门"));
  EXPECT_EQ(paths,
            (std::vector<std::string>{"本部\\营销部", "本部\\营销部\\一组", "本部\\销售二部", "本部\\销售部二组", ""}));

  // A department nobody belongs to (added, not yet saved) changes nothing.
  ASSERT_TRUE(personnel::RenameDepartmentInStaff(folder.Files(), "本部\\新项目", "本部\\后勤", &changed, &why));
  // The variable still held 2 from the first rename, so 0 shows that the call sets the count and
  // does not leave or add to it.
  EXPECT_EQ(changed, 0u);
}

}  // namespace
