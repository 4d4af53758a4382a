#pragma once
// The claim grid: two title rows with merged group titles, one row per leg of
// the trip below them, the allowance amounts (days times rate) and the row
// total kept by the program from the figures that read, the
// place columns offering the remembered places.
#include <string>
#include <vector>

#include "core/text_table.h"
#include "documents/travel_claim.h"
#include "documents/travel_histories.h"
#include "platform/grid/grid_control.h"

namespace documents {

void SetUpTravelGrid(platform::grid::GridControl& grid, const TravelHistories& histories);

// A new empty leg at the end; the computed columns of every leg stay read-only.
void InsertClaimRow(platform::grid::GridControl& grid);
// Every leg emptied, the number of rows kept.
void ClearClaimRows(platform::grid::GridControl& grid);
// The allowance amounts (days times rate) and the total of `row` from its figures,
// each blank where a figure it needs does not read (nothing for a title row).
void RecomputeClaimRow(platform::grid::GridControl& grid, int row);

// A text typed into a leg's cell, as the window stores it: a figure as read, a
// text that does not read as typed, to be mended (*refusal says why), and the
// row's amounts and total from what reads.
void TypeIntoClaimCell(platform::grid::GridControl& grid, int row, int column, const std::string& typed,
                       std::string* refusal);

// The legs' rows below the titles, every cell as text, as the grid shows them
// (ReadClaimLegs reads them).
core::TextTable ClaimGridRows(const platform::grid::GridControl& grid);
// Stored legs back into the grid below the titles, their cells as
// ClaimLegCells gives them.
void FillClaimGrid(platform::grid::GridControl& grid, const std::vector<ClaimLeg>& legs);

// Column widths as shares of `width` (the grid's width).
void SpreadClaimColumns(platform::grid::GridControl& grid, int width);

}  // namespace documents
