/*
 * Saves pay sheets through SavePayrollMonth and compares the month table and the voucher table
 * with what the sheet held. A test opens a place with its sets, shows a sheet, fills its rows and
 * saves; the checks then read both tables back from disk. A save writes the month's record and a
 * two-line voucher together, so the refusal and failure tests check that neither table has
 * changed. Other tests cover the voucher's number, day and accounts, and sheets whose set was
 * changed after the first save.
 */
#include "payroll/payroll_save.h"

#include <gtest/gtest.h>

#include "payroll/pay_sheet.h"
#include "payroll/payroll_voucher.h"
#include "payroll_core_fixture.h"
#include "platform/grid/grid_operations.h"
#include "platform/table/table.h"
#include "support/failing_writes.h"
#include "support/posting_chart.h"
#include "support/voucher_copies_check.h"
#include "vouchers/voucher_tables.h"

namespace {

using payroll::PayrollSaveRequest;
using payroll::PayrollSaveResult;
using payrollcore::FillRow;
using payrollcore::Line;
using payrollcore::Rows;
using payrollcore::Set;
using payrollcore::StoredLines;

// Open comes first, since Show reads `sets_` and `place_`; Show comes before Save, since it lays
// out the grid and sets the earning count that Save passes on.
class PayrollSave : public ::testing::Test {
 protected:
  // Keeps the sets in memory as well, because Show lays out a blank sheet from them and does not
  // read them back from disk.
  void Open(const std::vector<payroll::PayrollSet>& sets, const vouchers::VoucherLines& stored = {},
            int voucherSetWidth = 0) {
    place_ = payrollcore::MakePlace(folder_, sets, stored, voucherSetWidth);
    sets_ = sets;
  }
  // Lays out the stored or blank sheet of set `row`, as the window does.
  void Show(int row, const std::string& year, int month) {
    // Rows count from 1, so row 0 or one past the last set must not get here; the refusal test
    // passes such rows to Save alone.
    const payroll::PayrollSet& set = sets_[static_cast<std::size_t>(row - 1)];
    std::optional<payroll::PayrollMonth> stored;
    // The lookup succeeds even when the month has no record; `stored` then stays empty and the
    // blank sheet is shown.
    ASSERT_TRUE(payroll::FindPayrollMonth(place_, {year, std::to_string(month), set.name}, stored));
    // A stored month brings its own layout, because its set may have gained or lost items since it
    // was saved.
    const payroll::PaySheetLayout layout = stored ? payroll::LayoutOfMonth(*stored) : payroll::LayoutOfSet(set);
    payroll::LayPaySheet(grid_, layout, stored ? &stored->data : nullptr);
    // Must belong to the sheet now in the grid: with a wrong count, deductions would be summed as
    // earnings or the other way round.
    earningCount_ = layout.EarningCount();
    payroll::ProtectPaySheet(grid_);
  }
  // `today` is the day of the month the voucher is to bear; the default 20 exists in every month,
  // so it is posted unchanged.
  PayrollSaveResult Save(int row, const std::string& year, int month, int today = 20) {
    return payroll::SavePayrollMonth(
        place_, PayrollSaveRequest{year, month, row, &grid_, earningCount_, payrollcore::kOperator, today});
  }
  // Filters by set name alone, not by period, so the count is that of one voucher only where the
  // set has lines in a single month.
  vouchers::VoucherLines PayrollLines(const std::string& set) {
    vouchers::VoucherLines out;
    for (const auto& l : StoredLines(place_))
      if (l.payrollSet == set) out.push_back(l);
    return out;
  }

