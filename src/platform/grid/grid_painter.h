#pragma once
// Draws a block of grid cells with QPainter: backgrounds, texts, check boxes,
// pictures, cell lines, merged ranges and grid lines. The window and the printer
// both draw through here; one painter unit is one screen pixel of the grid.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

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

// A cell's text as it is drawn in its rectangle. A figure (a number or currency cell,
// or a text that reads as a number, such as a total written as text) is never drawn
// with digits cut: one too wide for the cell is drawn with a smaller face, and one
// that does not fit even at the smallest is drawn as "###" filling the cell, with
// `whole` false (the grid shows the figure itself on hover). Other texts are drawn
// at the cell's face, wrapped or cut at the cell's edge.
struct DrawnText {
  QString text;
  QFont font;
  bool figure = false;  // drawn whole (smaller if need be) or as "###", never cut or wrapped
  bool whole = true;
};
DrawnText CellTextAsDrawn(const GridModel& model, int row, int column, const QRect& cell);

struct PaintOptions {
  bool interactive = true;  // current cell, selection and row highlight; off for printing
};

// Draws the cells of rows [block.top, block.bottom] and columns [block.left,
// block.right]; grid pixel (0, 0) lands at origin, nothing is drawn outside clip.
// Merged ranges that reach into the block are drawn whole (clipped).
void PaintBlock(QPainter& painter, const GridModel& model, const CellRange& block, QPoint origin, const QRect& clip,
                const PaintOptions& options);

}  // namespace platform::grid
