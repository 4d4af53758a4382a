// The claim grid (titles, merges, products, row totals, read-only computed
// columns, emptying, reloading) and the entry histories in "dycc.ini".
#include "documents/travel_grid.h"

#include <gtest/gtest.h>

#include "platform/fs/file_io.h"
#include "platform/grid/grid_operations.h"
#include "platform/ini/ini_file.h"
#include "support/test_support.h"

namespace {

using documents::TravelHistories;
using documents::TravelHistory;
using platform::grid::GridControl;

// Each test gets its own folder and grid, so no history entry or row carries over from one test to
// the next.
class TravelGrid : public ::testing::Test {
 protected:
  std::string Ini() const { return folder / "dycc.ini"; }
  // Puts texts straight into the cells without typing; tests that check products or totals call
  // RecomputeClaimRow afterwards.
  void Set(int row, const std::vector<std::pair<int, const char*>>& cells) {
    for (const auto& [column, text] : cells) platform::GridSetCell(grid, row, column, text);
  }

  testsupport::ScopedProgramFolder folder;
  GridControl grid;
};

TEST_F(TravelGrid, ANewGridHasTheTwoTitleRowsWithTheirGroups) {
  documents::SetUpTravelGrid(grid, TravelHistories(Ini()));
  EXPECT_EQ(platform::GridRowCount(grid), 2);
  EXPECT_EQ(platform::GridColumnCount(grid), 14);
  EXPECT_EQ(platform::GridFixedRows(grid), 2);
  std::vector<std::string> row0, row1;
  for (int c = 0; c < 14; ++c) {
    row0.push_back(platform::GridGetCell(grid, 0, c));
    row1.push_back(platform::GridGetCell(grid, 1, c));
  }
  EXPECT_EQ(row0, (std::vector<std::string>{"日期", "", "起讫地点", "", "飞机车船费", "住宿费", "杂费", "途中补助", "",
                                            "", "住勤补助", "", "", "小计"}));
  EXPECT_EQ(row1, (std::vector<std::string>{"月", "日", "起", "止", "", "", "", "天数", "标准", "金额", "天数", "标准",
                                            "金额", ""}));
  // The titles give eight: four groups spanning columns (date, places and the two allowances) and
  // four single columns whose second title row is blank. The date group comes first and covers
  // columns 0 and 1.
  EXPECT_EQ(grid.model().merges().size(), 8u);
  EXPECT_TRUE(grid.model().merges().front().contains(0, 1));
  // Masked with kBold, so other style bits on the title cell don't matter.
  EXPECT_EQ(platform::GridCellFontStyle(grid, 1, 9) & platform::grid::kBold, platform::grid::kBold);
  EXPECT_EQ(grid.model().listItems(0).size(), 12u);
  EXPECT_EQ(grid.model().listItems(1).back(), "31");
  EXPECT_TRUE(grid.model().listItems(2).empty());  // no "差旅费" section yet
}

TEST_F(TravelGrid, ProductsAndRowTotalsFollowTheAmounts) {
  documents::SetUpTravelGrid(grid, TravelHistories(Ini()));
  documents::InsertClaimRow(grid);
  documents::InsertClaimRow(grid);
  // One row to fill, the cells to put there, then the expected products in columns 9 and 12 and
  // the total as text.
  struct Case {
    int row;
    std::vector<std::pair<int, const char*>> cells;
    double travel, stay;
    const char* total;
  };
  // The first case gives 2 × 30 = 60 and 1 × 50 = 50, so 120 + 80 + 0 + 60 + 50 = 310. The second
  // must read "0.3", though 0.1 + 0.2 in binary floating point is slightly more. The third reuses
  // row 3, where those two amounts still stand: 3 × 33.33 = 99.99, plus 0.3 gives 100.29. The
  // order of the cases therefore matters.
  for (const Case& c :
       {Case{2, {{4, "120"}, {5, "80"}, {6, "0"}, {7, "2"}, {8, "30"}, {10, "1"}, {11, "50"}}, 60, 50, "310"},
        Case{3, {{4, "0.1"}, {5, "0.2"}}, 0, 0, "0.3"}, Case{3, {{7, "3"}, {8, "33.33"}}, 99.99, 0, "100.29"}}) {
    Set(c.row, c.cells);
    documents::RecomputeClaimRow(grid, c.row);
    EXPECT_DOUBLE_EQ(platform::GridCellNumber(grid, c.row, 9), c.travel) << c.row;
    EXPECT_DOUBLE_EQ(platform::GridCellNumber(grid, c.row, 12), c.stay) << c.row;
    EXPECT_EQ(platform::GridGetCell(grid, c.row, 13), c.total) << c.row;
  }
  documents::RecomputeClaimRow(grid, 1);  // a title row keeps its title
  EXPECT_EQ(platform::GridGetCell(grid, 1, 13), "");
}

TEST_F(TravelGrid, ComputedColumnsStayReadOnlyAndEmptyingKeepsTheRows) {
  documents::SetUpTravelGrid(grid, TravelHistories(Ini()));
  // Five legs under two title rows take rows 2 to 6, which bounds the loop below and gives the
  // count of 7 after emptying.
  for (int i = 0; i < 5; ++i) documents::InsertClaimRow(grid);
  for (int row = 2; row < 7; ++row)
    for (int column = 0; column < 14; ++column)
      EXPECT_EQ(platform::GridCellReadOnly(grid, row, column), column == 9 || column == 12 || column == 13)
          << row << "," << column;

  Set(4, {{2, "北京"}, {4, "120"}, {7, "2"}, {8, "30"}});
  documents::ClearClaimRows(grid);
  EXPECT_EQ(platform::GridRowCount(grid), 7);
  EXPECT_EQ(platform::GridGetCell(grid, 4, 2), "");
  EXPECT_EQ(platform::GridGetCell(grid, 4, 9), "");
  EXPECT_TRUE(platform::GridCellReadOnly(grid, 6, 13));
  EXPECT_EQ(platform::GridGetCell(grid, 1, 7), "天数");

  // Setting up the same grid again drops the five leg rows, and emptying a grid that has only
  // titles must leave both of them.
  documents::SetUpTravelGrid(grid, TravelHistories(Ini()));
  documents::ClearClaimRows(grid);
  EXPECT_EQ(platform::GridRowCount(grid), 2);
}

TEST_F(TravelGrid, StoredRowsComeBackUnderTheTitles) {
  documents::SetUpTravelGrid(grid, TravelHistories(Ini()));
  documents::InsertClaimRow(grid);
  // The total must come to 120 + 2 × 30 = 180; the cells not set here count as nothing.
  Set(2, {{0, "3"}, {1, "5"}, {2, "北京"}, {3, "上海"}, {4, "120"}, {7, "2"}, {8, "30"}});
  documents::RecomputeClaimRow(grid, 2);
  // The grid has three rows now, but only the leg comes out: the title rows are left behind.
  const core::TextTable rows = documents::ClaimGridRows(grid);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][13], "180");
  const auto legs = documents::ReadClaimLegs(rows);
  ASSERT_TRUE(legs);

  documents::SetUpTravelGrid(grid, TravelHistories(Ini()));
  documents::FillClaimGrid(grid, *legs);
  // Cells went to legs and back to cells, so the products and the total have to come out as the
  // same texts, not just the typed columns.
  EXPECT_EQ(documents::ClaimGridRows(grid), rows);
  EXPECT_EQ(platform::GridGetCell(grid, 1, 0), "月");
  EXPECT_TRUE(platform::GridCellReadOnly(grid, 2, 12));
  EXPECT_EQ(platform::GridGetCell(grid, 0, 10), "住勤补助");

  // Filling replaces the leg put there before instead of adding to it, so no legs leaves the
  // titles alone.
  documents::FillClaimGrid(grid, std::vector<documents::ClaimLeg>{});  // saved without legs
  EXPECT_EQ(platform::GridRowCount(grid), 2);
}

