#pragma once
// A card page shown in a grid control at a zoom: the control shows a copy of
// the page whose row heights and column widths are the card's units at the
// zoom (a unit is zoom / 260 pixels), so the page itself keeps its units.
// Cell texts the user types go back to the page.
#include "personnel/card_page.h"
#include "platform/grid/grid_control.h"

namespace personnel::editing {

inline constexpr int kDefaultCardZoom = 136;

// Pixels of `units` at `zoom` (percent); zoom is held to 10..400.
int CardPixels(int units, int zoom);

// Shows `page` in `grid` at `zoom`, keeping the current cell where it can.
void ShowCardPage(platform::grid::GridControl& grid, const platform::grid::GridModel& page, int zoom);

// The card as printed: sized to the width of an A4 page between its margins
// (never larger than at zoom 100), with the pictures of the shown card.
platform::grid::GridModel CardPrintModel(const platform::grid::GridModel& shown, const platform::grid::GridModel& page);
// The print preview of that card (non-modal; it goes when closed).
void PreviewCard(const platform::grid::GridModel& shown, const platform::grid::GridModel& page, QWidget* parent);

// The current cell and the selected block of the shown card, from 1 (0: none).
struct CardCursor {
  int row = 0, column = 0, rows = 0, columns = 0;
};
CardCursor CurrentCardCell(const platform::grid::GridControl& grid);
void SetCurrentCardCell(platform::grid::GridControl& grid, int row, int column);

}  // namespace personnel::editing
