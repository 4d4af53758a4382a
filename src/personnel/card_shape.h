#pragma once
// The designer's changes to a registration card, made on the card page and the
// reference page alike so that the two keep the same shape. Rows and columns
// count from 1; a position outside the card changes nothing and gives false.
#include <string>

#include "personnel/card_page.h"

namespace personnel::editing {

bool InsertCardRowAbove(CardPages& pages, int row);
bool InsertCardRowBelow(CardPages& pages, int row);
bool DeleteCardRow(CardPages& pages, int row);
bool InsertCardColumnBefore(CardPages& pages, int column);
bool InsertCardColumnAfter(CardPages& pages, int column);
bool DeleteCardColumn(CardPages& pages, int column);
// Merges the block of `rows` x `columns` cells from (row, column).
bool MergeCardCells(CardPages& pages, int row, int column, int rows, int columns);
bool SplitCardCells(CardPages& pages, int row, int column);

// Binds a cell to a field: its name on both pages, its type code one cell to the
// right on the reference page. An empty name (the chooser's last item) clears all three.
bool BindCardCell(CardPages& pages, int row, int column, const std::string& fieldName, const std::string& typeCode);
// Whether a cell other than (row, column) is bound to the field: a second copy
// of a field would give the record two texts for one value.
bool FieldBoundElsewhere(const CardPages& pages, const std::string& fieldName, int row, int column);

// The card page made ready for the editor: labels read-only, value cells
// editable, the photo block a picture cell.
void MarkCardCellsForUse(CardPages& pages);
// ... and for designing: every cell editable, no picture cell.
void MarkCardCellsForDesign(CardPages& pages);
// The reference page takes the card page's row heights and column widths.
void CopyCardGeometry(CardPages& pages);

}  // namespace personnel::editing