  testsupport::ScopedProgramFolder folder_;
  payroll::PayrollPlace place_;
  std::vector<payroll::PayrollSet> sets_;
  platform::grid::GridControl grid_;
  int earningCount_ = 0;
};

TEST_F(PayrollSave, ANewMonthAppendsItsRecordAndPostsTheNet) {
  payroll::PayrollSet office = Set("行政", "甲!乙", "基本!奖金", "个税");
  office.account = "销售费用";
  // With an account named, the empty detail stays empty and is not filled with the default one.
  office.detailAccount = "";
  Open({office});
  Show(1, "2024", 5);
  // Nets 3000 + 500 - 100.5 = 3399.50; with the 2000.00 of the next row the sheet, and so the
  // voucher, comes to 5399.50.
  FillRow(grid_, 2, {"3000", "500", "100.5"}, 2);
  FillRow(grid_, 3, {"2000", "", ""}, 2);

  const PayrollSaveResult r = Save(1, "2024", 5);
  ASSERT_TRUE(r.saved) << r.messages.front();
  EXPECT_EQ(r.messages, std::vector<std::string>{"保持成功"});
  // In the data, "&" parts rows and "!" parts cells, and the last row holds the column totals.
  // Typed cells keep their text ("100.5"), while computed ones have two decimals. After the names
  // come the earning count 2 and the sums 3000 + 500 + 2000 = 5500 and 100.5.
  EXPECT_EQ(Rows(place_.MonthsPath()),
            std::vector<std::string>{"行政|2024|5|3000!500!100.5!3399.50&2000!!!2000.00&5000.00!500.00!100.50!5399.50|"
                                     "甲!乙&基本!奖金!个税|2|5500|100.5"});

  const vouchers::VoucherLines lines = StoredLines(place_);
  ASSERT_EQ(lines.size(), 2u);
  for (const vouchers::VoucherLine& l : lines) {
    EXPECT_EQ(l.year, 2024);
    EXPECT_EQ(l.month, 5);
    EXPECT_EQ(l.day, 20);
    EXPECT_EQ(l.number, 1);
    EXPECT_EQ(l.kind, "假");
    EXPECT_EQ(l.narration, "发放本月工资(行政)");
    EXPECT_EQ(l.direction, "真");
    // Both lines carry the voucher's total in both fields, whichever side the line itself is on.
    EXPECT_EQ(l.spare1, core::Money::Parse("5399.50"));
    EXPECT_EQ(l.spare2, core::Money::Parse("5399.50"));
    EXPECT_EQ(l.maker, payrollcore::kOperator);
    EXPECT_EQ(l.payrollSet, "行政");
    EXPECT_TRUE(l.generated);
  }
  EXPECT_EQ(lines[0].lineNo, 1);
  EXPECT_EQ(lines[0].account, "销售费用");
  EXPECT_EQ(lines[0].bookedAccount, "销售费用");
  EXPECT_EQ(lines[0].detailAccount, "");  // the set's own, empty
  EXPECT_EQ(lines[0].debit, core::Money::Parse("5399.50"));
  EXPECT_EQ(lines[0].credit, core::Money{});
  EXPECT_EQ(lines[1].lineNo, 2);
  EXPECT_EQ(lines[1].account, "库存现金");  // the unit's cash account
  EXPECT_EQ(lines[1].bookedAccount, "库存现金");
  EXPECT_EQ(lines[1].detailAccount, "");
  EXPECT_EQ(lines[1].credit, core::Money::Parse("5399.50"));
}

TEST_F(PayrollSave, SavingAgainRewritesTheMonthAndReplacesItsVoucher) {
  // May 2024 already holds numbers 1, 2 and 4, so the next are 5 and 6. The 9 of April and the 7
  // of 2023 must not count, and the gap at 3 is not filled.
  Open({Set("行政", "甲", "基本", ""), Set("车间", "丙", "计件", "")},
       {Line(2024, 5, 1), Line(2024, 5, 2), Line(2024, 4, 9), Line(2023, 5, 7), Line(2024, 5, 4, "旧帐套")});
  Show(2, "2024", 5);
  FillRow(grid_, 2, {"800"}, 1);
  ASSERT_TRUE(Save(2, "2024", 5).saved);  // 车间 first: number 5
  Show(1, "2024", 5);
  FillRow(grid_, 2, {"1000"}, 1);
  ASSERT_TRUE(Save(1, "2024", 5).saved);  // 行政: number 6
  ASSERT_EQ(PayrollLines("行政").size(), 2u);
  EXPECT_EQ(PayrollLines("行政")[0].number, 6);

  // The stored sheet comes back; changed and saved again, it replaces the
  // record and the voucher, which keeps its number.
  Show(1, "2024", 5);
  EXPECT_EQ(platform::GridGetCell(grid_, 2, 1), "1000");
  // Show has laid out the stored month again, so only the amount changes before the second save.
  FillRow(grid_, 2, {"1200"}, 1);
  const PayrollSaveResult again = Save(1, "2024", 5);
  ASSERT_TRUE(again.saved);
  EXPECT_EQ(again.voucherNumber, 6);
  const vouchers::VoucherLines office = PayrollLines("行政");
  ASSERT_EQ(office.size(), 2u);
  EXPECT_EQ(office[0].debit, core::Money::Yuan(1200));
  EXPECT_EQ(office[1].credit, core::Money::Yuan(1200));
  // Every other line is untouched: other sets, other months and years, ordinary vouchers.
  EXPECT_EQ(PayrollLines("车间").size(), 2u);
  EXPECT_EQ(PayrollLines("旧帐套").size(), 1u);
  // The five lines given at the start and two for each of the two sets; a voucher added instead of
  // replaced would make eleven.
  EXPECT_EQ(StoredLines(place_).size(), 9u);
  const std::vector<std::string> months = Rows(place_.MonthsPath());
  ASSERT_EQ(months.size(), 2u);
  // Still second, as the record is rewritten in its place. The set has no deductions, so the item
  // names end in "!" and the last sum is "0".
  EXPECT_EQ(months[1], "行政|2024|5|1200!1200.00&1200.00!1200.00|甲&基本!|1|1200|0");
}

// The voucher's number (a first save: the month's largest plus 1; a save
// again: the number the set's voucher had) and its day.
TEST_F(PayrollSave, NumberingAndDayOfTheVoucher) {
  struct Case {
    const char* what;
    vouchers::VoucherLines stored;
    const char* year;
    int month, today;
    int number, day;
  };
  // The largest number is sought within one year and month: 3 and 8 in February 2024 give 9,
  // despite the 12 of 2023. A number shared with another voucher is dropped for a new one, so 4, 4
  // and 2 give 5. A stored 0 counts as no number, so 0 and 2 give 3. Day 31 becomes 29 in February
  // 2024 and 30 in April.
  const Case cases[] = {
      {"an empty month gets number 1", {Line(2024, 4, 3)}, "2024", 5, 20, 1, 20},
      {"largest of the year and month plus 1",
       {Line(2024, 2, 3), Line(2024, 2, 8), Line(2023, 2, 12)},
       "2024",
       2,
       10,
       9,
       10},
      {"day held to the month's last", {}, "2023", 2, 30, 1, 28},
      {"leap February", {}, "2024", 2, 31, 1, 29},
      {"thirty days", {}, "2024", 4, 31, 1, 30},
      // Saved again, the set's voucher keeps the number its earlier one had:
      // summaries, printouts and the month's count go by the number.
      {"kept below later vouchers",
       {Line(2024, 5, 1), Line(2024, 5, 4, "行政"), Line(2024, 5, 9)},
       "2024",
       5,
       20,
       4,
       20},
      {"kept when it is the month's last", {Line(2024, 5, 1), Line(2024, 5, 2, "行政")}, "2024", 5, 20, 2, 20},
      {"given up when another voucher holds it too",
       {Line(2024, 5, 4, "行政"), Line(2024, 5, 4), Line(2024, 5, 2)},
       "2024",
       5,
       20,
       5,
       20},
      {"the lowest of a pair split over two numbers",
       {Line(2024, 5, 3, "行政"), Line(2024, 5, 6, "行政")},
       "2024",
       5,
       20,
       3,
       20},
      {"never number 0", {Line(2024, 5, 0, "行政"), Line(2024, 5, 2)}, "2024", 5, 20, 3, 20},
      {"another set's or month's voucher is none of the set's",
       {Line(2024, 5, 3, "车间"), Line(2024, 4, 1, "行政"), Line(2023, 5, 1, "行政")},
       "2024",
       5,
       20,
       4,
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own folder, so vouchers posted by one case cannot shift the numbers of the
    // next.
    testsupport::ScopedProgramFolder folder;
    const payroll::PayrollPlace place = payrollcore::MakePlace(folder, {Set("行政", "甲", "基本", "")}, c.stored);
    platform::grid::GridControl grid;
    payroll::LayPaySheet(grid, payroll::LayoutOfSet(Set("行政", "甲", "基本", "")), nullptr);
    payroll::ProtectPaySheet(grid);
    FillRow(grid, 2, {"10"}, 1);
    const PayrollSaveResult r =
        payroll::SavePayrollMonth(place, PayrollSaveRequest{c.year, c.month, 1, &grid, 1, "x", c.today});
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(r.voucherNumber, c.number);
    const vouchers::VoucherLines lines = StoredLines(place);
    // The posted lines stand last in the table even when they replace earlier ones, so the last
    // line belongs to the new voucher.
    EXPECT_EQ(lines.back().number, c.number);
    EXPECT_EQ(lines.back().day, c.day);
    std::vector<int> numbers;  // of the set's lines of the month: one pair
    for (const vouchers::VoucherLine& l : lines)
      if (l.payrollSet == "行政" && l.year == std::stoi(c.year) && l.month == c.month) numbers.push_back(l.number);
    // Exactly two entries show that the set's earlier lines of the month are gone, whether one was
    // stored or a pair under two numbers.
    EXPECT_EQ(numbers, (std::vector<int>{c.number, c.number}));
  }
}

// Calls PayrollVoucherLines directly, so the choice of accounts is tested without tables or a
// chart.
TEST_F(PayrollSave, AccountsOfTheSet) {
  struct Case {
    const char* account;
    const char* detail;
    const char* postedAccount;
    const char* postedDetail;
  };
  // The account decides for both fields: when it is empty, the detail "奖金" is dropped for the
  // default pair, and when it is named, the set's detail is taken as it is, even if empty.
  const Case cases[] = {
      {"", "", "管理费用", "工资"},
      {"", "奖金", "管理费用", "工资"},  // the defaults go together
      {"生产成本", "", "生产成本", ""},
      {"生产成本", "人工", "生产成本", "人工"},
  };
  for (const Case& c : cases) {
    payroll::PayrollPosting p{2024, 5, 1, "行政", c.account, c.detail, core::Money::Yuan(5), "x", "库存现金"};
    const vouchers::VoucherLines lines = payroll::PayrollVoucherLines(p, 3);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].account, c.postedAccount);
    EXPECT_EQ(lines[0].bookedAccount, c.postedAccount);
    EXPECT_EQ(lines[0].detailAccount, c.postedDetail);
    EXPECT_EQ(lines[1].account, "库存现金");
    EXPECT_EQ(lines[0].debit, lines[1].credit);
  }
}

