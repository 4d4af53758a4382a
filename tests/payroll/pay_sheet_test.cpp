#include "payroll/pay_sheet.h"

#include <gtest/gtest.h>

#include "core/money.h"
#include "core/text_table.h"
#include "payroll_core_fixture.h"
#include "platform/grid/grid_operations.h"

namespace {

using payroll::PaySheetLayout;
using payrollcore::FillRow;
using payrollcore::GridText;
using platform::GridGetCell;

PaySheetLayout Layout(std::vector<std::string> names, std::vector<std::string> earnings,
                      std::vector<std::string> deductions) {
  return {std::move(names), std::move(earnings), std::move(deductions), false};
}

// The merged ranges of the grid as "top,left-bottom,right".
std::vector<std::string> Merges(const platform::grid::GridControl& grid) {
  std::vector<std::string> out;
  for (const auto& m : const_cast<platform::grid::GridControl&>(grid).model().merges())
    out.push_back(std::to_string(m.top) + "," + std::to_string(m.left) + "-" + std::to_string(m.bottom) + "," +
                  std::to_string(m.right));
  return out;
}

TEST(PaySheetLayoutTest, FrameOfStoredAndBlankSheets) {
  struct Case {
    const char* what;
    PaySheetLayout layout;
    int rows, columns;
    std::vector<std::string> merges;
    const char* titles;  // rows 0 and 1
  };
  const Case cases[] = {
      {"three staff, two earnings, three deductions",
       Layout({"甲", "乙", "丙"}, {"基本", "奖金"}, {"社保", "公积金", "个税"}),
       6,
       7,
       {"0,0-1,0", "0,6-1,6", "0,1-0,2", "0,3-0,5"},
       "姓名|应发项目||应扣项目|||合计\n|基本|奖金|社保|公积金|个税|"},
      {"no staff",
       Layout({}, {"基本"}, {"个税"}),
       3,
       4,
       {"0,0-1,0", "0,3-1,3"},
       "姓名|应发项目|应扣项目|合计\n|基本|个税|"},
      {"no deductions",
       Layout({"甲"}, {"基本", "奖金"}, {}),
       4,
       4,
       {"0,0-1,0", "0,3-1,3", "0,1-0,2"},
       "姓名|应发项目||合计\n|基本|奖金|"},
      {"no earnings", Layout({"甲"}, {}, {"个税"}), 4, 3, {"0,0-1,0", "0,2-1,2"}, "姓名|应扣项目|合计\n|个税|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::grid::GridControl grid;
    payroll::LayPaySheet(grid, c.layout, nullptr);
    payroll::ProtectPaySheet(grid);
    ASSERT_EQ(platform::GridRowCount(grid), c.rows);
    ASSERT_EQ(platform::GridColumnCount(grid), c.columns);
    EXPECT_EQ(Merges(grid), c.merges);
    const std::string text = GridText(grid);
    EXPECT_EQ(text.substr(0, std::string(c.titles).size()), c.titles);
    EXPECT_EQ(GridGetCell(grid, c.rows - 1, 0), "累计");
    // Only the 累计 row and the 合计 column of the employee rows are protected.
    EXPECT_TRUE(platform::GridCellReadOnly(grid, c.rows - 1, 1));
    EXPECT_TRUE(platform::GridCellReadOnly(grid, 2, c.columns - 1));
    EXPECT_FALSE(platform::GridCellReadOnly(grid, 1, 1));
    if (c.rows > 3) {
      EXPECT_FALSE(platform::GridCellReadOnly(grid, 2, 1));
    }
  }
}

TEST(PaySheetLayoutTest, CornerIsRedOnlyOnAStoredSheet) {
  platform::grid::GridControl grid;
  PaySheetLayout layout = Layout({"甲"}, {"基本"}, {});
  payroll::LayPaySheet(grid, layout, nullptr);
  EXPECT_NE(platform::GridCellTextColour(grid, 0, 0), 0x0000FF);
  EXPECT_EQ(platform::GridCellTextColour(grid, 2, 0), platform::GridCellTextColour(grid, 3, 1));
  EXPECT_EQ(platform::GridCellTextColour(grid, 3, 0), 0x0000FF);
  EXPECT_EQ(platform::GridCellTextColour(grid, 0, 2), 0x0000FF);
  layout.restored = true;
  payroll::LayPaySheet(grid, layout, nullptr);
  EXPECT_EQ(platform::GridCellTextColour(grid, 0, 0), 0x0000FF);
}

TEST(PaySheetLayoutTest, HeaderOfAStoredMonth) {
  struct Case {
    const char* header;
    const char* split;
    std::vector<std::string> names, earnings, deductions;
  };
  const Case cases[] = {
      {"甲!乙!丙&基本!奖金!社保!公积金!个税", "2", {"甲", "乙", "丙"}, {"基本", "奖金"}, {"社保", "公积金", "个税"}},
      {"&基本!个税", "1", {}, {"基本"}, {"个税"}},           // no staff
      {"甲&基本!奖金!", "2", {"甲"}, {"基本", "奖金"}, {}},  // no deductions: 表头 ends with "!"
      {"甲&!个税", "0", {"甲"}, {}, {"个税"}},               // no earnings
      {"甲&!", "0", {"甲"}, {}, {}},                         // no items at all
      {"甲&基本!个税", "9", {"甲"}, {"基本", "个税"}, {}},   // a split beyond the items is held to them
      {"甲&基本!个税", "x", {"甲"}, {}, {"基本", "个税"}},   // not a number: no earnings
      {"甲", "1", {"甲"}, {}, {}},                           // no "&" at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    payroll::PayrollMonth m;
    m.header = c.header;
    m.split = c.split;
    const PaySheetLayout layout = payroll::LayoutOfMonth(m);
    EXPECT_EQ(layout.names, c.names);
    EXPECT_EQ(layout.earnings, c.earnings);
    EXPECT_EQ(layout.deductions, c.deductions);
    EXPECT_TRUE(layout.restored);
  }
}

TEST(PaySheetLayoutTest, HeaderTextRoundTrips) {
  for (const PaySheetLayout& layout : {Layout({"甲", "乙"}, {"基本", "奖金"}, {"个税"}), Layout({}, {"基本"}, {}),
                                       Layout({"甲"}, {}, {"个税", "社保"}), Layout({}, {}, {})}) {
    payroll::PayrollMonth m;
    m.header = payroll::HeaderText(layout);
    m.split = std::to_string(layout.EarningCount());
    const PaySheetLayout back = payroll::LayoutOfMonth(m);
    EXPECT_EQ(back.names, layout.names) << m.header;
    EXPECT_EQ(back.earnings, layout.earnings) << m.header;
    EXPECT_EQ(back.deductions, layout.deductions) << m.header;
  }
}

TEST(PaySheetDataTest, StoredDataFillsTheValueCells) {
  struct Case {
    const char* what;
    const char* data;
    const char* rows;  // rows 2 to R-1, columns 1 to C-1, before the sums
  };
  // Two employees, items 基本 | 个税, then 合计.
  const Case cases[] = {
      {"complete", "100!10!90&200!20!180&300!30!270", "100|10|90\n200|20|180\n300|30|270"},
      {"short line and missing rows", "100!10", "100|10|\n||\n||"},
      {"surplus cells and rows are dropped", "1!2!3!4&5!6!7!8&9!9!9&7!7!7", "1|2|3\n5|6|7\n9|9|9"},
      {"trailing blanks keep empty last cells", "100!! &200!!  & ", "100|| \n200||  \n ||"},
      {"empty data", "", "||\n||\n||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::grid::GridControl grid;
    const std::string data = c.data;
    payroll::LayPaySheet(grid, Layout({"甲", "乙"}, {"基本"}, {"个税"}), &data);
    std::string rows;
    for (int r = 2; r < 5; ++r) {
      if (r > 2) rows += "\n";
      for (int col = 1; col < 4; ++col) rows += (col > 1 ? "|" : "") + GridGetCell(grid, r, col);
    }
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(PaySheetDataTest, RecordListRoundTripsWithTrailingBlanks) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> rows;  // employee rows, values and 合计
    const char* list;
  };
  const Case cases[] = {
      {"full rows", {{"100", "10", "90"}, {"200", "20", "180"}}, "100!10!90&200!20!180&300.00!30.00!270.00"},
      {"empty last cell gets a blank", {{"100", "", ""}, {"", "", ""}}, "100!! &!! &100.00!0.00!0.00"},
      {"empty middle cells stay empty", {{"", "5", "1"}, {"7", "", "8"}}, "!5!1&7!!8&7.00!5.00!9.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::grid::GridControl grid;
    payroll::LayPaySheet(grid, Layout({"甲", "乙"}, {"基本"}, {"个税"}), nullptr);
    payroll::ProtectPaySheet(grid);
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 3; ++col) platform::GridSetCell(grid, 2 + r, 1 + col, c.rows[r][col]);
    payroll::SumPaySheetColumns(grid);
    const std::string list = payroll::PayrollGridToRecordList(grid, "&", "!", 1);
    EXPECT_EQ(list, c.list);
    // Laid out again from the list, the sheet holds the same cells.
    platform::grid::GridControl again;
    payroll::LayPaySheet(again, Layout({"甲", "乙"}, {"基本"}, {"个税"}), &list);
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 3; ++col) {
        std::string cell = GridGetCell(again, 2 + r, 1 + col);
        if (col == 2 && cell == " ") cell.clear();  // the blank that kept the last cell
        EXPECT_EQ(cell, c.rows[r][col]) << r << "," << col;
      }
    EXPECT_EQ(core::SplitTo2D(list, "&", "!").size(), 3u);
  }
}

TEST(PaySheetDataTest, ASheetWithoutEmployeesKeepsTheTotalRowOnly) {
  platform::grid::GridControl grid;
  payroll::LayPaySheet(grid, Layout({}, {"基本"}, {}), nullptr);
  payroll::ProtectPaySheet(grid);
  // The grid sums no rows: the 累计 cells stay empty.
  EXPECT_EQ(payroll::PayrollGridToRecordList(grid, "&", "!", 1), "! ");
  EXPECT_EQ(payroll::HeaderText(Layout({}, {"基本"}, {})), "&基本!");
}

TEST(PaySheetArithmeticTest, RowTotalsAreExactToTheCent) {
  struct Case {
    std::vector<std::string> values;  // 基本, 奖金 | 社保, 个税
    const char* net;                  // empty: a cell is no amount
  };
  const Case cases[] = {
      {{"100.10", "", "0.30", ""}, "99.80"},
      {{"1000", "200.5", "100", "50.25"}, "1050.25"},
      {{"abc", "10", "", "2"}, ""},  // no amount: no total, never counted as 0
      {{"", "", "", ""}, "0.00"},
      {{"12345678.91", "", "", ""}, "12345678.91"},
      {{"135300.01", "1515.01", "", ""}, "136815.02"},
      {{"135300.01", "1515", "", ""}, "136815.01"},
      {{"0.1", "0.2", "", ""}, "0.30"},
      {{"", "", "50", ""}, "-50.00"},
      {{"1e39", "", "", ""}, ""},
      {{"900000000000000", "", "", "-900000000000000"}, ""},  // the net leaves the range of money
  };
  for (const Case& c : cases) {
    platform::grid::GridControl grid;
    payroll::LayPaySheet(grid, Layout({"甲"}, {"基本", "奖金"}, {"社保", "个税"}), nullptr);
    payroll::ProtectPaySheet(grid);
    FillRow(grid, 2, c.values, 2);
    EXPECT_EQ(GridGetCell(grid, 2, 5), c.net) << c.values[0];
  }
}

TEST(PaySheetArithmeticTest, RowTotalSplitsByTheGivenEarningCount) {
  platform::grid::GridControl grid;
  payroll::LayPaySheet(grid, Layout({"甲"}, {"基本"}, {"奖金", "个税"}), nullptr);
  FillRow(grid, 2, {"100", "20", "5"}, 1);
  EXPECT_EQ(GridGetCell(grid, 2, 4), "75.00");
  // The set now counts 奖金 as an earning: the same sheet totals by the new count.
  payroll::RecomputePayrollRow(grid, 2, 2);
  EXPECT_EQ(GridGetCell(grid, 2, 4), "115.00");
  // Header and total rows are left alone.
  payroll::RecomputePayrollRow(grid, 1, 2);
  EXPECT_EQ(GridGetCell(grid, 1, 4), "");
}

TEST(PaySheetArithmeticTest, TotalRowAndHeaderFigures) {
  platform::grid::GridControl grid;
  payroll::LayPaySheet(grid, Layout({"甲", "乙", "丙"}, {"基本", "奖金"}, {"个税"}), nullptr);
  payroll::ProtectPaySheet(grid);
  FillRow(grid, 2, {"3000", "500.5", "100.1"}, 2);
  FillRow(grid, 3, {"2500", "", "0.3"}, 2);
  FillRow(grid, 4, {"1800.25", "200", ""}, 2);
  EXPECT_EQ(GridGetCell(grid, 5, 1), "7300.25");
  EXPECT_EQ(GridGetCell(grid, 5, 3), "100.40");
  EXPECT_EQ(GridGetCell(grid, 5, 4), "7900.35");
  const payroll::PaySheetTotals t = payroll::ComputePaySheetTotals(grid, 2);
  EXPECT_EQ(t.employees, 3);
  EXPECT_EQ(t.earnings, "8000.75");
  EXPECT_EQ(t.deductions, "100.40");  // shown as money, as the sheet's cells are
  EXPECT_EQ(t.net, GridGetCell(grid, 5, 4));
  // An earning count beyond the items sums every item column once.
  EXPECT_EQ(payroll::ComputePaySheetTotals(grid, 9).earnings, "8101.15");
  // No earnings: 应发 0.
  EXPECT_EQ(payroll::ComputePaySheetTotals(grid, 0).earnings, "0.00");
}

// A cell that is no amount is left out of its column's 累计 and shows what was typed
// (not the column's two decimals of it) until it is mended; its row has no 合计.
TEST(PaySheetArithmeticTest, ARefusedCellIsLeftOutOfItsColumnAndShownAsTyped) {
  platform::grid::GridControl grid;
  payroll::LayPaySheet(grid, Layout({"张明", "王芳", "李四"}, {"基本工资"}, {"个税"}), nullptr);
  payroll::ProtectPaySheet(grid);
  FillRow(grid, 2, {"5000", "100"}, 1);
  FillRow(grid, 3, {"1e15", "50"}, 1);
  FillRow(grid, 4, {"0.001", ""}, 1);
  const auto shown = [&](int row, int column) { return grid.model().shownText(row, column); };
  EXPECT_EQ(shown(5, 1), "5000.00");
  EXPECT_EQ(shown(5, 2), "150.00");
  EXPECT_EQ(shown(3, 3), "");
  EXPECT_EQ(shown(5, 3), "4900.00");  // the 合计 column as shown: 张明 only
  EXPECT_EQ(shown(3, 1), "1e15");
  EXPECT_EQ(shown(4, 1), "0.001");
  EXPECT_EQ(shown(2, 1), "5000.00");
  EXPECT_EQ(payroll::ComputePaySheetTotals(grid, 1).earnings, "");  // no figure while a cell is no amount

  FillRow(grid, 3, {"6000", "50"}, 1);
  FillRow(grid, 4, {"0.01", ""}, 1);
  EXPECT_EQ(shown(3, 1), "6000.00");
  EXPECT_EQ(shown(4, 1), "0.01");
  EXPECT_EQ(shown(5, 1), "11000.01");
  EXPECT_EQ(shown(5, 3), "10850.01");
  const payroll::PaySheetTotals t = payroll::ComputePaySheetTotals(grid, 1);
  EXPECT_EQ(t.earnings, "11000.01");
  EXPECT_EQ(t.deductions, "150.00");
  EXPECT_EQ(t.net, "10850.01");
}

// While a cell is refused its row has no 合计: the 累计 of 合计 (and so the footer's
// 实发) adds up exactly what the 合计 column shows, while each item's 累计 leaves out
// only the refused cell.
TEST(PaySheetArithmeticTest, TheTotalOfNetsIsWhatTheNetColumnShowsWhileACellIsRefused) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> rows;  // 基本, 奖金 | 社保, 个税 of 甲, 乙, 丙
    std::vector<std::string> totals;             // the 累计 row, columns 1 to 5
  };
  const Case cases[] = {
      {"nothing refused",
       {{"5000", "800", "400", "85"}, {"4200", "1000", "336", "42"}, {"3800", "", "304", "19.5"}},
       {"13000.00", "1800.00", "1040.00", "146.50", "13613.50"}},
      {"an earning refused",
       {{"5000", "800", "400", "85"}, {"4200", "1000", "336", "42"}, {"3800", "8OO", "304", "19.5"}},
       {"13000.00", "1800.00", "1040.00", "146.50", "10137.00"}},
      {"a deduction refused",
       {{"5000", "800", "400", "85"}, {"4200", "1000", "3.361", "42"}, {"3800", "", "304", "19.5"}},
       {"13000.00", "1800.00", "704.00", "146.50", "8791.50"}},
      {"cells refused in two rows",
       {{"5000", "abc", "400", "85"}, {"4200", "1000", "336", "4,2"}, {"3800", "", "304", "19.5"}},
       {"13000.00", "1000.00", "1040.00", "104.50", "3476.50"}},
      {"cells beyond what a table keeps exactly",
       {{"900000000000000", "", "", "-900000000000000"}, {"4200", "1000", "336", "42"}, {"", "", "", ""}},
       {"4200.00", "1000.00", "336.00", "42.00", "4822.00"}},
      {"a row's net beyond what a table keeps exactly, its cells within",
       {{"9999999999999.99", "", "", "-0.01"}, {"4200", "1000", "336", "42"}, {"", "", "", ""}},
       {"10000000004199.99", "1000.00", "336.00", "41.99", "4822.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::grid::GridControl grid;
    payroll::LayPaySheet(grid, Layout({"甲", "乙", "丙"}, {"基本", "奖金"}, {"社保", "个税"}), nullptr);
    payroll::ProtectPaySheet(grid);
    for (int r = 0; r < 3; ++r) FillRow(grid, 2 + r, c.rows[static_cast<std::size_t>(r)], 2);
    std::vector<std::string> totals;
    for (int column = 1; column <= 5; ++column) totals.push_back(GridGetCell(grid, 5, column));
    EXPECT_EQ(totals, c.totals);
    core::Money nets;
    for (int r = 2; r <= 4; ++r)
      if (const auto net = core::ParseFenAmount(GridGetCell(grid, r, 5))) nets += *net;
    EXPECT_EQ(core::CentsText(nets), c.totals[4]);
    EXPECT_EQ(payroll::ComputePaySheetTotals(grid, 2).net, c.totals[4]);  // the footer's 实发
    // The same figures whichever row was typed last.
    payroll::RecomputePaySheet(grid, 2);
    for (int column = 1; column <= 5; ++column)
      EXPECT_EQ(GridGetCell(grid, 5, column), c.totals[static_cast<std::size_t>(column - 1)]) << column;
  }
}

}  // namespace
