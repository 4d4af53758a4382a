// Optional-item lists: the first opening offers the designed columns, a save
// writes the tree table and one settings key per column, and the card editor
// and the text query read the keys back.
#include "personnel/option_list.h"

#include <gtest/gtest.h>

#include "personnel_card_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/ini/ini_file.h"
#include "support/test_support.h"

using namespace personnel::editing;
using personnelcard::StaffFolder;

namespace {

using Items = std::vector<OptionItem>;
using Keys = std::vector<std::pair<std::string, std::string>>;

}  // namespace

// With no option table saved, the list comes from the column design: 25 built-in columns while the
// settings hold none, then those of 表格字段 once it is written. There "&" parts the columns and "!"
// the parts of one, the first being its name, so 岗位!10!10 gives 岗位.
TEST(OptionList, FirstOpeningListsTheDesignedColumns) {
  StaffFolder folder;
  std::string error;
  const Items items = ReadOptionTree(folder.books(), folder.path(), &error);
  EXPECT_TRUE(error.empty()) << error;
  ASSERT_EQ(items.size(), 25u);
  EXPECT_EQ(items.front(), (OptionItem{"在职职位", 1}));
  EXPECT_EQ(items.back(), (OptionItem{"户口所在地", 1}));

  platform::IniWrite(folder.path() + "/rsk/dycc.ini", "创建字段表", "表格字段", "岗位!10!10&生日!8!14");
  EXPECT_EQ(ReadOptionTree(folder.books(), folder.path(), &error), (Items{{"岗位", 1}, {"生日", 1}}));
}

// A level 1 item opens a key, and deeper items are joined to the latest key with "&" whatever
// their depth, so 会计师 at level 3 stands beside 中级. A column without values still gets a key with
// empty text, and a value before the first column is dropped.
TEST(OptionList, KeysJoinTheValuesOfEachColumn) {
  struct Case {
    const char* name;
    Items items;
    Keys keys;
  };
  const Case cases[] = {
      {"values", {{"文化程度", 1}, {"本科", 2}, {"大专", 2}, {"职称", 1}}, {{"文化程度", "本科&大专"}, {"职称", ""}}},
      {"deeper values belong to the column", {{"职称", 1}, {"中级", 2}, {"会计师", 3}}, {{"职称", "中级&会计师"}}},
      {"a value before any column", {{"孤儿", 2}, {"职称", 1}}, {{"职称", ""}}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OptionKeys(c.items), c.keys);
  }
}

TEST(OptionList, SaveWritesTableAndKeysAndReadsBack) {
  StaffFolder folder;
  const std::string ini = folder.path() + "/rsk/dycc.ini";
  // A key for a column that the saved tree does not have, planted to show that a save leaves it
  // alone.
  platform::IniWrite(ini, kOptionSection, "旧栏目", "甲&乙");
  // The last item has an empty title and must still come back from the table as an item of its
  // own.
  const Items items{{"文化程度", 1}, {"本科", 2}, {"大专", 2}, {"职称", 1}, {"", 1}};
  std::string error;
  ASSERT_TRUE(SaveOptionTree(folder.books(), folder.path(), items, &error)) << error;
  EXPECT_EQ(ReadOptionTree(folder.books(), folder.path(), &error), items);
  EXPECT_EQ(OptionalItems(folder.path(), "文化程度"), (std::vector<std::string>{"本科", "大专"}));
  EXPECT_EQ(OptionalItems(folder.path(), "职称"), std::vector<std::string>{});
  EXPECT_EQ(OptionalItems(folder.path(), "没有的栏目"), std::vector<std::string>{});
  // A column no longer in the tree keeps its key.
  EXPECT_EQ(platform::IniRead(ini, kOptionSection, "旧栏目"), "甲&乙");
  // The default 缺 tells an empty key from an absent one: the save must have written 职称 with no
  // values. OptionalItems gives an empty list in both cases and cannot show this.
  EXPECT_EQ(platform::IniRead(ini, kOptionSection, "职称", "缺"), "");
}

// 岗位 is in the tree only as a level 2 value, which does not count as a column, and "职称 " with its
// trailing space is a different name. Both are therefore offered, in the order of the design.
TEST(OptionList, RefreshOffersOnlyColumnsTheTreeLacks) {
  const Items items{{"文化程度", 1}, {"岗位", 2}, {"职称 ", 1}};
  EXPECT_EQ(MissingOptionColumns(items, {"文化程度", "岗位", "职称"}), (std::vector<std::string>{"岗位", "职称"}));
  EXPECT_EQ(MissingOptionColumns({}, {"甲", "乙"}), (std::vector<std::string>{"甲", "乙"}));
}

TEST(OptionList, AnItemTooLongForTheTableIsRefusedBeforeAnythingIsWritten) {
  StaffFolder folder;
  const std::string ini = folder.path() + "/rsk/dycc.ini";
  const Items saved{{"职称", 1}, {"中级", 2}};
  std::string error;
  ASSERT_TRUE(SaveOptionTree(folder.books(), folder.path(), saved, &error)) << error;
  // The table and the settings file are both read before the cases run, because a refusal must
  // leave both unchanged.
  const std::string table = folder.path() + "/" + kOptionTableFile;
  std::string tableBefore, iniBefore;
  ASSERT_TRUE(platform::ReadFileBytes(table, tableBefore));
  ASSERT_TRUE(platform::ReadFileBytes(ini, iniBefore));

  // Exactly the limit of 100 bytes, so one more letter makes 101 and is refused.
  const std::string fills(100, 'a');  // the width of the tree table's 标题
  struct Case {
    const char* name;
    Items items;
    // An index into items, counted from 0: the overlong value after its column is item 1.
    int item;  // the one refused, -1 none
  } cases[] = {
      {"a value one byte over", {{"职称", 1}, {fills + "b", 2}}, 1},
      {"a column of 200 Chinese characters", {{testsupport::Repeated("长", 200), 1}}, 0},
      {"a value that fills the field", {{"职称", 1}, {fills, 2}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OptionWidthCheck check = CheckOptionWidths(c.items);
    EXPECT_EQ(check.item, c.item);
    const bool saved = SaveOptionTree(folder.books(), folder.path(), c.items, &error);
    EXPECT_EQ(saved, c.item < 0) << error;
    // The case that goes through rewrites the table and the keys, so it has to stay last: the
    // bytes taken before the loop would no longer fit a refused case after it.
    if (saved) {
      EXPECT_EQ(ReadOptionTree(folder.books(), folder.path(), &error), c.items);
      continue;
    }
    EXPECT_EQ(check.message, "可选项目太长：最多100个字节（50个汉字）");
    EXPECT_EQ(error, check.message);
    std::string tableAfter, iniAfter;
    ASSERT_TRUE(platform::ReadFileBytes(table, tableAfter));
    ASSERT_TRUE(platform::ReadFileBytes(ini, iniAfter));
    EXPECT_EQ(tableAfter, tableBefore);
    EXPECT_EQ(iniAfter, iniBefore);
  }
}