// The voucher's accounts come from the unit's chart: cash as the chart names
// it, and an account the chart lacks refuses the save before anything is written.
TEST_F(PayrollSave, AccountsOfTheUnitsChart) {
  using Accounts = std::vector<accounts::DefaultAccount>;
  // The edits below rely on the order of this list: cash is first and 管理费用 is last.
  const Accounts defaults = testsupport::PostingAccounts();
  Accounts older = defaults;  // an older chart: cash is "现金"
  older[0].name = "现金";
  Accounts renamed = defaults;  // cash renamed, its number kept
  // The save must credit the new name, so cash has to be found by its number; a search by name
  // would refuse this chart.
  renamed[0].name = "库存现金-人民币";
  const Accounts withoutExpenses(defaults.begin(), defaults.end() - 1);
  const Accounts withoutCash(defaults.begin() + 1, defaults.end());
  struct Case {
    const char* name;
    Accounts chart;
    const char* setAccount;
    const char* credited;  // empty: refused
    const char* message;
  };
  const Case cases[] = {
      {"default chart", defaults, "", "库存现金", "保持成功"},
      {"older chart", older, "", "现金", "保持成功"},
      {"renamed cash account", renamed, "", "库存现金-人民币", "保持成功"},
      {"set account not in the chart", defaults, "福利费", "", "科目表中没有“福利费”科目，请先在科目设置中添加"},
      {"default account not in the chart", withoutExpenses, "", "", "科目表中没有“管理费用”科目，请先在科目设置中添加"},
      {"no cash account", withoutCash, "", "", "科目表中没有“库存现金”科目，请先在科目设置中添加"},
  };
  for (const Case& c : cases) {
    testsupport::ScopedProgramFolder folder;
    payroll::PayrollSet set = Set("行政", "甲", "基本", "");
    set.account = c.setAccount;
    // MakePlace writes the default chart, so the case's own chart has to be written after it. The
    // place lies in this case's folder, not in the fixture's.
    place_ = payrollcore::MakePlace(folder, {set});
    sets_ = {set};
    testsupport::WritePostingChart(place_.books, c.chart);
    Show(1, "2024", 5);
    FillRow(grid_, 2, {"800"}, 1);
    const PayrollSaveResult r = Save(1, "2024", 5);
    EXPECT_EQ(r.messages.back(), c.message) << c.name;
    const vouchers::VoucherLines lines = StoredLines(place_);
    // An empty `credited` marks a refused case.
    if (*c.credited == 0) {
      EXPECT_FALSE(r.saved) << c.name;
      EXPECT_TRUE(r.error) << c.name;
      EXPECT_TRUE(lines.empty()) << c.name;
      // The month table does not even exist, so the refusal came before the save created it.
      EXPECT_EQ(Rows(place_.MonthsPath()), std::vector<std::string>{"<missing>"}) << c.name;
    } else {
      ASSERT_EQ(lines.size(), 2u) << c.name;
      EXPECT_EQ(lines[1].account + "|" + lines[1].bookedAccount + "|" + lines[1].credit.ToText(),
                std::string(c.credited) + "|" + c.credited + "|800")
          << c.name;
    }
  }
}

