/*
 * Runs a payroll session against a bare grid and a temporary program folder, with no window. Open
 * builds the session from the given sets and loads them, Show picks a set, month and year and lays
 * out the sheet, and Edit puts amounts into an employee's row and tells the session about it. The
 * tests then read the results from the grid, from the session or from the stored month records.
 * The helpers are called in that order, because Edit needs the rows that Show lays out.
 */
#include "payroll/payroll_session.h"

#include <gtest/gtest.h>

#include "payroll_core_fixture.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"

namespace {

using payrollcore::FillRow;
using payrollcore::GridText;
using payrollcore::Set;
using platform::GridGetCell;

class PayrollSessionTest : public ::testing::Test {
 protected:
  void Open(const std::vector<payroll::PayrollSet>& sets) {
    session_.emplace(payrollcore::ModuleState(folder_, sets), grid_);
    // A false result is the good outcome here, and an empty list of sets counts as good too.
    EXPECT_FALSE(session_->LoadPayrollSets());
  }
  // Chooses a set, month and year and shows the sheet.
  void Show(int row, int month, const std::string& year = "2024") {
    session_->SelectSetRow(row);
    session_->SelectMonth(month);
    session_->SetYearText(year);
    EXPECT_TRUE(session_->ShowSelectedPayMonth().empty());
  }
  // Amounts start at column 1 because column 0 holds the name, and row 2 is the first employee,
  // below two heading rows. The session is told once, after the whole row is written.
  void Edit(int row, const std::vector<std::string>& values) {
    for (std::size_t k = 0; k < values.size(); ++k)
      platform::GridSetCell(grid_, row, 1 + static_cast<int>(k), values[k]);
    session_->CellChanged(row);
  }

  // Declared before session_, so that the session working on this folder and grid is destroyed
  // first.
  testsupport::ScopedProgramFolder folder_;
  platform::grid::GridControl grid_;
  std::optional<payroll::PayrollSession> session_;
};

TEST_F(PayrollSessionTest, NoSetsGiveAnEmptyListAndNoSheet) {
  Open({});
  EXPECT_TRUE(session_->SetNames().empty());
  EXPECT_TRUE(session_->SetEarningCounts().empty());
  EXPECT_EQ(platform::GridRowCount(grid_), 2);
  session_->SelectSetRow(1);
  // Set rows count from 1 and 0 means that none is selected, so choosing row 1 of an empty list
  // leaves 0.
  EXPECT_EQ(session_->SelectedSetRow(), 0);
  const std::vector<payroll::PayrollMessage> m = session_->ShowSelectedPayMonth();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].text, "请在帐套表中选择一个帐套");
}

TEST_F(PayrollSessionTest, SetsAndTheirEarningCounts) {
  // Items are separated by an exclamation mark, so 基本!奖金 counts as 2 and an empty text as 0.
  Open({Set("行政", "甲", "基本!奖金", "个税"), Set("空", "", "", "")});
  // A second record of the same name (the set design only ever rewrites the first).
  platform::TableHandle h = platform::TableOpen(session_->State().place.SetsPath(), payrollcore::kTablePassword);
  ASSERT_TRUE(
      platform::TableAppendRecord(h, {platform::Value("行政"), platform::Value("乙"), platform::Value("基本")}));
  platform::TableClose(h);
  EXPECT_FALSE(session_->LoadPayrollSets());
  EXPECT_EQ(session_->SetNames(), (std::vector<std::string>{"行政", "空", "行政"}));
  EXPECT_EQ(session_->SetEarningCounts(), (std::vector<std::string>{"2", "0", "1"}));
  // The same name twice: the clicked row's count is the one used.
  session_->SelectSetRow(3);
  EXPECT_EQ(session_->SelectedEarningCount(), 1);
  // The third record moves up to row 2 and the selection follows it from 3 to 2, so the count in
  // use is still 1.
  session_->RemoveSetRow(2);
  EXPECT_EQ(session_->SetNames(), (std::vector<std::string>{"行政", "行政"}));
  EXPECT_EQ(session_->SelectedSetRow(), 2);
  EXPECT_EQ(session_->SelectedEarningCount(), 1);
}

TEST_F(PayrollSessionTest, BlankSheetThenSavedSheetThenAnotherMonth) {
  Open({Set("行政", "甲!乙", "基本", "个税")});
  Show(1, 3);
  EXPECT_EQ(session_->SheetTitle(), "2024年3月份工资表");
  // On a blank sheet the employees' cells are empty, while the 累计 row already shows 0.00.
  EXPECT_EQ(GridText(grid_), "姓名|应发项目|应扣项目|合计\n|基本|个税|\n甲|||\n乙|||\n累计|0.00|0.00|0.00");
  Edit(2, {"100.10", "0.30"});
  Edit(3, {"200", ""});
  EXPECT_EQ(GridGetCell(grid_, 2, 3), "99.80");
  const payroll::PaySheetTotals t = session_->Totals();
  EXPECT_EQ(t.employees, 2);
  // The empty deduction of 乙 counts as zero: 100.10 + 200 = 300.10, and less 0.30 that is 299.80.
  EXPECT_EQ(t.earnings, "300.10");
  EXPECT_EQ(t.deductions, "0.30");
  EXPECT_EQ(t.net, "299.80");
  EXPECT_EQ(session_->SaveQuestion(),
            "将要保存2024年3的工资，如果该月工资存在，将被覆盖,凭证会同步修改，继续操作请按确认。");
  ASSERT_TRUE(session_->Save(15).saved);

  // Another month of the year shows the blank sheet; the saved one comes back.
  session_->SelectMonth(4);
  // A month without a record is no error: no message comes back and the sheet is blank.
  EXPECT_TRUE(session_->LoadPaySheet("2024", "4", "行政").empty());
  EXPECT_EQ(GridGetCell(grid_, 2, 1), "");
  Show(1, 3);
  EXPECT_EQ(GridGetCell(grid_, 2, 1), "100.10");
  EXPECT_EQ(GridGetCell(grid_, 2, 3), "99.80");
  EXPECT_EQ(GridGetCell(grid_, 4, 3), "299.80");
  // Month 3 is never looked up as "03", nor the year as typed otherwise.
  EXPECT_TRUE(session_->LoadPaySheet("2024", "03", "行政").empty());
  EXPECT_EQ(GridGetCell(grid_, 2, 1), "");
  EXPECT_TRUE(session_->LoadPaySheet("24", "3", "行政").empty());
  EXPECT_EQ(GridGetCell(grid_, 2, 1), "");
}

