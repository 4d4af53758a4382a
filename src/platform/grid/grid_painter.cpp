/*
 * Turns a grid model into QPainter calls. PaintBlock walks a block of cells, and for each one
 * DrawCell paints layer over layer: background, highlights, content, cell line, grid lines.
 * Colours, fonts and fitted texts are worked out by small functions that read the model and change
 * nothing in it. Decoded pictures are the one thing kept between calls, in Qt's pixmap cache.
 * Highlights and the current-cell frame appear only when PaintOptions asks for them, so the same
 * path serves paper.
 */
#include "platform/grid/grid_painter.h"

#include <QByteArray>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <algorithm>
#include <vector>

#include "platform/grid/cell_text.h"

namespace platform::grid {

// Red sits in the lowest byte, then green, then blue: 0xFF8040 gives red 0x40, green 0x80, blue
// 0xFF. A negative value means no colour of its own and gives an invalid QColor.
QColor ToQColor(Colour c) {
  if (c < 0) return QColor();
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// The reverse of ToQColor; transparency is dropped, since a Colour has no place for it.
Colour FromQColor(const QColor& c) {
  if (!c.isValid()) return kDefaultColour;
  return static_cast<Colour>(c.red()) | (static_cast<Colour>(c.green()) << 8) | (static_cast<Colour>(c.blue()) << 16);
}

QFont CellFont(const GridModel& model, int row, int column) {
  const CellFormat& f = model.format(row, column);
  const GridSettings& s = model.settings();
  QFont font(QString::fromStdString(f.fontName.empty() ? s.fontName : f.fontName));
  // A cell size of 0 or less means the grid's size. The clamp keeps at least 1 point, so the pixel
  // size below cannot reach 0, which Qt refuses.
  const int points = std::clamp(f.fontSize > 0 ? f.fontSize : s.fontSize, 1, kMaxFontPoints);
  // Points become pixels at 96 to the inch, rounded down: 9 points give 12 pixels, 10 points give
  // 13.
  font.setPixelSize(points * 96 / 72);
  font.setBold(f.fontStyle & kBold);
  font.setItalic(f.fontStyle & kItalic);
  font.setUnderline(f.fontStyle & kUnderline);
  font.setStrikeOut(f.fontStyle & kStrikeOut);
  return font;
}

namespace {
// Either test is enough, so the fixed columns are titles on every row. Code that treats only the
// title rows specially compares with fixedRows() itself.
bool IsTitle(const GridModel& m, int row, int column) { return row < m.fixedRows() || column < m.fixedColumns(); }

// The smallest face a figure shrinks to, in pixels: below it digits stop being legible.
constexpr int kSmallestFigurePixels = 8;

// Whether a cell's shown text is a figure, which must be drawn whole or not at all: in a
// text, number or currency cell (a currency cell's symbol before it), digits with their
// sign, point, separators and blanks, nothing else.
bool IsFigure(const GridModel& m, int row, int column, const QString& shown) {
  // Only title rows are ruled out here; a number in a fixed column below them still counts as a
  // figure.
  if (row < m.fixedRows()) return false;
  const int type = m.cellType(row, column);
  if (type != kText && type != kNumber && type != kCurrency) return false;
  QString figure = shown;
  if (type == kCurrency) {
    // The symbol is taken off once, from the front, or its characters would fail the test below:
    // with the symbol "$", "$1,200.00" is judged as "1,200.00".
    const QString symbol = QString::fromStdString(CurrencySymbol(m.columnFormat(column)));
    if (!symbol.isEmpty() && figure.startsWith(symbol)) figure.remove(0, symbol.size());
  }
  bool digit = false;
  for (const QChar c : figure) {
    if (c.isDigit())
      digit = true;
    else if (!QStringLiteral(".,-+ ").contains(c))
      return false;
  }
  // At least one digit is needed, so a lone "-" stays ordinary text. In a text cell "2024-05-01"
  // passes as a figure, "12a" does not.
  return digit;
}

// A negative cell margin means the grid's margin; 0 is a real margin of none.
int MarginOf(const GridModel& m, int row, int column) {
  const int margin = m.format(row, column).margin;
  return margin >= 0 ? margin : m.settings().margin;
}
}  // namespace

// Measures the text at the cell's own font first, then tries smaller ones, and falls back to "#"
// signs when none fits. Texts that are not figures return at once, unmeasured.
DrawnText CellTextAsDrawn(const GridModel& m, int row, int column, const QRect& cell) {
  DrawnText drawn{QString::fromStdString(m.shownText(row, column)), CellFont(m, row, column)};
  drawn.figure = !drawn.text.isEmpty() && IsFigure(m, row, column, drawn.text);
  if (!drawn.figure) return drawn;
  // DrawCell insets the same rectangle by the same margin, so what fits this width fits there on
  // one line. The two must change together.
  const int width = cell.width() - 2 * MarginOf(m, row, column);
  if (QFontMetrics(drawn.font).horizontalAdvance(drawn.text) <= width) return drawn;
  QFont smaller = drawn.font;
  // Going down one pixel at a time makes the first size that fits the largest one. A font already
  // at the smallest size or below skips the loop and goes straight to the "#" signs.
  for (int pixels = drawn.font.pixelSize() - 1; pixels >= kSmallestFigurePixels; --pixels) {
    smaller.setPixelSize(pixels);
    if (QFontMetrics(smaller).horizontalAdvance(drawn.text) <= width) {
      drawn.font = smaller;
      return drawn;
    }
  }
  // As a spreadsheet does: the cell filled with "#" at its own face.
  const int hash = std::max(1, QFontMetrics(drawn.font).horizontalAdvance(QLatin1Char('#')));
  // Whole signs only: 50 pixels with a sign 8 wide give 6. A cell narrower than its margins makes
  // the width negative, and still gets one sign.
  drawn.text = QString(std::max(1, width / hash), QLatin1Char('#'));
  drawn.whole = false;
  return drawn;
}

Colour CellBackColour(const GridModel& m, int row, int column) {
  // Comes first, so that the lookups below run only for cells that exist.
  if (!m.isValid(row, column)) return kDefaultColour;
  const GridSettings& s = m.settings();
  const CellFormat& f = m.format(row, column);
  if (f.backColour >= 0) return f.backColour;
  if (IsTitle(m, row, column)) return s.titleBackColour;
  if (s.zebra.mode == 1 || s.zebra.mode == 2) {
    // Stripes count from the first row (or column) below the titles, which is odd.
    const int n = s.zebra.mode == 1 ? row - m.fixedRows() : column - m.fixedColumns();
    // n cannot be negative, because titles have returned above. With one title row, row 1 gives n
    // = 0 and the odd colour, row 2 the even one. A negative stripe colour falls through to the
    // grid's background.
    const Colour c = n % 2 == 0 ? s.zebra.odd : s.zebra.even;
    if (c >= 0) return c;
  }
  return s.backColour;
}

namespace {

// An alignment set on the cell wins; otherwise the cell's type decides. Check boxes are placed by
// this result as well as texts.
Qt::Alignment HorizontalAlignment(const GridModel& m, int row, int column) {
  switch (m.format(row, column).alignment) {
    case kAlignLeft: return Qt::AlignLeft;
    case kAlignCentre: return Qt::AlignHCenter;
    case kAlignRight: return Qt::AlignRight;
    default: break;
  }
  switch (m.cellType(row, column)) {
    case kNumber:
    case kCurrency: return Qt::AlignRight;
    case kCheck:
    case kPicture: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// Decoding on each repaint would be slow, so the pixmap is looked up first under a key made from
// the bytes. fromRawData only borrows them for the hash. Bytes that do not decode leave a null
// pixmap, which DrawPicture skips.
QPixmap Picture(const std::string& bytes) {
  const QString key = QStringLiteral("grid-picture-%1-%2")
                          .arg(qHash(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))))
                          .arg(bytes.size());
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
    QPixmapCache::insert(key, pixmap);
  }
  return pixmap;
}

void DrawPicture(QPainter& p, const QRect& r, const QPixmap& pix, int mode) {
  // The rectangle arrives already inset by a pixel on each side, so a very small cell can leave
  // nothing to draw in.
  if (pix.isNull() || r.width() <= 0 || r.height() <= 0) return;
  switch (mode) {
    case kStretch: p.drawPixmap(r, pix); break;
    // Source and target have the same size, so nothing is scaled and the part beyond the cell is
    // cut off.
    case kTopLeft: p.drawPixmap(r.topLeft(), pix, QRect(0, 0, r.width(), r.height())); break;
    case kTile: p.drawTiledPixmap(r, pix); break;
    case kCentre: {
      QRect target(QPoint(0, 0), pix.size());
      target.moveCenter(r.center());
      p.save();
      // A picture larger than the cell would otherwise spill over its neighbours. The clip only
      // narrows the one PaintBlock set, and restore() brings that back.
      p.setClipRect(r, Qt::IntersectClip);
      p.drawPixmap(target, pix);
      p.restore();
      break;
    }
    default: {  // fit: as large as fits, proportions kept
      // A 200 by 100 picture in a 50 by 50 cell becomes 50 by 25; a small picture is enlarged in
      // the same way.
      QSize size = pix.size().scaled(r.size(), Qt::KeepAspectRatio);
      QRect target(QPoint(0, 0), size);
      target.moveCenter(r.center());
      p.drawPixmap(target, pix);
      break;
    }
  }
}

void DrawCheckBox(QPainter& p, const QRect& r, Qt::Alignment align, bool ticked, const QColor& colour) {
  // The box is 13 pixels at most and leaves 2 pixels of the cell free: 10 pixels of height give a
  // box of 8. With 4 pixels or fewer nothing is drawn.
  const int side = std::min(13, std::min(r.width(), r.height()) - 2);
  if (side <= 2) return;
  int x = r.left() + (r.width() - side) / 2;
  if (align & Qt::AlignLeft) x = r.left();
  if (align & Qt::AlignRight) x = r.right() - side;
  QRect box(x, r.top() + (r.height() - side) / 2, side, side);
  p.setPen(QPen(colour, 1));
  p.setBrush(Qt::white);
  p.drawRect(box);
  if (!ticked) return;
  p.setPen(QPen(colour, 2));
  // The two strokes meet at 0.42 across and 0.75 down, as fractions of the side, so the tick
  // scales with the box.
  p.drawLine(QPointF(box.left() + side * 0.2, box.top() + side * 0.5),
             QPointF(box.left() + side * 0.42, box.top() + side * 0.75));
  p.drawLine(QPointF(box.left() + side * 0.42, box.top() + side * 0.75),
             QPointF(box.left() + side * 0.8, box.top() + side * 0.25));
}

void DrawCellLine(QPainter& p, const QRect& r, int line, const QColor& colour) {
  if (line == kNoLine) return;
  p.setPen(QPen(colour, 1));
  // QRect's right() and bottom() are the last pixels inside, so 1 is added to reach the outer
  // corner.
  const QPointF tl = r.topLeft(), br = QPointF(r.right() + 1, r.bottom() + 1);
  if (line == kDiagonal || line == kCross) p.drawLine(tl, br);
  if (line == kCross) p.drawLine(QPointF(r.right() + 1, r.top()), QPointF(r.left(), r.bottom() + 1));
  if (line == kDoubleDiagonal) {  // two lines from the top-left corner, as in a three-part heading
    p.drawLine(tl, QPointF(r.right() + 1, r.top() + r.height() * 0.6));
    p.drawLine(tl, QPointF(r.left() + r.width() * 0.6, r.bottom() + 1));
  }
}

// The order of the steps is the stacking order, so grid lines come last and no fill covers them.
// For a merged range rect is the whole span, while text and formats come from its top-left cell,
// given by row and column.
void DrawCell(QPainter& p, const GridModel& m, int row, int column, const QRect& rect, const PaintOptions& o) {
  const GridSettings& s = m.settings();
  const CellFormat& f = m.format(row, column);
  const ColumnFormat& col = m.columnFormat(column);
  const CellRange& sel = m.selection();
  // A selection of one cell gets no tint; PaintBlock's frame can mark the current cell instead.
  const bool selected = o.interactive && !sel.isSingleCell() && sel.contains(row, column);

  p.fillRect(rect, ToQColor(CellBackColour(m, row, column)));
  if (o.interactive && !IsTitle(m, row, column) && m.currentRow() >= 0) {
    const bool rowLit = s.displaySwitch[0] && row == m.currentRow();
    const bool columnLit = s.displaySwitch[2] && column == m.currentColumn();
    if (rowLit || columnLit) {
      QColor c = ToQColor(s.displayColour);
      // Partly transparent, so that the cell's own colour or stripe still shows through. The
      // selection tint below lies over this one where both apply.
      c.setAlpha(150);
      p.fillRect(rect, c);
    }
  }
  if (selected) {
    QColor c = ToQColor(s.highlightColour);
    c.setAlpha(160);
    p.fillRect(rect, c);
  }

  QColor textColour = ToQColor(f.textColour >= 0 ? f.textColour : s.textColour);
  // A text colour set on the cell itself survives selection; only the grid's default is replaced.
  if (selected && s.selectedTextColour >= 0 && f.textColour < 0) textColour = ToQColor(s.selectedTextColour);
  const int margin = MarginOf(m, row, column);
  const QRect inner = rect.adjusted(margin, 0, -margin, 0);
  const Qt::Alignment align = HorizontalAlignment(m, row, column);
  const std::string& text = m.text(row, column);

  // In title rows picture and check columns fail these tests and fall through to the text branch.
  // The inset of one pixel keeps the picture off the grid lines.
  if (m.cellType(row, column) == kPicture && row >= m.fixedRows()) {
    DrawPicture(p, rect.adjusted(1, 1, -1, -1), Picture(m.picture(row, column)), col.pictureMode);
  } else if (col.type == kCheck && row >= m.fixedRows()) {
    DrawCheckBox(p, inner, align, IsTicked(text), textColour);
  } else {
    // Title rows show their text as it is; the cell's type formats it below them.
    const DrawnText drawn = CellTextAsDrawn(m, row, column, rect);
    if (!drawn.text.isEmpty()) {
      p.setFont(drawn.font);
      p.setPen(textColour);
      // Long texts wrap only in cells tall enough for a second line; otherwise they are cut.
      // A figure is never wrapped: it was made to fit on one line.
      const bool wrap = !drawn.figure && inner.height() >= 2 * QFontMetrics(drawn.font).lineSpacing();
      p.drawText(inner, static_cast<int>(align | Qt::AlignVCenter | (wrap ? Qt::TextWordWrap : 0)), drawn.text);
    }
  }
  DrawCellLine(p, rect, f.line, textColour);

  const QColor lineColour = ToQColor(s.lineColour);
  // A pen of width 0 is one device pixel wide at any scale, so the lines stay hairlines on a
  // scaled printer painter.
  p.setPen(QPen(lineColour, 0));
  // Each cell draws only its bottom and right edges, which serve the next cells as top and left.
  // Row 0 and column 0 have no such neighbour and draw the missing edge themselves.
  if (s.lineType == kLinesHorizontal || s.lineType == kLinesBoth) {
    p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    if (row == 0) p.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
  }
  if (s.lineType == kLinesVertical || s.lineType == kLinesBoth) {
    p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    if (column == 0) p.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
  }
}

}  // namespace

void PaintBlock(QPainter& p, const GridModel& m, const CellRange& block, QPoint origin, const QRect& clip,
                const PaintOptions& o) {
  // An empty or reversed block returns before save(), so save and restore stay paired.
  if (block.top < 0 || block.left < 0 || block.bottom < block.top || block.right < block.left) return;
  p.save();
  p.setClipRect(clip, Qt::IntersectClip);
  // Sizes are differences of offsets, so for the last column columnLeft is asked for the index one
  // past the end. The model must answer that with the full width, and rowTop likewise with the
  // full height.
  auto cellRect = [&](const CellRange& span) {
    const int x = origin.x() + m.columnLeft(span.left);
    const int y = origin.y() + m.rowTop(span.top);
    return QRect(x, y, m.columnLeft(span.right + 1) - m.columnLeft(span.left),
                 m.rowTop(span.bottom + 1) - m.rowTop(span.top));
  };
  // Only the block's cells are visited, so the cost follows the visible area,
  // not the grid's size. A merged range is drawn whole, once, after the others.
  std::vector<CellRange> merged;
  for (int r = block.top; r <= block.bottom; ++r) {
    // Hidden rows and columns are skipped. A merged range with its first row hidden is still found
    // through its other cells.
    if (m.rowHeight(r) <= 0) continue;
    for (int c = block.left; c <= block.right; ++c) {
      if (m.columnWidth(c) <= 0) continue;
      const CellRange span = m.spanAt(r, c);
      // Every cell of a merged range yields the same span, so the search keeps the range from
      // being listed twice.
      if (span.isSingleCell())
        DrawCell(p, m, r, c, cellRect(span), o);
      else if (std::find(merged.begin(), merged.end(), span) == merged.end())
        merged.push_back(span);
    }
  }
  // The top-left cell may lie outside the block; it still supplies the content, and the clip cuts
  // what sticks out.
  for (const CellRange& span : merged) DrawCell(p, m, span.top, span.left, cellRect(span), o);
  // Drawn after all cells so that none paints over the frame. It surrounds the whole merged range
  // when the current cell is in one, and the inset keeps the thick pen inside.
  if (o.interactive && m.settings().displaySwitch[1] && m.currentRow() >= 0) {
    const CellRange cur = m.spanAt(m.currentRow(), m.currentColumn());
    p.setPen(QPen(QColor(0, 70, 160), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cellRect(cur).adjusted(1, 1, -1, -1));
  }
  p.restore();
}

}  // namespace platform::grid
