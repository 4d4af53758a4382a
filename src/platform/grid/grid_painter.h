#pragma once
// Draws a block of grid cells with QPainter: backgrounds, texts, check boxes,
// pictures, cell lines, merged ranges and grid lines. The window and the printer
// both draw through here; one painter unit is one screen pixel of the grid.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>

#include "platform/grid/grid_model.h"

class QPainter;

namespace platform::grid {

QColor ToQColor(Colour colour);
Colour FromQColor(const QColor& colour);

// The font a cell is drawn with (sizes as pixels, so that a scaled printer
// painter draws them at the same size as the screen).
QFont CellFont(const GridModel& model, int row, int column);

// A cell's background as drawn, leaving out the selection and current-row
// highlights: its own colour, else the title, stripe or grid background.
Colour CellBackColour(const GridModel& model, int row, int column);

struct PaintOptions {
  bool interactive = true;  // current cell, selection and row highlight; off for printing
};

// Draws the cells of rows [block.top, block.bottom] and columns [block.left,
// block.right]; grid pixel (0, 0) lands at origin, nothing is drawn outside clip.
// Merged ranges that reach into the block are drawn whole (clipped).
void PaintBlock(QPainter& painter, const GridModel& model, const CellRange& block, QPoint origin,
                const QRect& clip, const PaintOptions& options);

}  // namespace platform::grid
