/*
 * Checks how pay sets and saved months are stored, found, replaced and deleted in their two
 * tables, and what callers get when a table is missing, damaged or cannot be written. The tests
 * work in a scoped program folder, seed it through MakePlace or raw table calls, call the payroll
 * functions, and then compare the stored rows or the file bytes. Handles opened for seeding are
 * closed before the payroll functions, which take the place and not a handle, go to the same
 * files.
 */
#include "payroll/payroll_tables.h"

#include <gtest/gtest.h>

#include "payroll_core_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/failing_writes.h"
#include "support/test_support.h"

namespace {

using payrollcore::Rows;
using payrollcore::Set;

// A list has one item more than it has "!" marks, except that an empty text has none. So "基本!"
// gives two items, the second empty, and "!" gives two empty ones. ListCount has to agree with
// ListItems on these edges.
TEST(PayrollListsTest, ItemsOfAList) {
  struct Case {
    const char* list;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"", {}}, {"基本", {"基本"}}, {"基本!奖金", {"基本", "奖金"}}, {"基本!", {"基本", ""}}, {"!", {"", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(payroll::ListItems(c.list), c.items) << c.list;
    EXPECT_EQ(payroll::ListCount(c.list), static_cast<int>(c.items.size())) << c.list;
  }
}

TEST(PayrollSetsTest, MissingTablesReadAsEmpty) {
  testsupport::ScopedProgramFolder folder;
  const payroll::PayrollPlace place = payrollcore::MakePlace(folder);
  // Starts with a leftover entry, so the empty result proves that loading a missing table clears
  // the caller's list and still counts as success.
  std::vector<payroll::PayrollSet> sets{Set("x", "", "", "")};
  std::string error;
  EXPECT_TRUE(payroll::LoadPayrollSets(place, sets, &error)) << error;
  EXPECT_TRUE(sets.empty());
  // A missing month table is likewise a successful search with no result; callers must test the
  // optional and not just the return value.
  std::optional<payroll::PayrollMonth> month;
  EXPECT_TRUE(payroll::FindPayrollMonth(place, {"2024", "5", "x"}, month, &error)) << error;
  EXPECT_FALSE(month);
}

TEST(PayrollSetsTest, SaveRewritesTheFirstOfTheNameOrAppends) {
  testsupport::ScopedProgramFolder folder;
  const payroll::PayrollPlace place =
      payrollcore::MakePlace(folder, {Set("行政", "甲!乙", "基本", "个税"), Set("车间", "丙", "计件", "")});
  // Differs from the stored 行政 in staff, earnings and deductions, so the save must replace the
  // whole row: 乙 and 个税 have to disappear, not merge.
  payroll::PayrollSet office = Set("行政", "甲", "基本!奖金", "");
  office.fileNumbers = "001";
  office.account = "管理费用";
  office.detailAccount = "工资";
  EXPECT_TRUE(payroll::SavePayrollSet(place, office));
  EXPECT_TRUE(payroll::SavePayrollSet(place, Set("销售", "", "", "")));
  // The rewritten set keeps its first place and the new one goes last. Columns run name, staff,
  // earnings, deductions, file numbers, account, detail account.
  EXPECT_EQ(Rows(place.SetsPath()),
            (std::vector<std::string>{"行政|甲|基本!奖金||001|管理费用|工资", "车间|丙|计件||||", "销售||||||"}));
  std::vector<payroll::PayrollSet> sets;
  ASSERT_TRUE(payroll::LoadPayrollSets(place, sets));
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].earnings, "基本!奖金");
  EXPECT_EQ(sets[2].name, "销售");
}

