/*
 * Lays out the claim grid and carries leg data in and out of it. The grid control holds all the
 * state: typed text goes through ReadClaimCell into its cell and the row is then recomputed,
 * ClaimGridRows reads the legs back as text, and FillClaimGrid replaces them with stored ones.
 * Grid rows below kClaimTitleRows are legs, so a leg's index is its grid row less kClaimTitleRows.
 * Functions that add or replace leg rows finish by setting the computed columns read-only again.
 */
#include "documents/travel_grid.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/money.h"
#include "documents/travel_claim.h"
#include "platform/grid/grid_operations.h"
#include "platform/text/number_text.h"

namespace documents {

namespace {

using platform::grid::GridControl;
namespace grid = platform::grid;

constexpr int kLastColumn = kClaimColumns - 1;

void KeepComputedColumnsReadOnly(GridControl& g) {
  const int last = platform::GridRowCount(g) - 1;
  // With the two title rows alone last is 1, below the first leg row 2, and there is no range to
  // set.
  if (last < kClaimTitleRows) return;
  for (const int column : {kClaimTravelAmount, kClaimStayAmount, kClaimRowTotal})
    platform::GridRangeReadOnly(g, kClaimTitleRows, column, last, column, true);
}

}  // namespace

void SetUpTravelGrid(GridControl& g, const TravelHistories& histories) {
  platform::GridClear(g);
  platform::GridSetRowCount(g, kClaimTitleRows);
  platform::GridSetFixedRows(g, kClaimTitleRows);
  platform::GridSetFixedColumns(g, 0);
  platform::GridSetColumnCount(g, kClaimColumns);
  // Each entry is first row, first column, last row, last column: {0, 7, 0, 9} joins three cells
  // of the top row into a group title, {0, 4, 1, 4} joins both title rows of a column that has no
  // group.
  for (const auto [r1, c1, r2, c2] :
       {std::array{0, 0, 0, 1}, std::array{0, 2, 0, 3}, std::array{0, 7, 0, 9}, std::array{0, 10, 0, 12},
        std::array{0, 4, 1, 4}, std::array{0, 5, 1, 5}, std::array{0, 6, 1, 6}, std::array{0, 13, 1, 13}})
    platform::GridMergeRange(g, r1, c1, r2, c2);
  platform::GridRangeFontStyle(g, 0, 0, 1, kLastColumn, grid::kBold);
  platform::GridRangeAlignment(g, 0, 0, 1, kLastColumn, grid::kAlignCentre);
  const char* groupTitles[] = {"日期",     "", "起讫地点", "",         "飞机车船费", "住宿费", "杂费",
                               "途中补助", "", "",         "住勤补助", "",           "",       "小计"};
  for (int c = 0; c < kClaimColumns; ++c) {
    // An empty entry is skipped: 起讫地点 is written at column 2, while column 3, covered by the same
    // merge, is left alone.
    if (*groupTitles[c]) platform::GridSetCell(g, 0, c, groupTitles[c]);
    if (*kClaimSubtitles[c]) platform::GridSetCell(g, 1, c, kClaimSubtitles[c]);
  }
  for (int c = 0; c < kClaimColumns; ++c) {
    // Columns up to kClaimTo pick from lists. The later ones take numbers, whole for the two day
    // counts and with two decimals for amounts and rates.
    const bool list = c <= kClaimTo;
    platform::GridColumnType(g, c, list ? grid::kList : grid::kNumber);
    if (!list) platform::GridColumnDecimals(g, c, c == kClaimTravelDays || c == kClaimStayDays ? 0 : 2);
  }
  for (int m = 1; m <= 12; ++m) platform::GridColumnAddListItem(g, kClaimMonth, platform::ToText(m));
  for (int d = 1; d <= 31; ++d) platform::GridColumnAddListItem(g, kClaimDay, platform::ToText(d));
  // These are the places remembered at set-up; one remembered later has to be added to the column
  // by whoever calls Remember.
  for (const std::string& place : histories.List(TravelHistory::From))
    platform::GridColumnAddListItem(g, kClaimFrom, place);
  for (const std::string& place : histories.List(TravelHistory::To))
    platform::GridColumnAddListItem(g, kClaimTo, place);
}

void InsertClaimRow(GridControl& g) {
  platform::GridInsertRow(g);
  // Done after the insert, since the range is measured from the row count and must take in the new
  // leg.
  KeepComputedColumnsReadOnly(g);
}

void ClearClaimRows(GridControl& g) {
  const int rows = platform::GridRowCount(g);
  // Cutting back to the titles drops the legs with their contents, and growing again brings back
  // empty rows. The count has to be read before the cut, which would otherwise lose it.
  platform::GridSetRowCount(g, kClaimTitleRows);
  platform::GridSetRowCount(g, rows);
  KeepComputedColumnsReadOnly(g);
}

void RecomputeClaimRow(GridControl& g, int row) {
  // A row outside the legs is ignored, so callers may pass on the row of a grid event unchecked.
  if (row < kClaimTitleRows || row >= platform::GridRowCount(g)) return;
  std::vector<std::string> cells;
  for (int c = 0; c < kClaimColumns; ++c) cells.push_back(platform::GridGetCell(g, row, c));
  // The allowances to the fen, as the claims before kept them ("60.00"); the total as read ("310").
  for (const auto [amount, days, rate] : {std::array{kClaimTravelAmount, kClaimTravelDays, kClaimTravelRate},
                                          std::array{kClaimStayAmount, kClaimStayDays, kClaimStayRate}}) {
    const std::optional<core::Money> allowance = ClaimAllowance(cells[days], cells[rate]);
    // An allowance that cannot be worked out blanks the cell, so an amount from earlier figures
    // does not linger. 3 days at a rate of 20 give "60.00".
    platform::GridSetCell(g, row, amount, allowance ? core::CentsText(*allowance) : std::string());
  }
  const std::optional<core::Money> total = ClaimRowTotal(cells);
  platform::GridSetCell(g, row, kClaimRowTotal, total ? total->ToText() : std::string());
}

void TypeIntoClaimCell(GridControl& g, int row, int column, const std::string& typed, std::string* refusal) {
  // ReadClaimCell counts legs from zero, so grid row 2 is passed as leg 0. Title text is kept as
  // typed and has no refusal.
  const ClaimCellText cell =
      row < kClaimTitleRows ? ClaimCellText{typed, {}} : ReadClaimCell(row - kClaimTitleRows, column, typed);
  // The cell is stored before the row is recomputed, because RecomputeClaimRow reads its figures
  // from the grid.
  platform::GridSetCell(g, row, column, cell.kept);
  RecomputeClaimRow(g, row);
  // Set on success too, to an empty text, so the caller can test it without clearing it first;
  // null means the reason is not wanted.
  if (refusal) *refusal = cell.refusal;
}

core::TextTable ClaimGridRows(const GridControl& g) {
  core::TextTable rows;
  // Rows come out in grid order with blank legs included; a grid with titles alone gives an empty
  // table.
  for (int r = kClaimTitleRows; r < platform::GridRowCount(g); ++r) {
    std::vector<std::string>& cells = rows.emplace_back();
    for (int c = 0; c < kClaimColumns; ++c) cells.push_back(platform::GridGetCell(g, r, c));
  }
  return rows;
}

void FillClaimGrid(GridControl& g, const std::vector<ClaimLeg>& legs) {
  // Cut to the titles first, so that no cell of a longer claim shown before stays behind.
  platform::GridSetRowCount(g, kClaimTitleRows);
  platform::GridSetRowCount(g, kClaimTitleRows + static_cast<int>(legs.size()));
  for (std::size_t leg = 0; leg < legs.size(); ++leg) {
    const std::vector<std::string> cells = ClaimLegCells(legs[leg]);
    // The amounts and the total are taken from these cells as well, not recomputed; ClaimLegCells
    // must give at least kClaimColumns cells.
    for (int c = 0; c < kClaimColumns; ++c)
      platform::GridSetCell(g, kClaimTitleRows + static_cast<int>(leg), c, cells[c]);
  }
  KeepComputedColumnsReadOnly(g);
}

void SpreadClaimColumns(GridControl& g, int width) {
  // The shares add up to 0.98, and fractions of a pixel are cut off, so the columns stay inside
  // the grid: at a width of 800 they take about 784.
  static constexpr double kShares[kClaimColumns] = {0.05, 0.05, 0.1,  0.1,  0.08, 0.08, 0.08,
                                                    0.05, 0.06, 0.07, 0.05, 0.06, 0.07, 0.08};
  for (int c = 0; c < kClaimColumns; ++c) platform::GridSetColumnWidth(g, c, static_cast<int>(kShares[c] * width));
}

}  // namespace documents
