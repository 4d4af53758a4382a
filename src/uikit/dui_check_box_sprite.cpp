// The four 17 x 17 cells of the check-box sprite, drawn once and kept as PNG.
#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "uikit/dui_check_box.h"

namespace uikit {
namespace {

// Draws one cell in its own coordinates from 0 to 16; save and restore keep the shift and the
// render hints from carrying over to the next cell.
void PaintCheckCell(QPainter& p, int left, bool checked, bool highlighted) {
  p.save();
  p.translate(left, 0);
  p.setRenderHint(QPainter::Antialiasing, true);
  if (highlighted) {
    p.setPen(QPen(QColor(96, 200, 253, 170), 1.0));
    p.setBrush(Qt::NoBrush);
    // Edges at half pixels centre the 1-wide pen on pixel rows and columns 0 and 16, so the
    // straight sides fill whole pixels.
    p.drawRoundedRect(QRectF(0.5, 0.5, 16, 16), 2, 2);
  }
  QLinearGradient frame(0, 1, 0, 16);
  frame.setColorAt(0, QColor(56, 100, 126));
  frame.setColorAt(1, QColor(56, 120, 159));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(2, 2, 13, 13), QBrush(frame));
  // The 9 x 9 white square inside the 13 x 13 gradient leaves a frame two pixels wide on each
  // side.
  p.fillRect(QRect(4, 4, 9, 9), Qt::white);
  if (checked) {
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath mark;
    mark.moveTo(4.5, 8.5);
    mark.lineTo(7.5, 12.0);
    mark.lineTo(16.5, 1.0);
    p.setPen(QPen(QColor(0, 54, 99), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
  }
  p.restore();
}

std::vector<std::uint8_t> DrawSprite() {
  QImage sprite(4 * DuiCheckBox::kCell, DuiCheckBox::kCell, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is cleared before the cells are painted.
  sprite.fill(Qt::transparent);
  QPainter p(&sprite);
  PaintCheckCell(p, DuiCheckBox::kCellUnchecked, false, false);
  PaintCheckCell(p, DuiCheckBox::kCellUncheckedHot, false, true);
  PaintCheckCell(p, DuiCheckBox::kCellChecked, true, false);
  PaintCheckCell(p, DuiCheckBox::kCellCheckedHot, true, true);
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  sprite.save(&buffer, "PNG");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

// The sprite is drawn on the first call only; the static vector keeps the returned reference valid
// afterwards.
const std::vector<std::uint8_t>& CheckBoxSpritePng() {
  static const std::vector<std::uint8_t> png = DrawSprite();
  return png;
}

}  // namespace uikit