TEST_F(PayrollSave, RefusedWithoutPeriodOrSet) {
  Open({Set("行政", "甲", "基本", "")});
  // Shown once with a valid period and row, so that the sheet is in order and each refusal comes
  // from the year, month or row given to Save.
  Show(1, "2024", 5);
  struct Case {
    const char* year;
    int month, row;
    const char* message;
  };
  // The year has to be a number, so "24年" and path-like text are refused as if left blank. There
  // is one set: row 0 means none is chosen, and row 2 lies past the end.
  const Case cases[] = {
      {"", 5, 1, "请填写时间"},      {"2024", 0, 1, "请填写时间"}, {"24年", 5, 1, "请填写时间"},
      {"..\\x", 5, 1, "请填写时间"}, {"2024", 5, 0, "请选择帐套"}, {"2024", 5, 2, "请选择帐套"},
  };
  for (const Case& c : cases) {
    const PayrollSaveResult r = Save(c.row, c.year, c.month);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.messages, std::vector<std::string>{c.message}) << c.year << c.month << c.row;
  }
  EXPECT_EQ(Rows(place_.MonthsPath()), std::vector<std::string>{"<missing>"});
  EXPECT_TRUE(StoredLines(place_).empty());
}

TEST_F(PayrollSave, AFailedPostingLeavesBothTablesAsTheyWere) {
  // The voucher table's 工资结构 is too narrow for this set's name: the month is
  // written first, then the voucher is refused.
  const std::string name = "第一车间计件工资";
  // The name has eight Chinese characters, which take more than the eight bytes the field is
  // narrowed to.
  Open({Set(name, "甲", "基本", "")}, {Line(2024, 5, 1)}, 8);
  Show(1, "2024", 5);
  FillRow(grid_, 2, {"10"}, 1);
  const PayrollSaveResult r = Save(1, "2024", 5);
  EXPECT_FALSE(r.saved);
  EXPECT_TRUE(r.error);
  EXPECT_EQ(r.messages.back(), "保存失败");
  EXPECT_FALSE(platform::TableInTransaction());
  // Empty and not "<missing>": the table was created, but the record written to it was taken back.
  EXPECT_TRUE(Rows(place_.MonthsPath()).empty());
  EXPECT_EQ(StoredLines(place_).size(), 1u);
  // The grid keeps the operator's values for another try.
  EXPECT_EQ(platform::GridGetCell(grid_, 2, 1), "10");
}

