// Content, structure, formats, formulas and sums through the grid operations.
#include "platform/grid/grid_operations.h"

#include <gtest/gtest.h>

using namespace platform;
using grid::GridControl;

namespace {

// A grid of rows x columns whose cell (r, c) holds "r,c".
void Fill(GridControl& g, int rows, int columns) {
  GridSetColumnCount(g, columns);
  GridSetRowCount(g, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) GridSetCell(g, r, c, std::to_string(r) + "," + std::to_string(c));
}

std::vector<grid::CellRange> Merges(const GridControl& g) { return g.model().merges(); }

}  // namespace

TEST(GridContent, SetGetCountsAndClear) {
  GridControl g;
  Fill(g, 3, 2);
  EXPECT_EQ(GridRowCount(g), 3);
  EXPECT_EQ(GridColumnCount(g), 2);
  EXPECT_EQ(GridGetCell(g, 2, 1), "2,1");
  EXPECT_TRUE(GridSetCell(g, 1, 1, "中文 text"));
  EXPECT_EQ(GridGetCell(g, 1, 1), "中文 text");
  GridRangeFontStyle(g, 0, 0, 2, 1, grid::kBold);
  GridMergeRange(g, 0, 0, 0, 1);
  GridRangeReadOnly(g, 1, 0, 1, 1, true);
  GridClear(g);
  EXPECT_EQ(GridRowCount(g), 3);  // counts stay
  EXPECT_EQ(GridGetCell(g, 2, 1), "");
  EXPECT_EQ(GridCellFontStyle(g, 0, 0), 0);
  EXPECT_TRUE(Merges(g).empty());
  EXPECT_FALSE(GridCellReadOnly(g, 1, 0));
}

TEST(GridContent, NumbersReadFromText) {
  GridControl g;
  Fill(g, 1, 4);
  GridSetCell(g, 0, 0, "");
  GridSetCell(g, 0, 1, "12.5");
  GridSetCell(g, 0, 2, "abc");
  GridSetCell(g, 0, 3, " -3 ");
  EXPECT_EQ(GridCellNumber(g, 0, 0), 0);
  EXPECT_EQ(GridCellNumber(g, 0, 1), 12.5);
  EXPECT_EQ(GridCellNumber(g, 0, 2), 0);
  EXPECT_EQ(GridCellNumber(g, 0, 3), -3);
}

// Every operation handed a row or column of -1 (or past the end) refuses
// without touching the grid.
TEST(GridContent, OutsideIndicesAreRefused) {
  GridControl g;
  Fill(g, 3, 3);
  const std::string before = GridGetCell(g, 1, 1);
  for (int bad : {-1, 3}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(GridSetCell(g, bad, 0, "x"));
    EXPECT_FALSE(GridSetCell(g, 0, bad, "x"));
    EXPECT_EQ(GridGetCell(g, bad, 0), "");
    EXPECT_FALSE(GridDeleteRow(g, bad));
    EXPECT_FALSE(GridDeleteColumn(g, bad));
    EXPECT_FALSE(GridSetCurrentCell(g, bad, 1));
    EXPECT_EQ(GridRowHeight(g, bad), -1);
    EXPECT_EQ(GridColumnWidth(g, bad), -1);
    EXPECT_FALSE(GridSetColumnWidth(g, bad, 10));
    EXPECT_FALSE(GridColumnType(g, bad, grid::kNumber));
    EXPECT_EQ(GridGetColumnType(g, bad), -1);
    EXPECT_EQ(GridCellAlignment(g, bad, 0), -1);
    EXPECT_EQ(GridCellTextColour(g, 0, bad), -1);
    EXPECT_EQ(GridCellBackColour(g, bad, bad), -1);
    EXPECT_FALSE(GridRangeFontStyle(g, bad, 0, 1, 1, grid::kBold));
    EXPECT_FALSE(GridRangeAlignment(g, 0, 0, bad, 1, 2));
    EXPECT_FALSE(GridMergeRange(g, bad, 0, 1, 1));
    EXPECT_FALSE(GridSplitCell(g, bad, 0));
    EXPECT_FALSE(GridAddCellLine(g, bad, 0, grid::kCross));
    EXPECT_FALSE(GridSelectRange(g, 0, 0, bad, 1));
    EXPECT_FALSE(GridSetColumnSum(g, bad, 0, 1, 2));
    EXPECT_FALSE(GridColumnFormula(g, 0, bad, 1, 3));
  }
  EXPECT_FALSE(GridInsertRow(g, "", -1));
  EXPECT_FALSE(GridInsertColumn(g, "", 4));
  EXPECT_EQ(GridRowCount(g), 3);
  EXPECT_EQ(GridColumnCount(g), 3);
  EXPECT_EQ(GridGetCell(g, 1, 1), before);
  EXPECT_EQ(GridCurrentRow(g), -1);
  EXPECT_EQ(GridCurrentColumn(g), -1);
  EXPECT_EQ(GridSelectionStartRow(g), -1);
}