TEST_F(PayrollSessionTest, ImportingAnotherMonthSavesUnderTheShownOne) {
  Open({Set("行政", "甲", "基本", "")});
  Show(1, 5);
  Edit(2, {"800"});
  ASSERT_TRUE(session_->Save(1).saved);
  Show(1, 6);
  // The import loads May over June's sheet; the save stores it as June.
  EXPECT_TRUE(session_->LoadPaySheet("2024", "5", session_->SelectedSetName()).empty());
  ASSERT_TRUE(session_->Save(1).saved);
  std::optional<payroll::PayrollMonth> may, june;
  // The lookup's success and the presence of a record are separate answers, so the optionals are
  // checked too before they are read.
  ASSERT_TRUE(payroll::FindPayrollMonth(session_->State().place, {"2024", "5", "行政"}, may));
  ASSERT_TRUE(payroll::FindPayrollMonth(session_->State().place, {"2024", "6", "行政"}, june));
  ASSERT_TRUE(may && june);
  EXPECT_EQ(june->data, may->data);
}

TEST_F(PayrollSessionTest, DeletingAnEmployeeRow) {
  Open({Set("行政", "甲!乙!丙", "基本", "")});
  Show(1, 5);
  Edit(2, {"100"});
  Edit(3, {"200"});
  Edit(4, {"300"});
  // Header and 累计 rows hold no employee.
  for (const int row : {-1, 0, 1, 5}) {
    platform::GridSetCurrentCell(grid_, row, 1);
    EXPECT_FALSE(session_->EmployeeToDelete()) << row;
  }
  platform::GridSetCurrentCell(grid_, 3, 1);
  ASSERT_EQ(session_->EmployeeToDelete(), "乙");
  EXPECT_EQ(payroll::PayrollSession::DeleteQuestion("乙"), "将要删除乙本月帐户，继续操作吗？");
  // Works on the grid's current cell, which was put on row 3 above. Six rows become five and 100 +
  // 300 leaves 400.00; with no deductions in the set, column 2 is already 合计.
  session_->DeleteCurrentEmployee();
  EXPECT_EQ(platform::GridRowCount(grid_), 5);
  EXPECT_EQ(GridGetCell(grid_, 3, 0), "丙");
  EXPECT_EQ(GridGetCell(grid_, 4, 1), "400.00");
  EXPECT_EQ(GridGetCell(grid_, 4, 2), "400.00");
}

TEST_F(PayrollSessionTest, AddedEmployeesAreSummedAndSaved) {
  Open({Set("行政", "", "基本", "个税")});
  Show(1, 5);
  for (const char* name : {"甲", "乙"}) session_->InsertEmployee(name);
  ASSERT_EQ(platform::GridRowCount(grid_), 5);
  EXPECT_TRUE(platform::GridCellReadOnly(grid_, 3, 3));
  Edit(2, {"100", "5"});
  Edit(3, {"200", ""});
  EXPECT_EQ(GridGetCell(grid_, 4, 0), "累计");
  // The two rows come to 100 - 5 = 95 and 200, together 295.00.
  EXPECT_EQ(GridGetCell(grid_, 4, 3), "295.00");
  const payroll::PayrollSaveResult r = session_->Save(1);
  ASSERT_TRUE(r.saved);
  // Names come first, then the items after the ampersand; the inserted names are stored in the
  // order they were added.
  EXPECT_EQ(r.month.header, "甲!乙&基本!个税");
}

TEST_F(PayrollSessionTest, ClearingEmptiesTheValuesAndKeepsTheNames) {
  Open({Set("行政", "甲!乙!丙", "基本", "个税")});
  Show(1, 5);
  Edit(2, {"100", "1"});
  Edit(4, {"300", "3"});
  session_->ClearPayrollCells();
  // After clearing, the 累计 row is empty as well, unlike the 0.00 of a freshly shown sheet.
  EXPECT_EQ(GridText(grid_), "姓名|应发项目|应扣项目|合计\n|基本|个税|\n甲|||\n乙|||\n丙|||\n累计|||");
}

TEST_F(PayrollSessionTest, PrintHeadings) {
  Open({Set("行政", "甲", "基本", "")});
  Show(1, 7, "2025");
  const payroll::PaySheetHeadings h = session_->PrintHeadings();
  EXPECT_EQ(h.title, "演示单位工资表");
  EXPECT_EQ(h.left, "时间：2025年7月");
  EXPECT_EQ(h.right, "帐套：行政");
}

}  // namespace