TEST_F(PayrollSave, AFailedWriteLeavesBothTablesAsTheyWere) {
  Open({Set("行政", "甲", "基本", "")}, {Line(2024, 5, 1)});
  Show(1, "2024", 5);
  FillRow(grid_, 2, {"10"}, 1);
  // A first save that succeeds gives both tables a record and a voucher, so the failing one below
  // is a rewrite with something to lose.
  ASSERT_TRUE(Save(1, "2024", 5).saved);
  const std::vector<std::string> monthsBefore = Rows(place_.MonthsPath());
  const std::vector<std::string> linesBefore = Rows(place_.books.VoucherLines());
  FillRow(grid_, 2, {"20"}, 1);
  PayrollSaveResult r;
  // Writes fail only while the callback runs, so the tables can be read and saved normally
  // afterwards.
  testsupport::WithFileWritesFailing([&] { r = Save(1, "2024", 5); });
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.messages.back(), "保存失败");
  EXPECT_FALSE(platform::TableInTransaction());
  EXPECT_EQ(Rows(place_.MonthsPath()), monthsBefore);
  EXPECT_EQ(Rows(place_.books.VoucherLines()), linesBefore);
  // Nothing is left half done: the same save goes through afterwards.
  EXPECT_TRUE(Save(1, "2024", 5).saved);
  // The retry posts the 20 still in the grid, in place of the 10 of the first save.
  EXPECT_EQ(PayrollLines("行政")[0].debit, core::Money::Yuan(20));
}

