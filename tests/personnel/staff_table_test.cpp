// Saving a column design rebuilds the staff table: every record carried over
// by field name, or nothing changed at all.
#include "personnel/staff_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "personnel_roster_fixture.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "support/failing_writes.h"

namespace {

using personnel::ColumnDesign;
using personnel_roster::PersonnelFolder;
using personnel_roster::StaffRow;

// The records run from full to sparse: 001 fills every field the tests look at, while 003 has only
// its number and name. The tests read them back by position, so staff[0] must stay 001.
const std::vector<StaffRow> kStaff{
    {{"档案编号", "001"},
     {"姓名", "张三"},
     {"岗位", "会计"},
     {"手机号码", "13800000001"},
     {"出生年月", "1980-05-06"},
     {"部门", "本部\\财务部"},
     {"个人简历", "1998年参加工作"},
     {"应收款", "12.5"}},
    {{"档案编号", "002"}, {"姓名", "李四"}, {"岗位", "出纳"}, {"部门", "本部\\销售部"}},
    {{"档案编号", "003"}, {"姓名", "王五"}},
};

// The "(none)" default tells a missing key from one stored empty, so a test can show that a key
// was never written.
std::string Ini(const PersonnelFolder& f, const char* key) {
  return platform::IniRead(f.Files().Settings(), "创建字段表", key, "(none)");
}

// The new design moves 岗位 and 出生年月, drops 手机号码 in favour of 手机, and adds 籍贯 and the clause 家庭成员. A
// position-based copy would put values under the wrong names here.
TEST(StaffTableRebuild, RecordsFollowTheirColumnsByNameAcrossAReorder) {
  PersonnelFolder folder;
  folder.MakeStaffTable(personnel_roster::SmallDesign(), kStaff);

  // Columns moved, one renamed, one added, a clause added, one text widened.
  const ColumnDesign design{
      {{"出生年月", true, "14"}, {"手机", false, "15"}, {"籍贯", false, "10"}, {"岗位", false, "20"}},
      {"家庭成员", "个人简历"}};
  // The odd starting row shows in the last check that a save replaces the caller's rows rather
  // than adding to them.
  core::TextTable columns{{"old"}};
  std::string why;
  ASSERT_TRUE(personnel::SaveColumnDesign(folder.Files(), design, &columns, &why)) << why;

  // The designed columns sit after 档案编号 and 姓名 and before 部门 and 照片; the clauses follow, and 应收款
  // stays last.
  EXPECT_EQ(folder.StaffFieldNames(), (std::vector<std::string>{"档案编号", "姓名", "出生年月", "手机", "籍贯", "岗位",
                                                                "部门", "照片", "家庭成员", "个人简历", "应收款"}));
  const std::vector<StaffRow> staff = folder.ReadStaff();
  ASSERT_EQ(staff.size(), 3u);
  EXPECT_EQ(staff[0].at("档案编号"), "001");
  EXPECT_EQ(staff[0].at("岗位"), "会计");
  EXPECT_EQ(staff[0].at("出生年月"), "1980-05-06");
  // The old value 13800000001 sat under 手机号码, and no old field is called 手机, so nothing is carried
  // into it.
  EXPECT_EQ(staff[0].at("手机"), "") << "a renamed column starts empty";
  EXPECT_EQ(staff[0].at("部门"), "本部\\财务部");
  EXPECT_EQ(staff[0].at("个人简历"), "1998年参加工作");
  EXPECT_EQ(staff[0].at("应收款"), "12.5");
  EXPECT_EQ(staff[1].at("姓名"), "李四");
  EXPECT_EQ(staff[2].at("姓名"), "王五");

  // The settings describe the new table, and the caller's rows follow them.
  EXPECT_EQ(Ini(folder, "表格字段"), "出生年月!8!14&手机!10!15&籍贯!10!10&岗位!10!20");
  EXPECT_EQ(Ini(folder, "条款字段"), "家庭成员&个人简历");
  // This list covers the whole table, not just the design. Text columns show their designed width
  // (手机 has 15), but the date shows 18 and not its 14. The last number is 1 for 档案编号, 姓名 and the
  // designed columns, and 0 for the rest.
  EXPECT_EQ(Ini(folder, "字段名"),
            "档案编号!10!1&姓名!20!1&出生年月!18!1&手机!15!1&籍贯!10!1&岗位!20!1&部门!18!0&照片!18!0&家庭成员!18!0&"
            "个人简历!18!0&应收款!10!0");
  EXPECT_EQ(columns, personnel::RosterColumnsFor(design));
}

// A save that cannot carry every record, or cannot write, changes nothing:
// the old table with its records and the old settings stay.
void ExpectUnchanged(const PersonnelFolder& folder, const std::vector<std::string>& fields, const char* name) {
  // Comparing the whole list also catches a changed order. The "(none)" checks below hold only for
  // a folder where no design was saved before, so callers start from a fresh one.
  EXPECT_EQ(folder.StaffFieldNames(), fields) << name;
  const std::vector<StaffRow> staff = folder.ReadStaff();
  ASSERT_EQ(staff.size(), kStaff.size()) << name;
  EXPECT_EQ(staff[0].at("手机号码"), "13800000001") << name;
  EXPECT_EQ(Ini(folder, "表格字段"), "(none)") << name;
  EXPECT_EQ(Ini(folder, "字段名"), "(none)") << name;
}

// Each case swaps one column of the small design and keeps its name, so the old value must pass
// into the new type or width. The number 13800000001 has 11 characters: width 11 holds it and
// width 5 would cut it, while 会计 cannot become a date.
TEST(StaffTableRebuild, ChangedTypesAndWidthsCarryWhatFitsAndRefuseTheRest) {
  const struct {
    const char* name;
    personnel::DesignedColumn changed;  // replaces the column of the same position
    std::size_t position;
    bool saves;
    // Left empty for refused saves, where it is not read.
    const char* carried;  // the first record's value afterwards
  } cases[] = {
      {"a date column turned text keeps the date", {"出生年月", false, "10"}, 2, true, "1980-05-06"},
      {"a narrower text that still holds it", {"手机号码", false, "11"}, 1, true, "13800000001"},
      {"a narrower text that cuts it", {"手机号码", false, "5"}, 1, false, ""},
      {"a text that is no date", {"岗位", true, ""}, 0, false, ""},
  };
  for (const auto& c : cases) {
    // A folder per case keeps a successful save from changing the table the next case starts from.
    PersonnelFolder folder;
    folder.MakeStaffTable(personnel_roster::SmallDesign(), kStaff);
    const std::vector<std::string> before = folder.StaffFieldNames();
    ColumnDesign design = personnel_roster::SmallDesign();
    design.columns[c.position] = c.changed;
    core::TextTable columns;
    std::string why;
    EXPECT_EQ(personnel::SaveColumnDesign(folder.Files(), design, &columns, &why), c.saves) << c.name << ": " << why;
    if (c.saves) {
      EXPECT_EQ(folder.ReadStaff()[0].at(c.changed.name), c.carried) << c.name;
    } else {
      // In both refused cases record 001 holds a value that does not fit, so the message has to
      // point to it.
      EXPECT_NE(why.find("001"), std::string::npos) << c.name << " names the record: " << why;
      EXPECT_TRUE(columns.empty()) << c.name;
      ExpectUnchanged(folder, before, c.name);
    }
  }
}

TEST(StaffTableRebuild, AnInvalidDesignWritesNothing) {
  PersonnelFolder folder;
  folder.MakeStaffTable(personnel_roster::SmallDesign(), kStaff);
  const std::vector<std::string> before = folder.StaffFieldNames();
  ColumnDesign design = personnel_roster::SmallDesign();
  // 岗位 is already a column of the small design, so the clause would give the table two fields of
  // one name.
  design.clauses.push_back("岗位");
  core::TextTable columns;
  std::string why;
  EXPECT_FALSE(personnel::SaveColumnDesign(folder.Files(), design, &columns, &why));
  EXPECT_NE(why.find("栏目名称重复，请修改"), std::string::npos) << why;
  // Neither the rebuild table nor the settings file may exist, which shows that the design is
  // checked before any file is created.
  EXPECT_FALSE(std::filesystem::exists(folder.Files().RebuildTable()));
  EXPECT_FALSE(std::filesystem::exists(folder.Files().Settings()));
  ExpectUnchanged(folder, before, "duplicate clause");
}

// The limits let the save get different distances before a write fails. Either outcome is
// accepted, as long as the reported result matches what the folder holds.
TEST(StaffTableRebuild, AFailingDiskNeverReportsSuccessNorLosesRecords) {
  for (const std::uint64_t limit : {64ull, 4096ull, 20000ull}) {
    PersonnelFolder folder;
    folder.MakeStaffTable(personnel_roster::SmallDesign(), kStaff);
    const std::vector<std::string> before = folder.StaffFieldNames();
    ColumnDesign design = personnel_roster::SmallDesign();
    design.columns.push_back({"籍贯", false, "10"});
    core::TextTable columns;
    std::string why;
    // Starts as true so that a call that never assigns it lands in the success branch, where the
    // missing 籍贯 column fails the test.
    bool saved = true;
    testsupport::WithFileWritesFailing(
        [&] { saved = personnel::SaveColumnDesign(folder.Files(), design, &columns, &why); }, limit);
    // Tables are closed before the checks so that these open them again instead of using what the
    // failed save left open.
    platform::TableCloseAll();
    const std::string name = "writes failing past " + std::to_string(limit) + " bytes";
    if (saved) {
      // A large enough limit lets the save through: then all of it.
      EXPECT_EQ(folder.StaffFieldNames().size(), before.size() + 1) << name;
      EXPECT_EQ(folder.ReadStaff().size(), kStaff.size()) << name;
      continue;
    }
    EXPECT_FALSE(why.empty()) << name;
    ExpectUnchanged(folder, before, name.c_str());
  }
}

TEST(RosterColumns, AnEmptyListIsDerivedFromTheStaffTableAndKept) {
  PersonnelFolder folder;
  folder.MakeStaffTable(personnel_roster::SmallDesign(), {});
  // The key is written with an empty value, so this covers a list that is present but blank, not
  // one that is missing.
  platform::IniWrite(folder.Files().Settings(), "创建字段表", "字段名", "");
  core::TextTable rows;
  std::string why;
  ASSERT_TRUE(personnel::LoadRosterColumns(folder.Files(), &rows, &why)) << why;
  // Rows 0 and 1 are 档案编号 and 姓名, rows 2 to 4 the three designed columns, which puts 出生年月 at 4 and
  // 部门 at 5.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"档案编号", "10", "1", ""}));
  EXPECT_EQ(rows[4], (std::vector<std::string>{"出生年月", "18", "1", ""}));
  EXPECT_EQ(rows[5], (std::vector<std::string>{"部门", "18", "0", ""}));
  // Loading also writes: the derived list is stored in the settings, with three parts per entry
  // although the rows have four cells.
  EXPECT_TRUE(Ini(folder, "字段名").starts_with("档案编号!10!1&姓名!20!1&岗位!10!1&")) << Ini(folder, "字段名");

  // Flags saved after such a load keep their fourth cell and read back alike.
  rows[2][2] = "0";
  ASSERT_TRUE(personnel::SaveRosterColumns(folder.Files(), rows, &why)) << why;
  // Saving writes the empty fourth cell as a blank, so 岗位!10!1 becomes 岗位!10!0! followed by a
  // space. The load below must accept this longer form too.
  EXPECT_TRUE(Ini(folder, "字段名").starts_with("档案编号!10!1! &姓名!20!1! &岗位!10!0! &")) << Ini(folder, "字段名");
  core::TextTable again;
  ASSERT_TRUE(personnel::LoadRosterColumns(folder.Files(), &again, &why));
  EXPECT_EQ(again[2][2], "0");
  EXPECT_EQ(again.size(), rows.size());
}

TEST(RosterColumns, WithoutAStaffTableTheLoadSaysSoAndKeepsTheRows) {
  PersonnelFolder folder;
  // The row already present shows that a failed load leaves the caller's table alone.
  core::TextTable rows{{"kept"}};
  std::string why;
  EXPECT_FALSE(personnel::LoadRosterColumns(folder.Files(), &rows, &why));
  // Named by its place in the data folder, never where that folder lies.
  EXPECT_EQ(why, "职工表“rsk/hmc.edb”不存在");
  EXPECT_EQ(rows, (core::TextTable{{"kept"}}));
}

}  // namespace