// A set's name against 帐套, its accounts against the voucher lines its months
// post: one byte over is refused naming the box and the limit with the table
// unchanged; exactly the width is saved.
TEST(PayrollSetsTest, TextsTooLongForTheirFieldsAreRefusedBeforeTheTableIsTouched) {
  testsupport::ScopedProgramFolder folder;
  const payroll::PayrollPlace place = payrollcore::MakePlace(folder, {Set("行政", "甲", "基本", "")});
  // The limits count a Chinese character as two bytes, so a width of 40 is filled by 20 characters
  // and a width of 18 by 9.
  const auto chinese = [](int count) { return testsupport::Repeated("薪", count); };
  struct Case {
    const char* label;
    std::string payroll::PayrollSet::*field;
    int width;
  } cases[] = {{"帐套名称", &payroll::PayrollSet::name, 40},
               {"一级科目", &payroll::PayrollSet::account, 18},
               {"明细科目", &payroll::PayrollSet::detailAccount, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string before;
    ASSERT_TRUE(platform::ReadFileBytes(place.SetsPath(), before));
    // The label makes the name differ from case to case, so a save appends a new set, and keeps it
    // short enough that just the field under test can be too long.
    payroll::PayrollSet set = Set(std::string("销售") + c.label, "乙", "基本", "");
    // One byte over: for width 40 this is 20 characters plus "x", 41 bytes.
    set.*c.field = chinese(c.width / 2) + "x";
    std::string error;
    EXPECT_FALSE(payroll::SavePayrollSet(place, set, &error));
    EXPECT_EQ(error, std::string(c.label) + "太长：最多" + std::to_string(c.width) + "个字节（" +
                         std::to_string(c.width / 2) + "个汉字）");
    std::string after;
    ASSERT_TRUE(platform::ReadFileBytes(place.SetsPath(), after));
    // Comparing raw bytes also catches a write that would leave the rows looking the same.
    EXPECT_EQ(after, before);

    set.*c.field = chinese(c.width / 2);
    ASSERT_TRUE(payroll::SavePayrollSet(place, set, &error)) << error;
    std::optional<payroll::PayrollSet> found;
    ASSERT_TRUE(payroll::FindPayrollSet(place, set.name, found));
    ASSERT_TRUE(found);
    EXPECT_EQ((*found).*c.field, set.*c.field);
  }
  // The name check can be called without a table and words its refusal like the save does; 200
  // characters are 400 bytes.
  EXPECT_EQ(payroll::CheckPayrollSetName(chinese(200)), "帐套名称太长：最多40个字节（20个汉字）");
}

TEST(PayrollSetsTest, DeletingASetWithOrWithoutItsMonths) {
  for (const bool withMonths : {true, false}) {
    SCOPED_TRACE(withMonths);
    testsupport::ScopedProgramFolder folder;
    const payroll::PayrollPlace place =
        payrollcore::MakePlace(folder, {Set("行政", "甲", "基本", ""), Set("车间", "丙", "计件", "")});
    platform::TableCreate(place.MonthsPath(), payroll::PayrollMonthTableDef().fields, payrollcore::kTablePassword);
    platform::TableHandle h = platform::TableOpen(place.MonthsPath(), payrollcore::kTablePassword);
    // Two months belong to 行政 and one to 车间, so a delete that took too many or too few months
    // shows in the counts below.
    for (const payroll::PayrollMonth& m :
         {payroll::PayrollMonth{"行政", "2024", "4", "1!1&1!1", "甲&基本!", "1", "1", "0"},
          payroll::PayrollMonth{"车间", "2024", "4", "2!2&2!2", "丙&计件!", "1", "2", "0"},
          payroll::PayrollMonth{"行政", "2024", "5", "3!3&3!3", "甲&基本!", "1", "3", "0"}})
      ASSERT_TRUE(payroll::WritePayrollMonth(h, m));
    platform::TableClose(h);

    std::string error;
    ASSERT_TRUE(payroll::DeletePayrollSet(place, "行政", withMonths, &error)) << error;
    std::vector<payroll::PayrollSet> sets;
    ASSERT_TRUE(payroll::LoadPayrollSets(place, sets));
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].name, "车间");
    std::vector<payroll::PayrollMonth> kept;
    ASSERT_TRUE(payroll::LoadPayrollMonths(place, "行政", kept));
    // Deleting the set alone leaves its two months in the table, where they can still be loaded by
    // the set's name.
    EXPECT_EQ(kept.size(), withMonths ? 0u : 2u);
    // Reuses the filled vector: when the months were kept it holds two entries here, so a count of
    // 1 also shows that loading replaces the old contents.
    ASSERT_TRUE(payroll::LoadPayrollMonths(place, "车间", kept));
    EXPECT_EQ(kept.size(), 1u);
  }
}

TEST(PayrollSetsTest, FindTakesTheFirstSetOfTheName) {
  testsupport::ScopedProgramFolder folder;
  const payroll::PayrollPlace place = payrollcore::MakePlace(folder, {Set("车间", "丙", "", "")});
  // Two sets of one name, as an older copy of the table may hold (a save would rewrite the first).
  platform::TableHandle h = platform::TableOpen(place.SetsPath(), payrollcore::kTablePassword);
  for (const char* staff : {"甲", "乙"}) {
    // One value for each of the seven set columns; the ones not assigned below stay empty text.
    std::vector<platform::FieldValue> values(7, platform::Value(""));
    values[0] = platform::Value("行政");
    values[1] = platform::Value(staff);
    ASSERT_TRUE(platform::TableAppendRecord(h, values));
  }
  platform::TableClose(h);
  std::optional<payroll::PayrollSet> found;
  ASSERT_TRUE(payroll::FindPayrollSet(place, "行政", found));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->staff, "甲");
  // found still holds 行政 from the search before; a search without a match must empty it and yet
  // return true.
  ASSERT_TRUE(payroll::FindPayrollSet(place, "销售", found));
  EXPECT_FALSE(found);
}