TEST(GridStructure, InsertAndDeleteRowsMoveCellsAndMerges) {
  GridControl g;
  Fill(g, 6, 3);
  GridMergeRange(g, 1, 0, 3, 0);  // rows 1..3 of column 0
  GridMergeRange(g, 4, 1, 4, 2);
  EXPECT_TRUE(GridInsertRow(g, "新行", 2));  // inside the first merge: it grows
  EXPECT_EQ(GridGetCell(g, 2, 0), "新行");
  EXPECT_EQ(GridGetCell(g, 3, 0), "2,0");
  EXPECT_EQ(Merges(g)[0], (grid::CellRange{1, 0, 4, 0}));
  EXPECT_EQ(Merges(g)[1], (grid::CellRange{5, 1, 5, 2}));
  EXPECT_TRUE(GridInsertRow(g));  // appended
  EXPECT_EQ(GridRowCount(g), 8);
  EXPECT_EQ(GridGetCell(g, 7, 0), "");

  EXPECT_TRUE(GridDeleteRow(g, 1));  // the merge's first row: it shrinks from the top
  EXPECT_EQ(Merges(g)[0], (grid::CellRange{1, 0, 3, 0}));
  EXPECT_TRUE(GridDeleteRow(g, 4));  // the one-row merge goes with its row
  ASSERT_EQ(Merges(g).size(), 1u);
  EXPECT_EQ(GridGetCell(g, 4, 0), "5,0");
}

TEST(GridStructure, InsertAndDeleteColumnsMoveMergesAndFormulas) {
  GridControl g;
  Fill(g, 3, 4);
  GridMergeRange(g, 0, 1, 0, 2);
  GridColumnFormula(g, 3, 1, 2, 3);
  EXPECT_TRUE(GridInsertColumn(g, "新列", 1));
  EXPECT_EQ(GridGetCell(g, 0, 1), "新列");
  EXPECT_EQ(GridGetCell(g, 1, 2), "1,1");
  EXPECT_EQ(Merges(g)[0], (grid::CellRange{0, 2, 0, 3}));
  EXPECT_EQ(g.model().columnFormat(4).formula, (grid::ColumnFormula{2, 3, 3}));
  EXPECT_TRUE(GridDeleteColumn(g, 2));  // an operand of the formula goes, and the formula with it
  EXPECT_EQ(g.model().columnFormat(3).formula.op, 0);
  EXPECT_TRUE(Merges(g).empty());  // the merge is down to one cell
}

// A count typed into a settings box cannot exhaust memory or overflow offsets.
TEST(GridStructure, CountsAndSizesHaveLimits) {
  GridControl g;
  Fill(g, 2, 2);
  EXPECT_FALSE(GridSetRowCount(g, 1000000000));
  EXPECT_FALSE(GridSetColumnCount(g, grid::kMaxColumns + 1));
  EXPECT_FALSE(GridSetColumnWidth(g, 0, grid::kMaxCellSize + 1));
  EXPECT_FALSE(GridSetRowHeight(g, 0, -5));
  EXPECT_EQ(GridRowCount(g), 2);
  EXPECT_EQ(GridColumnCount(g), 2);
  EXPECT_TRUE(GridSetRowCount(g, grid::kMaxRows));
  EXPECT_EQ(g.model().totalHeight(), grid::kMaxRows * 22);
}

TEST(GridStructure, CurrentCellFollowsAndClamps) {
  GridControl g;
  Fill(g, 4, 3);
  GridSetCurrentCell(g, 2, 1);
  GridInsertRow(g, "", 0);
  EXPECT_EQ(GridCurrentRow(g), 3);
  GridDeleteRow(g, 3);
  GridDeleteRow(g, 3);
  EXPECT_EQ(GridCurrentRow(g), 2);
  GridSetRowCount(g, 0);
  EXPECT_EQ(GridCurrentRow(g), -1);
  EXPECT_EQ(GridCurrentColumn(g), -1);
}

