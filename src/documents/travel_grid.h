#pragma once
// The claim grid: two title rows with merged group titles, one row per leg of
// the trip below them, the allowance amounts kept by the grid as days times
// rate, the row total kept by the program, the place columns offering the
// remembered places.
#include "core/text_table.h"
#include "documents/travel_histories.h"
#include "platform/grid/grid_control.h"

namespace documents {

void SetUpTravelGrid(platform::grid::GridControl& grid, const TravelHistories& histories);

// A new empty leg at the end; the computed columns of every leg stay read-only.
void InsertClaimRow(platform::grid::GridControl& grid);
// Every leg emptied, the number of rows kept.
void ClearClaimRows(platform::grid::GridControl& grid);
// The row total of `row` from its amounts (nothing for a title row).
void RecomputeClaimRowTotal(platform::grid::GridControl& grid, int row);

// Rows from the second title row to the last, every cell as text: what the claim
// table keeps.
core::TextTable ClaimGridRows(const platform::grid::GridControl& grid);
// Stored rows back into the grid: the first is the second title row (the titles
// stay as set up), the others become the legs.
void FillClaimGrid(platform::grid::GridControl& grid, const core::TextTable& rows);

// Column widths as shares of `width` (the grid's width).
void SpreadClaimColumns(platform::grid::GridControl& grid, int width);

}  // namespace documents