TEST(PayrollSetsTest, AWriteTheDiskRefusesLeavesBothTablesAsTheyWere) {
  testsupport::ScopedProgramFolder folder;
  const payroll::PayrollPlace place = payrollcore::MakePlace(folder, {Set("行政", "甲", "基本", "")});
  platform::TableCreate(place.MonthsPath(), payroll::PayrollMonthTableDef().fields, payrollcore::kTablePassword);
  platform::TableHandle h = platform::TableOpen(place.MonthsPath(), payrollcore::kTablePassword);
  ASSERT_TRUE(payroll::WritePayrollMonth(h, {"行政", "2024", "5", "1!1&1!1", "甲&基本!", "1", "1", "0"}));
  platform::TableClose(h);
  // Taken before the failing writes, as the state both tables must still have afterwards.
  const std::vector<std::string> sets = Rows(place.SetsPath()), months = Rows(place.MonthsPath());

  std::string saveError, deleteError;
  // Both start as true, so the test cannot pass unless the calls really return false.
  bool saved = true, deleted = true;
  testsupport::WithFileWritesFailing([&] {
    saved = payroll::SavePayrollSet(place, Set("销售", "乙!丙!丁", "基本!奖金!补贴", "个税"), &saveError);
    // Deleting with the months involves both tables, so a failure must not leave the set gone and
    // its months behind, or the reverse.
    deleted = payroll::DeletePayrollSet(place, "行政", true, &deleteError);
  });
  EXPECT_FALSE(saved);
  EXPECT_FALSE(saveError.empty());
  EXPECT_FALSE(deleted);
  EXPECT_FALSE(deleteError.empty());
  // A failed call has to end its transaction; one left open would take in later table work.
  EXPECT_FALSE(platform::TableInTransaction());
  EXPECT_EQ(Rows(place.SetsPath()), sets);
  EXPECT_EQ(Rows(place.MonthsPath()), months);
}

TEST(PayrollMonthsTest, KeyIsComparedAsTypedText) {
  testsupport::ScopedProgramFolder folder;
  const payroll::PayrollPlace place = payrollcore::MakePlace(folder);
  ASSERT_TRUE(platform::CreateFolder(place.payrollFolder));
  platform::TableCreate(place.MonthsPath(), payroll::PayrollMonthTableDef().fields, payrollcore::kTablePassword);
  platform::TableHandle h = platform::TableOpen(place.MonthsPath(), payrollcore::kTablePassword);
  ASSERT_TRUE(payroll::WritePayrollMonth(h, {"行政", "2024", "5", "d", "h", "1", "1", "0"}));
  // The same key rewrites the sheet, 分割号 included; the key fields stay.
  ASSERT_TRUE(payroll::WritePayrollMonth(h, {"行政", "2024", "5", "d2", "h2", "2", "3", "4"}));
  platform::TableClose(h);
  EXPECT_EQ(Rows(place.MonthsPath()), std::vector<std::string>{"行政|2024|5|d2|h2|2|3|4"});

  struct Case {
    payroll::PayrollMonthKey key;
    bool found;
  };
  // Year, month and set must match character for character: "05" is not "5", "24" is not "2024",
  // and a space before or after counts. A miss is still a successful call.
  const Case cases[] = {
      {{"2024", "5", "行政"}, true},   {{"2024", "05", "行政"}, false}, {{" 2024", "5", "行政"}, false},
      {{"2024", "5", "行政 "}, false}, {{"24", "5", "行政"}, false},
  };
  for (const Case& c : cases) {
    std::optional<payroll::PayrollMonth> m;
    ASSERT_TRUE(payroll::FindPayrollMonth(place, c.key, m));
    EXPECT_EQ(m.has_value(), c.found) << c.key.year << "/" << c.key.month << "/" << c.key.set;
  }
}

TEST(PayrollMonthsTest, ADamagedTableIsReportedNotRead) {
  testsupport::ScopedProgramFolder folder;
  const payroll::PayrollPlace place = payrollcore::MakePlace(folder);
  // 数据 stored as a number: not a payroll month table.
  std::vector<platform::FieldDef> fields = payroll::PayrollMonthTableDef().fields;
  // The file is a proper table under the right password with one column of the wrong type, so the
  // refusal has to come from comparing its structure.
  fields[3].type = platform::FieldType::Double;
  ASSERT_TRUE(platform::CreateFolder(place.payrollFolder));
  platform::TableCreate(place.MonthsPath(), fields, payrollcore::kTablePassword);
  std::optional<payroll::PayrollMonth> m;
  std::string error;
  EXPECT_FALSE(payroll::FindPayrollMonth(place, {"2024", "5", "行政"}, m, &error));
  EXPECT_NE(error.find("数据结构错误"), std::string::npos) << error;
  // A file that is no table at all.
  ASSERT_TRUE(platform::WriteFileBytes(place.SetsPath(), "not a table"));
  // Unlike a missing table, which empties the list, an unreadable one must leave it alone, so the
  // caller does not take damage for having no sets.
  std::vector<payroll::PayrollSet> sets{Set("旧", "", "", "")};
  EXPECT_FALSE(payroll::LoadPayrollSets(place, sets, &error));
  EXPECT_FALSE(error.empty());
  ASSERT_EQ(sets.size(), 1u);  // what the caller held stays
  EXPECT_EQ(sets[0].name, "旧");
}

}  // namespace
