// The column design of the staff table: loading the stored texts, the checks
// before a save, and the fields and roster rows a design makes.
#include "personnel/staff_columns.h"

#include <gtest/gtest.h>

#include "personnel_roster_fixture.h"
#include "platform/ini/ini_file.h"

namespace {

using personnel::ColumnDesign;
using personnel::DesignedColumn;
using platform::FieldType;

// With neither key stored, ReadColumnDesign returns its defaults. The first and last names fix the
// order, and the three date names fix which of the 25 columns carry the date flag.
TEST(ColumnDesign, MissingKeysGiveTheTwentyFiveDefaultColumnsAndFourClauses) {
  personnel_roster::PersonnelFolder folder;
  const ColumnDesign design = personnel::ReadColumnDesign(folder.Files().Settings());
  ASSERT_EQ(design.columns.size(), 25u);
  EXPECT_EQ(design.columns.front().name, "在职职位");
  EXPECT_EQ(design.columns.back().name, "户口所在地");
  std::vector<std::string> dates;
  for (const DesignedColumn& c : design.columns)
    if (c.isDate) dates.push_back(c.name);
  EXPECT_EQ(dates, (std::vector<std::string>{"出生年月", "入本单位时间", "参加工作时间"}));
  EXPECT_EQ(design.clauses, (std::vector<std::string>{"个人简历", "家庭成员", "奖惩记录", "培训记录"}));

  // The table built from it: the fixed fields around the designed ones.
  const std::vector<platform::FieldDef> fields = personnel::StaffFieldsFor(design);
  // Two fixed fields come first, then the 25 columns at 2 to 26, 部门 and 照片 at 27 and 28, the four
  // clauses at 29 to 32, and 应收款 last: 2 + 25 + 2 + 4 + 1 = 34.
  ASSERT_EQ(fields.size(), 34u);
  EXPECT_EQ(fields[0].name, "档案编号");
  EXPECT_EQ(fields[0].width, 10);
  EXPECT_EQ(fields[1].name, "姓名");
  EXPECT_EQ(fields[1].width, 20);
  // Designed columns start at index 2, so field 6 is the design's fifth column and field 7 its
  // sixth, a date.
  EXPECT_EQ(fields[6].name, "性别");
  EXPECT_EQ(fields[6].width, 6);
  EXPECT_EQ(fields[7].type, FieldType::DateTime);
  EXPECT_EQ(fields[27].name, "部门");
  EXPECT_EQ(fields[27].type, FieldType::Memo);
  EXPECT_EQ(fields[29].name, "个人简历");
  EXPECT_EQ(fields[33].name, "应收款");
  EXPECT_EQ(fields[33].type, FieldType::Double);
}

TEST(ColumnDesign, StoredTextsLoadAndAnEmptyDesignHasNoColumns) {
  personnel_roster::PersonnelFolder folder;
  const std::string ini = folder.Files().Settings();
  // In a stored text & parts the columns and ! parts the cells of one: name, type code, length.
  // Code 8 means a date; 7 and 10 both load as text. The last column ends in !, so its length is
  // present but empty and is kept as "".
  platform::IniWrite(ini, "创建字段表", "表格字段", "工号!7!8&入职!8!18&备注!10!");
  // A key that is present but empty means no clauses, unlike a missing key, which brings the four
  // defaults back.
  platform::IniWrite(ini, "创建字段表", "条款字段", "");
  ColumnDesign design = personnel::ReadColumnDesign(ini);
  ASSERT_EQ(design.columns.size(), 3u);
  EXPECT_FALSE(design.columns[0].isDate) << "a code other than 8 is text";
  EXPECT_TRUE(design.columns[1].isDate);
  EXPECT_EQ(design.columns[2].length, "");
  EXPECT_TRUE(design.clauses.empty());

  platform::IniWrite(ini, "创建字段表", "表格字段", "");
  EXPECT_TRUE(personnel::ReadColumnDesign(ini).columns.empty()) << "every column deleted stays deleted";
  // Writing normalises the type code: a text column goes out as 10 whatever code it was loaded
  // with, a date as 8. The length is written as it stands, even "12.7", so rejecting it is left to
  // ValidateColumnDesign.
  EXPECT_EQ(personnel::FormatColumnList({{"工号", false, "12.7"}, {"入职", true, "18"}}), "工号!10!12.7&入职!8!18");
}

// ValidateColumnDesign returns the reason for a refusal, or an empty text. Names must be unique
// across columns, clauses and the fixed fields together, and must not hold the separators of the
// stored text, which would split one entry into two on loading. A length must be a whole number
// from 1 to 1000, except on a date column, which may leave it empty.
TEST(ColumnDesign, NamesAndLengthsAreCheckedBeforeAnythingIsWritten) {
  const struct {
    const char* name;
    ColumnDesign design;
    const char* expected;  // part of the message, "" when the design may be saved
  } cases[] = {
      {"the small design", personnel_roster::SmallDesign(), ""},
      {"a length with decimals", {{{"备注", false, "12.7"}}, {}}, "长度应为1至1000的整数：12.7"},
      {"a grouped length", {{{"备注", false, "1,000"}}, {}}, "长度应为1至1000的整数：1,000"},
      {"a date column needs no length", {{{"入职", true, ""}}, {}}, ""},
      {"empty column name", {{{"", false, "10"}}, {}}, "不能为空"},
      {"empty clause", {{}, {""}}, "不能为空"},
      {"row separator in a name", {{{"a&b", false, "10"}}, {}}, "不能含有"},
      {"cell separator in a clause", {{}, {"简历!"}}, "不能含有"},
      {"separator in a length", {{{"备注", false, "10&x"}}, {}}, "不能含有"},
      {"blank around a name", {{{" 备注", false, "10"}}, {}}, "空格"},
      {"a fixed column", {{{"部门", false, "10"}}, {}}, "栏目名称重复，请修改"},
      {"a fixed column as clause", {{}, {"照片"}}, "栏目名称重复，请修改"},
      {"two columns alike", {{{"岗位", false, "10"}, {"岗位", true, ""}}, {}}, "栏目名称重复，请修改"},
      {"a column named as a clause", {{{"简历", false, "10"}}, {"简历"}}, "栏目名称重复，请修改"},
      {"two clauses alike", {{}, {"简历", "简历"}}, "栏目名称重复，请修改"},
      {"no length", {{{"备注", false, ""}}, {}}, "长度"},
      {"a length below one", {{{"备注", false, "0.9"}}, {}}, "长度"},
      {"a length that is no number", {{{"备注", false, "abc"}}, {}}, "长度"},
      {"a length beyond the longest", {{{"备注", false, "1001"}}, {}}, "长度"},
  };
  for (const auto& c : cases) {
    const std::string why = personnel::ValidateColumnDesign(c.design);
    // The empty case needs its own comparison: find("") succeeds at position 0 in any text, so a
    // design that was wrongly refused would still pass the search below.
    if (std::string(c.expected).empty())
      EXPECT_EQ(why, "") << c.name;
    else
      EXPECT_NE(why.find(c.expected), std::string::npos) << c.name << ": " << why;
  }
}

TEST(ColumnDesign, TakenNamesForTheDesignerLeaveOutTheEditedEntry) {
  const ColumnDesign design = personnel_roster::SmallDesign();
  EXPECT_TRUE(personnel::IsColumnNameTaken(design, "姓名"));
  EXPECT_TRUE(personnel::IsColumnNameTaken(design, "岗位"));
  // The third argument is the index of the column being edited, so keeping its own name is no
  // clash.
  EXPECT_FALSE(personnel::IsColumnNameTaken(design, "岗位", 0)) << "its own row";
  EXPECT_TRUE(personnel::IsColumnNameTaken(design, "个人简历"));
  // The fourth argument does the same for a clause; -1 leaves out no column.
  EXPECT_FALSE(personnel::IsColumnNameTaken(design, "个人简历", -1, 0));
  // Whole names are compared, so the beginning of 岗位 is free.
  EXPECT_FALSE(personnel::IsColumnNameTaken(design, "岗"));
}

TEST(ColumnDesign, RosterRowsCarryTheLengthAsTypedAndHideTheMemos) {
  const ColumnDesign design{{{"备注", false, "12.7"}, {"入职", true, "8"}}, {"简历"}};
  // The table's field width drops the decimals, 12.7 becoming 12, while the roster row below keeps
  // the text as typed.
  EXPECT_EQ(personnel::StaffFieldsFor(design)[2].width, 12);
  // Each row holds name, width and a shown flag. The date's own length "8" is ignored for the
  // fixed 18, and 应收款 is hidden though it is no memo.
  const core::TextTable expected{{"档案编号", "10", "1"}, {"姓名", "20", "1"},  {"备注", "12.7", "1"},
                                 {"入职", "18", "1"},     {"部门", "18", "0"},  {"照片", "18", "0"},
                                 {"简历", "18", "0"},     {"应收款", "10", "0"}};
  EXPECT_EQ(personnel::RosterColumnsFor(design), expected);
}

TEST(ColumnDesign, DerivedRosterRowsShowTheFirstFourteenFieldsButMemos) {
  // An ini path that does not exist reads as missing keys, so this is the default design with its
  // 34 fields.
  std::vector<platform::FieldDef> fields = personnel::StaffFieldsFor(personnel::ReadColumnDesign("/nonexistent"));
  const core::TextTable rows = personnel::DefaultRosterColumns(fields);
  ASSERT_EQ(rows.size(), fields.size());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"档案编号", "10", "1"}));
  EXPECT_EQ(rows[7], (std::vector<std::string>{"出生年月", "18", "1"})) << "a date field";
  // Index 13 is the last one shown; the date at index 14 has the same width as the one at 7 but is
  // hidden by its position.
  EXPECT_EQ(rows[13], (std::vector<std::string>{"体重", "6", "1"})) << "the fourteenth field";
  EXPECT_EQ(rows[14], (std::vector<std::string>{"入本单位时间", "18", "0"}));
  EXPECT_EQ(rows[15], (std::vector<std::string>{"参加工作时间", "18", "0"}));
  EXPECT_EQ(rows[16], (std::vector<std::string>{"原工作单位", "30", "0"}));
  EXPECT_EQ(rows[27], (std::vector<std::string>{"部门", "18", "0"}));
  EXPECT_EQ(rows[33], (std::vector<std::string>{"应收款", "18", "0"}));

  // A memo among the first fourteen stays hidden.
  const core::TextTable small = personnel::DefaultRosterColumns({{"简历", FieldType::Memo, 0}});
  // Cell 2 is the shown flag: being a memo outweighs being the first field.
  EXPECT_EQ(small[0][2], "0");
}

}  // namespace
