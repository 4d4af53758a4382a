// A grid's rows kept as one separated text, and the grid filled from it again.
#include "core/grid_record_list.h"

#include <gtest/gtest.h>

#include "platform/grid/grid_operations.h"

namespace {

using platform::grid::GridControl;

// A grid with a title row and the given rows below it.
void Fill(GridControl& grid, const std::vector<std::vector<std::string>>& rows, int columns) {
  // The size is set before the cells are written, with one row more than the data for the titles.
  // A data row may be shorter than the column count; its remaining cells are not written.
  platform::GridSetColumnCount(grid, columns);
  platform::GridSetRowCount(grid, static_cast<int>(rows.size()) + 1);
  for (int c = 0; c < columns; ++c) platform::GridSetCell(grid, 0, c, "标题" + std::to_string(c));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      platform::GridSetCell(grid, static_cast<int>(r) + 1, static_cast<int>(c), rows[r][c]);
}

// An empty cell inside a row just leaves two separators side by side, as in 1001**+. An empty last
// cell would leave the text ending in a separator, so a blank follows it: the cells 3, 5 and
// nothing become "3*5* ". A grid with titles only gives an empty text.
TEST(GridToRecordList, RowsBelowTheTitlesWithABlankAfterATrailingSeparator) {
  const struct {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    int columns;
    const char* row;
    const char* cell;
    const char* text;
  } cases[] = {
      {"formula terms",
       {{"1001", "", "+", "期末", "借方", "1"}, {"1002", "01", "-", "期初", "余额", "2"}},
       6,
       "#",
       "*",
       "1001**+*期末*借方*1#1002*01*-*期初*余额*2"},
      {"an empty last cell", {{"3", "5", ""}}, 3, "#", "*", "3*5* "},
      {"an empty last row", {{"a", "b"}, {"", ""}}, 2, "&", "!", "a!b&! "},
      {"one column, last row empty", {{"a"}, {""}}, 1, "#", "*", "a# "},
      {"the title row only", {}, 3, "&", "!", ""},
  };
  for (const auto& c : cases) {
    GridControl grid;
    Fill(grid, c.rows, c.columns);
    EXPECT_EQ(core::GridToRecordList(grid, c.row, c.cell), c.text) << c.name;
  }
}

TEST(RecordListToGrid, FillsRowsBelowTheTitleAsWideAsTheFirstRow) {
  GridControl grid;
  // Starts wider than the new text needs, so the call has to take a column away as well as replace
  // the cells.
  Fill(grid, {{"old", "old", "old", "old"}, {"old"}, {"old"}}, 4);
  // The first row, 1*2*3, sets the width to 3. The second has two cells and gets an empty third,
  // and the fourth cell of the last row, 9, is dropped. Three rows plus the titles make 4.
  core::RecordListToGrid(grid, "1*2*3#4*5#6*7*8*9", "#", "*");
  EXPECT_EQ(platform::GridRowCount(grid), 4);
  EXPECT_EQ(platform::GridColumnCount(grid), 3);
  EXPECT_EQ(platform::GridGetCell(grid, 0, 0), "标题0");
  const std::vector<std::vector<std::string>> expected = {{"1", "2", "3"}, {"4", "5", ""}, {"6", "7", "8"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(platform::GridGetCell(grid, r + 1, c), expected[r][c]) << r << "," << c;

  // An empty text removes the data rows and leaves the title row standing.
  core::RecordListToGrid(grid, "", "#", "*");
  EXPECT_EQ(platform::GridRowCount(grid), 1);
}

TEST(RecordListToGrid, GivesBackWhatGridToRecordListKept) {
  GridControl source;
  // The first row ends in an empty cell and is not the last row, so this also covers the added
  // blank in the middle of the text.
  Fill(source, {{"2", "3", "", "1", "+", "2", ""}, {"4", "9", "5/6", "2", "-", "3", "4"}}, 7);
  const std::string kept = core::GridToRecordList(source, "#", "*");
  GridControl target;
  core::RecordListToGrid(target, kept, "#", "*");
  ASSERT_EQ(platform::GridRowCount(target), 3);
  ASSERT_EQ(platform::GridColumnCount(target), 7);
  EXPECT_EQ(platform::GridGetCell(target, 2, 2), "5/6");
  EXPECT_EQ(platform::GridGetCell(target, 1, 6), " ");  // the blank that kept the empty last cell
  // The round trip is stable from the first text on: the cell now holds a real blank, so no second
  // one is added. The grids themselves differ in that cell, empty in the source and blank in the
  // target.
  EXPECT_EQ(core::GridToRecordList(target, "#", "*"), kept);
}

}  // namespace
