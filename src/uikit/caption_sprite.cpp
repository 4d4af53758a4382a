/*
 * Paints the caption-button faces at run time and hands them out as PNG bytes. BuildSprite walks
 * the cells from left to right, and for each one PaintCell lays down the background and PaintGlyph
 * draws the white symbol over it. The cell positions are a contract with DuiCaptionButton::CellX,
 * which cuts faces out by the same offsets.
 */
#include "uikit/caption_sprite.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace uikit {
namespace {

enum class Look { Normal, Hover, Pressed };

// The close button is tinted red and the others blue. Normal is a faint white sheen and hover
// fades from alpha 202 at the top to 26 at the bottom, so the window shows through both; pressed
// is fully opaque.
void PaintCell(QPainter& p, const QRect& cell, bool close, Look look) {
  QLinearGradient fill(cell.topLeft(), cell.bottomLeft());
  if (look == Look::Normal) {
    fill.setColorAt(0, QColor(255, 255, 255, 29));
    fill.setColorAt(1, QColor(255, 255, 255, 3));
  } else if (look == Look::Hover) {
    const QColor base = close ? QColor(244, 55, 11) : QColor(10, 178, 240);
    QColor top = base, bottom = base;
    top.setAlpha(202);
    bottom.setAlpha(26);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
  } else {
    fill.setColorAt(0, close ? QColor(177, 37, 0) : QColor(0, 137, 188));
    fill.setColorAt(1, close ? QColor(244, 76, 36) : QColor(6, 172, 233));
  }
  p.fillRect(cell, fill);
}

// White glyphs centred in a cell of rows 1..19.
void PaintGlyph(QPainter& p, const QRect& cell, int kind) {
  // Saved and restored so the pen and antialiasing don't carry over to the next cell's fill.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::white, 1.6));
  p.setBrush(Qt::NoBrush);
  // Taken as floating point: a close cell at x 0 has its centre at (19.5, 10.5), which whole
  // pixels couldn't express.
  const QPointF c = QRectF(cell).center();
  switch (kind) {
    case 0:  // close
      p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
      p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
      break;
    case 1:  // maximise
      p.drawRect(QRectF(c.x() - 5, c.y() - 4, 10, 8));
      break;
    case 2:  // restore
      p.drawRect(QRectF(c.x() - 5, c.y() - 2, 8, 6));
      p.drawPolyline(QPolygonF(
          {c + QPointF(-3, -2), c + QPointF(-3, -5), c + QPointF(5, -5), c + QPointF(5, 1), c + QPointF(3, 1)}));
      break;
    case 3:  // minimise
      p.drawLine(c + QPointF(-5, 3), c + QPointF(5, 3));
      break;
    case 4:  // menu: box with a down arrow
      p.drawRect(QRectF(c.x() - 6, c.y() - 5, 12, 10));
      p.drawPolyline(QPolygonF({c + QPointF(-3, -1), c + QPointF(0, 2), c + QPointF(3, -1)}));
      break;
    case 5: {  // shirt
      QPainterPath shirt;
      shirt.moveTo(c + QPointF(-2, -5));
      shirt.lineTo(c + QPointF(-6, -3));
      shirt.lineTo(c + QPointF(-4, 0));
      shirt.lineTo(c + QPointF(-3, -1));
      shirt.lineTo(c + QPointF(-3, 5));
      shirt.lineTo(c + QPointF(3, 5));
      shirt.lineTo(c + QPointF(3, -1));
      shirt.lineTo(c + QPointF(4, 0));
      shirt.lineTo(c + QPointF(6, -3));
      shirt.lineTo(c + QPointF(2, -5));
      shirt.closeSubpath();
      p.drawPath(shirt);
      break;
    }
    case 6:  // speech bubble
      p.drawRoundedRect(QRectF(c.x() - 6, c.y() - 5, 12, 8), 2, 2);
      p.drawLine(c + QPointF(-2, 3), c + QPointF(-4, 6));
      break;
    default:  // gear
      p.drawEllipse(c, 4.0, 4.0);
      for (int i = 0; i < 8; ++i) {
        // Each tooth starts from the unrotated state; without the save and restore the angles
        // would add up.
        p.save();
        p.translate(c);
        p.rotate(45.0 * i);
        p.drawLine(QPointF(4, 0), QPointF(6.5, 0));
        p.restore();
      }
      break;
  }
  p.restore();
}

QImage BuildSprite() {
  // The width is 120 for the close cells plus 7 * 3 cells of 29, which makes 729. Row 0 stays
  // transparent.
  QImage sprite(729, 20, QImage::Format_ARGB32);
  sprite.fill(Qt::transparent);
  QPainter p(&sprite);
  const Look looks[3] = {Look::Normal, Look::Hover, Look::Pressed};
  for (int i = 0; i < 3; ++i) {  // close: 39 wide, 40 apart
    const QRect cell(40 * i, 1, 39, 19);
    PaintCell(p, cell, true, looks[i]);
    PaintGlyph(p, cell, 0);
  }
  for (int kind = 1; kind <= 7; ++kind) {  // the 28-wide cells, 29 apart from x = 120
    for (int i = 0; i < 3; ++i) {
      // Kind 3, minimise, in its normal look starts at 120 + 29 * 6 = 294, the x that CellX
      // returns for style 16.
      const QRect cell(120 + 29 * (3 * (kind - 1) + i), 1, 28, 19);
      PaintCell(p, cell, false, looks[i]);
      PaintGlyph(p, cell, kind);
    }
  }
  return sprite;
}

}  // namespace

const std::vector<std::uint8_t>& CaptionSpritePng() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<std::uint8_t> bytes = [] {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    BuildSprite().save(&buffer, "PNG");
    return std::vector<std::uint8_t>(png.begin(), png.end());
  }();
  return bytes;
}

}  // namespace uikit
