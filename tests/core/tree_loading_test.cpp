// Trees loaded from tree tables through the transfer file, and item paths.
#include "core/tree_loading.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/forms/form.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/table/table.h"
#include "platform/text/gbk.h"
#include "support/test_support.h"

using platform::forms::ControlKind;
using platform::forms::Form;
using platform::forms::FormDefinition;

namespace {

// The level stands before the flag here, while the table has 标志 before 层次; MakeTable puts them
// into column order when it appends.
struct Row {
  const char* title;
  int image, selectedImage, value, level, flag;
};

class TreeLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormDefinition definition;
    definition.name = "tree_test";
    definition.controls.push_back({"树", ControlKind::TreeView, 10, 10, 200, 200});
    form = std::make_unique<Form>(definition);
    path = platform::NativePath("\\bmk.edb");
  }
  // This runs before the members are destroyed, so no table is still open when the folder guard
  // goes.
  void TearDown() override {
    platform::TableCloseAll();
    form.reset();
  }
  // A tree table with a 标志 column that the loading must not read.
  void MakeTable(const std::vector<Row>& rows) {
    // A test may call this more than once for the same path, so the handle left by the earlier
    // call is closed before the table is created anew.
    platform::TableCloseAll();
    ASSERT_TRUE(platform::TableCreate(path,
                                      {{"标题", platform::FieldType::Text, 40},
                                       {"图片索引", platform::FieldType::Integer},
                                       {"选中图片", platform::FieldType::Integer},
                                       {"项目数值", platform::FieldType::Integer},
                                       {"标志", platform::FieldType::Integer},
                                       {"层次", platform::FieldType::Integer}},
                                      "pw"));
    // The handle is left open on return. The loading calls are handed the path but no password,
    // and one test checks afterwards where the selected table stands.
    const platform::TableHandle h = platform::TableOpen(path, "pw");
    ASSERT_NE(h, 0);
    for (const Row& r : rows)
      ASSERT_TRUE(platform::TableAppendRecord(
          h, {platform::Value(std::string(r.title)), platform::Value(r.image), platform::Value(r.selectedImage),
              platform::Value(r.value), platform::Value(r.flag), platform::Value(r.level)}));
  }
  // Reads four bytes as a little-endian number, highest byte first: 03 00 00 00 gives 3. The cast
  // to unsigned char keeps a byte of 80 hex or more from being sign-extended over the bits already
  // gathered.
  static std::int32_t Int32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return static_cast<std::int32_t>(v);
  }

  testsupport::ScopedProgramFolder folder;
  std::unique_ptr<Form> form;
  std::string path;
};

// The flag follows from an entry's position: 3 for the first, 2 for one between, 0 for the last.
// The 9 stored in each row would show up at once if the column were read.
TEST_F(TreeLoadingTest, EntriesCarryFlagsThreeTwoZeroWhateverTheTableSays) {
  MakeTable({{"资产", 1, 2, 77, 1, 9}, {"流动资产", 3, 4, 88, 2, 9}, {"负债", 5, 6, 99, 1, 9}});
  const std::string image = core::TreeItemsImageFromTable(path);
  struct Expected {
    const char* title;
    int image, selectedImage, value, flag, level;
  };
  const Expected expected[] = {{"资产", 1, 2, 77, 3, 1}, {"流动资产", 3, 4, 88, 2, 2}, {"负债", 5, 6, 99, 0, 1}};
  // An entry is its title in GBK, a zero byte and five 32-bit numbers: image, selected image,
  // value, flag and level. 资产 takes 4 bytes in GBK, so its entry is 4 + 1 + 20 = 25 bytes long and
  // the next title starts at 25.
  std::size_t at = 0;
  for (const Expected& e : expected) {
    const std::string title = platform::ToGbk(e.title);
    ASSERT_EQ(image.substr(at, title.size()), title);
    at += title.size();
    ASSERT_EQ(image[at], '\0');
    EXPECT_EQ(Int32At(image, at + 1), e.image);
    EXPECT_EQ(Int32At(image, at + 5), e.selectedImage);
    EXPECT_EQ(Int32At(image, at + 9), e.value);
    EXPECT_EQ(Int32At(image, at + 13), e.flag) << e.title;
    EXPECT_EQ(Int32At(image, at + 17), e.level);
    at += 21;
  }
  // The image ends with the last entry: no count, terminator or padding follows it.
  EXPECT_EQ(at, image.size());

  MakeTable({{"唯一", 0, 0, 5, 1, 0}});
  const std::string single = core::TreeItemsImageFromTable(path);
  EXPECT_EQ(Int32At(single, platform::ToGbk("唯一").size() + 13), 3);  // a single entry is the first
}

// The levels 1, 2, 3, 1 build one branch three deep and a second top item, so the tree has both
// parents and leaves to check.
TEST_F(TreeLoadingTest, LoadingFillsTheTreeNumbersAndExpandsEveryItemAndWritesTheTransferFile) {
  MakeTable({{"管理部门", 0, 1, 40, 1, 0},
             {"财务科", 0, 1, 41, 2, 0},
             {"出纳组", 0, 1, 42, 3, 0},
             {"生产部门", 0, 1, 43, 1, 0}});
  core::LoadTreeFromTable(*form, "树", path);
  ASSERT_EQ(form->TreeItemCount("树"), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(form->TreeItemValue("树", i), i + 1);  // the position, not the table's 项目数值
    // An item without children passes in either state, because being expanded means something just
    // for a parent. The two parents are checked outright below.
    EXPECT_TRUE(form->TreeItemExpanded("树", i) || !form->TreeHasChildren("树", i)) << i;
  }
  EXPECT_TRUE(form->TreeItemExpanded("树", 0));
  EXPECT_TRUE(form->TreeItemExpanded("树", 1));
  EXPECT_EQ(form->TreeItemLevel("树", 2), 3);
  EXPECT_EQ(form->TreeItemImage("树", 1), 0);
  EXPECT_EQ(form->TreeItemSelectedImage("树", 1), 1);

  // The transfer file holds exactly the image the tree was built from.
  std::string transfer;
  ASSERT_TRUE(platform::ReadFileBytes(platform::NativePath(core::kTreeTransferFile), transfer));
  EXPECT_EQ(transfer, core::TreeItemsImageFromTable(path));
  // The table is left after its last record.
  EXPECT_TRUE(platform::TableAtEnd(platform::TableSelected()));

  // An empty table leaves the tree as it was.
  MakeTable({});
  // An empty table must not clear the tree: the four items of the earlier load are still counted.
  core::LoadTreeFromTable(*form, "树", path);
  EXPECT_EQ(form->TreeItemCount("树"), 4);
}

TEST_F(TreeLoadingTest, ItemPathsJoinTheLevelsTopFirst) {
  MakeTable(
      {{"管理部门", 0, 0, 0, 1, 0}, {"财务科", 0, 0, 0, 2, 0}, {"出纳组", 0, 0, 0, 3, 0}, {"生产部门", 0, 0, 0, 1, 0}});
  core::LoadTreeFromTable(*form, "树", path);
  struct Case {
    // A zero-based position, one less than the item value the loading assigns.
    int item;
    const char* path;
  };
  // A path ends with the item's own title, so a top item is its title alone. Positions outside the
  // four items, on either side, give an empty path.
  for (const Case c : {Case{2, "管理部门\\财务科\\出纳组"}, Case{1, "管理部门\\财务科"}, Case{3, "生产部门"},
                       Case{9, ""}, Case{-1, ""}})
    EXPECT_EQ(core::TreeItemPath(*form, "树", c.item), c.path) << c.item;
}

}  // namespace
