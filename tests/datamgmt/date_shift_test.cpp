// The demo unit's dates moved into the current period, across a year end.
#include "datamgmt/date_shift.h"

#include <gtest/gtest.h>

#include <array>

#include "core/unit_tables.h"
#include "datamgmt/unit_book_paths.h"
#include "datamgmt_demo_fixture.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "support/voucher_copies_check.h"

namespace {

using namespace datamgmt_test;
using Rows = std::vector<std::vector<std::string>>;

TEST(DemoDateShift, MovesEveryTableAcrossTheYearEnd) {
  testsupport::ScopedProgramFolder folder;
  const std::vector<std::string> dated{"年:n", "月:n", "日:n", "金额:n"};
  WriteTable(folder / "hsk/1001/bb.edb", dated, {{"2010", "5", "9", "100"}, {"2011", "1", "1", "7"}});
  WriteTable(folder / "hsk/1001/mxbb.edb", {"年:n", "月:n", "金额:n"}, {{"2010", "5", "3"}});  // no 日
  // A document's voucher line carries its number, which carries the document's day.
  WriteTable(folder / "hsk/1001/pz.edb", {"年:n", "月:n", "日:n", "号:n", "金额:n", "单据编号"},
             {{"2010", "3", "31", "1", "50", "SH100331t1"}, {"2010", "12", "5", "7", "60", "手工001"}});
  WriteTable(folder / "hsk/1001/zzk.edb", dated, {{"2010", "3", "31", "9"}});
  WriteTable(folder / "hsk/1001/管理费用fzpz.edb", dated, {{"2010", "1", "15", "30"}});
  WriteTable(folder / "gzk/gzjl.edb", {"年", "月"}, {{"2010", "5"}, {"2009", "4"}});

  const std::string failed =
      datamgmt::ShiftDemoDataDates(folder.path(), kPassword, platform::MakeDateTime(2027, 1, 1, 0, 5));
  EXPECT_EQ(failed, "");
  EXPECT_EQ(ReadRows(folder / "hsk/1001/bb.edb"), (Rows{{"2026", "12", "1", "100"}, {"2026", "12", "1", "7"}}));
  EXPECT_EQ(ReadRows(folder / "hsk/1001/mxbb.edb"), (Rows{{"2026", "12", "3"}}));
  // Every voucher line gets today; numbers and amounts stay.
  EXPECT_EQ(ReadRows(folder / "hsk/1001/pz.edb"),
            (Rows{{"2027", "1", "1", "1", "50", "SH270101t1"}, {"2027", "1", "1", "7", "60", "手工001"}}));
  EXPECT_EQ(ReadRows(folder / "hsk/1001/zzk.edb"), (Rows{{"2027", "1", "1", "9"}}));
  EXPECT_EQ(ReadRows(folder / "hsk/1001/管理费用fzpz.edb"), (Rows{{"2027", "1", "1", "30"}}));
  EXPECT_EQ(ReadRows(folder / "gzk/gzjl.edb"), (Rows{{"2027", "1"}, {"2009", "4"}}));
}

// The voucher lines of the demo unit in the stored layout: 年 月 日 号 and 摘要.
void WriteShiftedLines(const std::string& path, const std::vector<std::array<int, 4>>& lines) {
  ASSERT_TRUE(platform::CreateFolder(platform::FolderOfPath(path)));
  ASSERT_TRUE(platform::TableCreate(path, core::VoucherTableDef().fields, kPassword)) << platform::TableLastError();
  const platform::TableHandle h = platform::TableOpen(path, kPassword);
  for (const auto& [year, month, day, number] : lines)
    ASSERT_TRUE(platform::TableAppendRecord(
        h, {platform::Value(year), platform::Value(month), platform::Value(day), platform::Value(number),
            platform::Value(1), platform::NoValue(), platform::Value("第" + std::to_string(number) + "号")}));
  ASSERT_TRUE(platform::TableClose(h)) << platform::TableLastError();
}

// The voucher window's copies that were in step with the lines follow them in
// the same save: the vouchers moved out of their month leave it, those moved
// in arrive. Copies of another state are left to be made anew.
TEST(DemoDateShift, TheVoucherWindowsCopiesFollowTheMovedLines) {
  for (const bool inStep : {true, false}) {
    SCOPED_TRACE(inStep ? "copies in step" : "copies of an older state");
    testsupport::ScopedProgramFolder folder;
    const core::UnitBooks demo = datamgmt::UnitBookPaths(folder.path(), "1001");
    WriteShiftedLines(demo.VoucherLines(), {{2027, 1, 3, 1}, {2027, 2, 5, 2}, {2027, 2, 5, 3}});
    ASSERT_TRUE(testsupport::MakeVoucherCopies(demo, kPassword, 2027, 1));
    if (!inStep) {
      const platform::TableHandle h = platform::TableOpen(demo.VoucherLines(), kPassword);
      ASSERT_TRUE(platform::TableAppendRecord(h, {platform::Value(2027), platform::Value(2)}) &&
                  platform::TableClose(h));
    }

    EXPECT_EQ(datamgmt::ShiftDemoDataDates(folder.path(), kPassword, platform::MakeDateTime(2027, 1, 9)), "");
    EXPECT_EQ(ReadColumn(demo.VoucherLines(), "月"), (std::vector<std::string>(inStep ? 3 : 4, "1")));
    const testsupport::VoucherCopiesState copies = testsupport::ReadVoucherCopies(demo, kPassword, 2027, 1);
    if (inStep) {
      EXPECT_TRUE(testsupport::VoucherCopiesInStep(demo, kPassword, 2027, 1));
      EXPECT_EQ(ReadColumn(demo.VoucherMonthTable(), "号").size(), 3u);
    } else {
      EXPECT_FALSE(copies.monthInStep);
    }
  }
}

TEST(DemoDateShift, ATableThatCannotBeOpenedIsNamedAndTheOthersStillMove) {
  testsupport::ScopedProgramFolder folder;
  WriteTable(folder / "hsk/1001/pz.edb", {"年:n", "月:n", "日:n"}, {{"2010", "3", "31"}});
  ASSERT_TRUE(platform::TableCreate(folder / "hsk/1001/bb.edb", {{"年", platform::FieldType::Double}}, "other"));
  const std::string failed =
      datamgmt::ShiftDemoDataDates(folder.path(), kPassword, platform::MakeDateTime(2026, 12, 13));
  EXPECT_NE(failed.find("bb.edb"), std::string::npos);
  // The tables not there are passed over, not named.
  for (const char* missing : {"mxbb.edb", "zzk.edb", "fzpz.edb", "gzjl.edb"})
    EXPECT_EQ(failed.find(missing), std::string::npos) << missing;
  EXPECT_EQ(ReadRows(folder / "hsk/1001/pz.edb"), (Rows{{"2026", "12", "13"}}));
}

// The documents table is named by its year ("bjaj" 2010, "bjbg" 2027): the
// demo year's becomes this year's, also over one already there (the first run
// makes it). The numbers follow their documents' new day.
TEST(DemoDateShift, MovesTheDocumentsIntoThisYearsTable) {
  for (const bool thisYearHasOne : {false, true}) {
    SCOPED_TRACE(thisYearHasOne);
    testsupport::ScopedProgramFolder folder;
    const std::vector<std::string> fields{"日期:d", "单据号"};
    WriteTable(folder / "cwk/bjajcwltt.edb", fields, {{"2010-01-15 00:00:00", "SH100115t1"}});
    if (thisYearHasOne) WriteTable(folder / "cwk/bjbgcwltt.edb", fields, {{"2027-01-02 00:00:00", "FJ270102t1"}});

    EXPECT_EQ(datamgmt::ShiftDemoDataDates(folder.path(), kPassword, platform::MakeDateTime(2027, 1, 9, 10, 30)), "");
    EXPECT_EQ(ReadRows(folder / "cwk/bjbgcwltt.edb"), (Rows{{"2027-01-09 00:00:00", "SH270109t1"}}));
    EXPECT_FALSE(platform::FileExists(folder / "cwk/bjajcwltt.edb"));
  }
}

// What could not be shifted is named by its place in the data folder, never
// by where that folder lies on the machine.
TEST(DemoDateShift, NamesTablesByTheirPlaceInTheFolder) {
  testsupport::ScopedProgramFolder folder;
  ASSERT_TRUE(platform::CreateFolder(folder / "hsk/1001") && platform::CreateFolder(folder / "cwk"));
  ASSERT_TRUE(platform::TableCreate(folder / "hsk/1001/bb.edb", {{"年", platform::FieldType::Double}}, "other"));
  ASSERT_TRUE(platform::TableCreate(folder / "cwk/bjajcwltt.edb", {{"日期", platform::FieldType::DateTime}}, "other"));
  const std::string failed =
      datamgmt::ShiftDemoDataDates(folder.path(), kPassword, platform::MakeDateTime(2026, 12, 13));
  EXPECT_NE(failed.find("“hsk/1001/bb.edb”"), std::string::npos) << failed;
  EXPECT_NE(failed.find("“cwk/bjajcwltt.edb”"), std::string::npos) << failed;
  EXPECT_EQ(failed.find(folder.path()), std::string::npos) << failed;
}

}  // namespace
