/*
 * Paints the five message box icons with QPainter into one transparent 200 x 40 strip and hands it
 * out as PNG bytes. The bytes are made on the first request and the same vector is returned from
 * then on. A second function gives the x at which the cell of an icon type starts, so the order of
 * the cells in the painting loop and the offsets in that switch must change together.
 */
#include "uikit/message_box_icons.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace uikit {
namespace {

QImage BuildIcons() {
  QImage sprite(200, 40, QImage::Format_ARGB32);
  sprite.fill(Qt::transparent);
  QPainter p(&sprite);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor circles[5] = {QColor(214, 40, 40), QColor(240, 140, 20), QColor(30, 110, 220), QColor(30, 110, 220),
                             QColor(40, 170, 70)};
  for (int i = 0; i < 5; ++i) {
    // Cell i covers x from 40 * i to 40 * i + 40, so cell 2 has its centre at (100, 20). The
    // radius of 18 leaves 2 px clear on each side, which keeps neighbouring cells apart.
    const QPointF c(40 * i + 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(circles[i]);
    p.drawEllipse(c, 18, 18);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (i) {
      case 0:  // cross
        p.drawLine(c + QPointF(-7, -7), c + QPointF(7, 7));
        p.drawLine(c + QPointF(-7, 7), c + QPointF(7, -7));
        break;
      case 1:  // exclamation mark
        p.drawLine(c + QPointF(0, -10), c + QPointF(0, 3));
        p.drawPoint(c + QPointF(0, 10));
        break;
      case 2: {  // question mark
        QPainterPath hook;
        hook.moveTo(c + QPointF(-6, -5));
        hook.cubicTo(c + QPointF(-6, -13), c + QPointF(7, -13), c + QPointF(6, -5));
        hook.cubicTo(c + QPointF(5, 0), c + QPointF(0, 0), c + QPointF(0, 4));
        p.drawPath(hook);
        p.drawPoint(c + QPointF(0, 10));
        break;
      }
      case 3:  // letter i
        p.drawPoint(c + QPointF(0, -9));
        p.drawLine(c + QPointF(0, -3), c + QPointF(0, 10));
        break;
      default:  // tick
        p.drawPolyline(QPolygonF({c + QPointF(-8, 0), c + QPointF(-2, 7), c + QPointF(9, -7)}));
        break;
    }
  }
  return sprite;
}

}  // namespace

const std::vector<std::uint8_t>& MessageBoxIconSpritePng() {
  static const std::vector<std::uint8_t> bytes = [] {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    BuildIcons().save(&buffer, "PNG");
    return std::vector<std::uint8_t>(png.begin(), png.end());
  }();
  return bytes;
}

// 16 has no case of its own and lands on the default, x 0. So does 0, which means the result alone
// cannot tell the cross from no icon.
int MessageBoxIconCellX(int iconType) {
  switch (iconType) {
    case 48: return 40;
    case 32: return 80;
    case 64: return 120;
    case 128: return 160;
    default: return 0;
  }
}

}  // namespace uikit