TEST(GridStructure, CurrentCellInsideAMergeIsItsFirstCell) {
  GridControl g;
  Fill(g, 3, 3);
  GridMergeRange(g, 0, 0, 1, 1);
  GridSetCurrentCell(g, 1, 1);
  EXPECT_EQ(GridCurrentRow(g), 0);
  EXPECT_EQ(GridCurrentColumn(g), 0);
  EXPECT_TRUE(GridSplitCell(g, 1, 1));
  EXPECT_FALSE(GridSplitCell(g, 1, 1));
}

// The pay sheet's layout: sums of rows 2..R-2 into the last row, following edits,
// a row added above the sum row, and a deleted row.
TEST(GridSums, FollowEditsInsertionsAndDeletions) {
  GridControl g;
  GridSetColumnCount(g, 2);
  GridSetRowCount(g, 6);  // rows 0-1 titles, 2-4 data, 5 sum
  GridColumnType(g, 1, grid::kNumber);
  GridColumnDecimals(g, 1, 2);
  GridSetCell(g, 2, 1, "1.10");
  GridSetCell(g, 3, 1, "2.20");
  GridSetCell(g, 4, 1, "x");  // not a number: counts 0
  EXPECT_TRUE(GridSetColumnSum(g, 1, 2, 4, 5));
  EXPECT_EQ(GridGetCell(g, 5, 1), "3.30");
  GridSetCell(g, 4, 1, "10");
  EXPECT_EQ(GridGetCell(g, 5, 1), "13.30");

  GridInsertRow(g, "", 5);  // right above the sum row: summed from now on
  EXPECT_EQ(GridGetCell(g, 6, 1), "13.30");
  GridSetCell(g, 5, 1, "100");
  EXPECT_EQ(GridGetCell(g, 6, 1), "113.30");
  GridInsertRow(g, "", 0);  // above everything: the sum moves along
  EXPECT_EQ(GridGetCell(g, 7, 1), "113.30");
  GridDeleteRow(g, 3);  // the row with 1.10
  EXPECT_EQ(GridGetCell(g, 6, 1), "112.20");

  EXPECT_TRUE(GridClearColumnSum(g, 1));
  GridSetCell(g, 3, 1, "0");
  EXPECT_EQ(GridGetCell(g, 6, 1), "112.20");  // no longer follows
  GridSetColumnSum(g, 1, 2, 5, 6);
  GridDeleteRow(g, 6);  // the result row goes: the sum goes
  EXPECT_TRUE(g.model().sums().empty());
}

// The travel claim: a product column that feeds a sum.
TEST(GridSums, FormulaColumnFeedsTheSum) {
  GridControl g;
  GridSetColumnCount(g, 3);
  GridSetRowCount(g, 4);
  GridSetFixedRows(g, 1);
  GridColumnDecimals(g, 2, 2);
  EXPECT_TRUE(GridColumnFormula(g, 2, 0, 1, 3));
  EXPECT_FALSE(GridColumnFormula(g, 2, 0, 1, 5));
  GridSetColumnSum(g, 2, 1, 2, 3);
  GridSetCell(g, 1, 0, "3");
  GridSetCell(g, 1, 1, "45.5");
  GridSetCell(g, 2, 0, "2");
  EXPECT_EQ(GridGetCell(g, 1, 2), "136.50");
  EXPECT_EQ(GridGetCell(g, 2, 2), "0.00");  // one operand empty counts 0
  EXPECT_EQ(GridGetCell(g, 3, 2), "136.50");
  GridSetCell(g, 2, 1, "10");
  EXPECT_EQ(GridGetCell(g, 3, 2), "156.50");
  EXPECT_EQ(GridGetCell(g, 0, 2), "");  // the title row is left alone
}

// A column without fixed decimals shows sums and differences as the typed
// decimals add up, never the binary noise of the double sum.
TEST(GridSums, PlainColumnsAddAsDecimals) {
  GridControl g;
  GridSetColumnCount(g, 3);
  GridSetRowCount(g, 4);
  GridColumnFormula(g, 2, 0, 1, 2);  // column 2 = column 0 - column 1
  GridSetColumnSum(g, 0, 0, 2, 3);
  GridSetCell(g, 0, 0, "0.1");
  GridSetCell(g, 1, 0, "0.2");
  EXPECT_EQ(GridGetCell(g, 3, 0), "0.3");
  GridSetCell(g, 0, 1, "0.3");
  EXPECT_EQ(GridGetCell(g, 0, 2), "-0.2");
}