TEST_F(TravelGrid, HistoriesGrowOncePerTextAndKeepSeparators) {
  // Written by hand to fix the stored form: one key for each history, its entries parted by "|".
  ASSERT_TRUE(platform::IniWrite(Ini(), "差旅费", "起点", "北京|上海"));
  TravelHistories histories(Ini());
  EXPECT_EQ(histories.List(TravelHistory::From), (std::vector<std::string>{"北京", "上海"}));
  EXPECT_TRUE(histories.List(TravelHistory::Name).empty());

  // A text already listed is refused and the file stays as it was; a new one goes to the end,
  // after the older entries.
  EXPECT_FALSE(histories.Remember(TravelHistory::From, "上海"));
  EXPECT_EQ(platform::IniRead(Ini(), "差旅费", "起点"), "北京|上海");
  EXPECT_TRUE(histories.Remember(TravelHistory::From, "广州"));
  EXPECT_EQ(platform::IniRead(Ini(), "差旅费", "起点"), "北京|上海|广州");

  EXPECT_FALSE(histories.Remember(TravelHistory::Post, ""));  // nothing worth offering
  // The name holds the separator itself, so it must be stored in a way that doesn't split it into
  // two entries when read back.
  EXPECT_TRUE(histories.Remember(TravelHistory::Name, "李|四"));
  EXPECT_TRUE(histories.Remember(TravelHistory::Name, "王五"));
  EXPECT_FALSE(histories.Remember(TravelHistory::Name, "王五"));
  // Passes only when the read gives back its default, which shows that the refused empty text
  // wrote no key.
  EXPECT_FALSE(platform::IniRead(Ini(), "差旅费", "职务", "absent") != "absent");

  // A second object over the same file shows that the entries were stored, not just held in memory
  // by the first.
  const TravelHistories reread(Ini());
  EXPECT_EQ(reread.List(TravelHistory::Name), (std::vector<std::string>{"李|四", "王五"}));
  EXPECT_EQ(reread.List(TravelHistory::From), (std::vector<std::string>{"北京", "上海", "广州"}));

  GridControl fresh;
  documents::SetUpTravelGrid(fresh, reread);
  EXPECT_EQ(fresh.model().listItems(2), (std::vector<std::string>{"北京", "上海", "广州"}));
  EXPECT_TRUE(fresh.model().listItems(3).empty());
}

}  // namespace