// The voucher window's copies of "pz.edb" change with each posting, a new
// voucher or a replaced one, so that its next open copies no month again; a
// save that fails leaves them as they were.
TEST_F(PayrollSave, TheVoucherWindowsCopiesFollowEachPosting) {
  Open({Set("行政", "甲", "基本", ""), Set("车间", "丙", "计件", "")},
       {Line(2024, 5, 1), Line(2024, 5, 2), Line(2024, 4, 9), Line(2023, 5, 7)});
  // The copies must exist before the first posting, or there would be nothing to keep in step.
  ASSERT_TRUE(vouchers::BuildMonthTable(place_.books, 2024, 5));
  // Shows the sheet anew each time, so a second save of a set starts from its stored month, as it
  // would in the window.
  const auto saveMonth = [&](int row, const std::string& amount) {
    Show(row, "2024", 5);
    FillRow(grid_, 2, {amount}, 1);
    return Save(row, "2024", 5).saved;
  };
  ASSERT_TRUE(saveMonth(2, "800"));
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(place_.books, payrollcore::kTablePassword, 2024, 5));
  ASSERT_TRUE(saveMonth(1, "1000"));
  ASSERT_TRUE(saveMonth(2, "900"));  // 车间's voucher 3 is replaced under its number
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(place_.books, payrollcore::kTablePassword, 2024, 5));
  // May starts with 1 and 2; 车间 takes 3 and 行政 4. Replacing 车间's voucher adds no number, so the
  // list ends at 4.
  EXPECT_EQ(vouchers::BuildMonthTable(place_.books, 2024, 5), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(PayrollLines("车间")[0].debit, core::Money::Yuan(900));

  // Starts as true, so the check below passes only if the save ran and reported failure.
  bool saved = true;
  testsupport::WithFileWritesFailing([&] { saved = saveMonth(1, "1100"); });
  EXPECT_FALSE(saved);
  EXPECT_TRUE(testsupport::VoucherCopiesInStep(place_.books, payrollcore::kTablePassword, 2024, 5));
  // Still the 1000 of the last save that succeeded, not the 1100 that failed.
  EXPECT_EQ(PayrollLines("行政")[0].debit, core::Money::Yuan(1000));
}

TEST_F(PayrollSave, ARewriteFollowsTheSheetWhenTheSetChanged) {
  Open({Set("行政", "甲", "基本!奖金", "个税")});
  Show(1, "2024", 5);
  FillRow(grid_, 2, {"100", "50", "10"}, 2);
  ASSERT_TRUE(Save(1, "2024", 5).saved);
  // The set loses 奖金; the stored month still shows its own three items and is
  // saved again with them, so 表头, 分割号 and the sums agree with 数据.
  sets_[0] = Set("行政", "甲", "基本", "个税");
  // The changed set is stored as well as kept in `sets_`, so the save and Show both meet the new
  // version.
  ASSERT_TRUE(payroll::SavePayrollSet(place_, sets_[0]));
  Show(1, "2024", 5);
  // Comes from the stored month; the set itself now has one earning. With 1, the 50 of 奖金 would be
  // taken off and the row would net 200 - 50 - 10 = 140.
  EXPECT_EQ(earningCount_, 2);
  FillRow(grid_, 2, {"200", "50", "10"}, 2);
  ASSERT_TRUE(Save(1, "2024", 5).saved);
  // The row nets 200 + 50 - 10 = 240.00, and the sums are 250 and 10. The three item names and the
  // count 2 remain those of the month, though the set no longer has 奖金.
  EXPECT_EQ(
      Rows(place_.MonthsPath()),
      std::vector<std::string>{"行政|2024|5|200!50!10!240.00&200.00!50.00!10.00!240.00|甲&基本!奖金!个税|2|250|10"});
}

}  // namespace