TEST(GridFormats, CellReadsFollowRangeWrites) {
  GridControl g;
  Fill(g, 3, 3);
  EXPECT_EQ(GridCellBackColour(g, 1, 1), 0xFFFFFF);  // the grid's background until set
  GridRangeBackColour(g, 1, 0, 1, 2, 0xFFFF);        // a row marked yellow
  GridRangeTextColour(g, 0, 0, 2, 0, 255);
  GridRangeFontName(g, 0, 0, 0, 2, "黑体");
  GridRangeFontSize(g, 0, 0, 0, 2, 14);
  GridRangeFontStyle(g, 0, 0, 0, 2, grid::kBold | grid::kStrikeOut);
  GridRangeMargin(g, 2, 2, 2, 2, 7);
  EXPECT_EQ(GridCellBackColour(g, 1, 2), 0xFFFF);
  EXPECT_EQ(GridCellBackColour(g, 2, 2), 0xFFFFFF);
  EXPECT_EQ(GridCellTextColour(g, 2, 0), 255);
  EXPECT_EQ(GridCellTextColour(g, 2, 1), 0);
  EXPECT_EQ(GridCellFontName(g, 0, 1), "黑体");
  EXPECT_EQ(GridCellFontName(g, 1, 1), "宋体");
  EXPECT_EQ(GridCellFontSize(g, 0, 2), 14);
  EXPECT_EQ(GridCellFontStyle(g, 0, 0), grid::kBold | grid::kStrikeOut);
  EXPECT_EQ(GridCellMargin(g, 2, 2), 7);
  EXPECT_EQ(GridCellMargin(g, 1, 1), 2);

  // Title cells and stripes read back as drawn; a cell's own colour wins.
  GridSetFixedRows(g, 1);
  GridZebraStripes(g, 1, 0xEEEEEE, 0xDDDDDD);
  EXPECT_EQ(GridCellBackColour(g, 0, 0), GridGetSettings(g).titleBackColour);
  EXPECT_EQ(GridCellBackColour(g, 1, 0), 0xFFFF);
  EXPECT_EQ(GridCellBackColour(g, 2, 0), 0xDDDDDD);
}

TEST(GridFormats, AlignmentAsSetOrByColumnType) {
  GridControl g;
  Fill(g, 2, 3);
  GridColumnType(g, 1, grid::kNumber);
  GridColumnType(g, 2, grid::kCheck);
  EXPECT_EQ(GridCellAlignment(g, 0, 0), 1);
  EXPECT_EQ(GridCellAlignment(g, 0, 1), 3);
  EXPECT_EQ(GridCellAlignment(g, 0, 2), 2);
  EXPECT_FALSE(GridRangeAlignment(g, 0, 0, 1, 2, 4));
  EXPECT_TRUE(GridRangeAlignment(g, 1, 2, 0, 0, 3));  // corners in any order
  EXPECT_EQ(GridCellAlignment(g, 0, 0), 3);
}

TEST(GridSelection, RangeAllAndCorners) {
  GridControl g;
  Fill(g, 5, 4);
  EXPECT_TRUE(GridSelectRange(g, 3, 2, 1, 0));
  EXPECT_EQ(GridSelectionStartRow(g), 1);
  EXPECT_EQ(GridSelectionStartColumn(g), 0);
  EXPECT_EQ(GridSelectionEndRow(g), 3);
  EXPECT_EQ(GridSelectionEndColumn(g), 2);
  EXPECT_TRUE(GridSelectAll(g));
  EXPECT_EQ(GridSelectionEndRow(g), 4);
  EXPECT_EQ(GridSelectionEndColumn(g), 3);
  GridSetCurrentCell(g, 2, 2);
  EXPECT_EQ(GridSelectionStartRow(g), 2);
  EXPECT_EQ(GridSelectionEndColumn(g), 2);
}

TEST(GridGeometry, SizesAndWidths) {
  GridControl g;
  Fill(g, 3, 3);
  GridSetColumnWidth(g, 0, 0);  // hidden
  GridSetColumnWidth(g, 1, 120);
  EXPECT_EQ(GridContentWidth(g), 0 + 120 + 80);
  GridSetCommonRowHeight(g, 30);
  GridInsertRow(g);
  EXPECT_EQ(GridRowHeight(g, 3), 30);
  GridSetCommonColumnWidth(g, 60);
  EXPECT_EQ(GridColumnWidth(g, 1), 60);
  g.resize(400, 200);
  EXPECT_EQ(GridWidth(g), 400);
}
