/*
 * Turns a card page kept in its own units into a copy sized in pixels, for the screen or for
 * print, and translates the grid's current cell between counting from 0 and from 1. Showing and
 * printing share one scaling step. The print model takes its sizes from the page again, not from
 * the zoomed grid, and only the pictures from what is shown.
 */
#include "personnel/card_view.h"

#include <algorithm>
#include <cmath>

#include "platform/grid/grid_print.h"

namespace personnel::editing {

namespace {

using platform::grid::GridModel;

int HeldZoom(int zoom) { return std::clamp(zoom, 10, 400); }

// Grid pixels across an A4 page between margins of 19 mm, at 96 pixels an inch.
constexpr int kPrintWidth = 650;

GridModel Scaled(const GridModel& page, int zoom) {
  GridModel shown = page;
  for (int r = 0; r < shown.rowCount(); ++r) shown.setRowHeight(r, CardPixels(page.rowHeight(r), zoom));
  for (int c = 0; c < shown.columnCount(); ++c) shown.setColumnWidth(c, CardPixels(page.columnWidth(c), zoom));
  shown.updateSettings([&](platform::grid::GridSettings& s) {
    // Integer arithmetic with a floor of 6: size 12 becomes 16 at zoom 136, and at zoom 10 the
    // result 1 is raised to 6.
    s.fontSize = std::max(6, s.fontSize * HeldZoom(zoom) / 100);
    s.rowResizable = false;
    s.columnResizable = false;
    s.lineColour = 0x000000;
  });
  return shown;
}

}  // namespace

int CardPixels(int units, int zoom) {
  // At least one pixel, so a narrow row or column does not vanish: 1 unit at zoom 100 is 0.38,
  // which rounds to 0.
  return std::max(1, static_cast<int>(std::lround(units * static_cast<double>(HeldZoom(zoom)) / 260.0)));
}

void ShowCardPage(platform::grid::GridControl& grid, const GridModel& page, int zoom) {
  if (grid.isEditing()) grid.cancelEdit();
  const int row = grid.model().currentRow(), column = grid.model().currentColumn();
  grid.model().assignContent(Scaled(page, zoom));
  if (grid.model().isValid(row, column)) grid.model().setCurrent(row, column);
  grid.viewport()->update();
}

GridModel CardPrintModel(const GridModel& shown, const GridModel& page) {
  const int units = std::max(1, page.totalWidth());
  // A page 2000 units wide gets 169000 / 2000 = zoom 84, about 646 pixels; one of 1000 units would
  // get 169 and is held to 100.
  GridModel printed = Scaled(page, std::min(100, kPrintWidth * 260 / units));
  for (int r = 0; r < printed.rowCount(); ++r)
    for (int c = 0; c < printed.columnCount(); ++c)
      if (!shown.picture(r, c).empty()) printed.setPicture(r, c, shown.picture(r, c));
  printed.clearCurrent();
  return printed;
}

void PreviewCard(const GridModel& shown, const GridModel& page, QWidget* parent) {
  auto* preview = new platform::grid::GridPrintPreview(CardPrintModel(shown, page), parent);
  preview->setAttribute(Qt::WA_DeleteOnClose);
  preview->show();
}

CardCursor CurrentCardCell(const platform::grid::GridControl& grid) {
  const GridModel& m = grid.model();
  if (!m.isValid(m.currentRow(), m.currentColumn())) return {};
  const platform::grid::CellRange& s = m.selection();
  CardCursor cursor{m.currentRow() + 1, m.currentColumn() + 1, 1, 1};
  if (m.isValidRange(s)) {
    cursor.rows = s.bottom - s.top + 1;
    cursor.columns = s.right - s.left + 1;
  }
  return cursor;
}

void SetCurrentCardCell(platform::grid::GridControl& grid, int row, int column) {
  grid.model().setCurrent(row - 1, column - 1);
  grid.viewport()->update();
}

}  // namespace personnel::editing
