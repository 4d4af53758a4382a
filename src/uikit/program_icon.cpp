/*
 * Paints the program's icon at a requested pixel size and wraps it as a Win32 icon handle or a
 * QIcon of several sizes. Most measures are fractions of the side, so one routine serves all
 * sizes.
 */
#include "uikit/program_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace uikit {

QImage ProgramIconImage(int side) {
  // A side below 8, zero and negative included, is raised to 8, so the image can be larger than
  // asked for.
  side = std::max(side, 8);
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const qreal s = side;
  // The half pixel inset puts the 1 px outline, which is centred on the path, on whole pixels
  // inside the image.
  const QRectF tile(0.5, 0.5, s - 1, s - 1);
  const qreal corner = s * 0.22;

  // Tile: the blue of the caption buttons' pressed face, lighter at the top.
  QLinearGradient body(tile.topLeft(), tile.bottomLeft());
  body.setColorAt(0, QColor(38, 168, 236));
  body.setColorAt(1, QColor(0, 86, 170));
  p.setPen(QPen(QColor(0, 58, 120), 1));
  p.setBrush(body);
  p.drawRoundedRect(tile, corner, corner);

  // Glass: a soft white band over the upper half.
  QPainterPath gloss;
  gloss.addRoundedRect(tile.adjusted(1, 1, -1, -s * 0.5), corner * 0.8, corner * 0.8);
  QLinearGradient shine(tile.topLeft(), QPointF(tile.left(), tile.top() + s * 0.5));
  shine.setColorAt(0, QColor(255, 255, 255, 120));
  shine.setColorAt(1, QColor(255, 255, 255, 20));
  p.fillPath(gloss, shine);

  // The yen sign: two arms meeting at the centre, a stem and two bars.
  const qreal w = std::max(1.6, s / 9.0);
  // The stroke is a ninth of the side but at least 1.6 px: about 3.6 at 32 and 1.8 at 16.
  p.setPen(QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  const QPointF centre(s * 0.5, s * 0.5);
  const qreal top = s * 0.2, bottom = s * 0.82, arm = s * 0.24;
  p.drawPolyline(QPolygonF({QPointF(centre.x() - arm, top), centre, QPointF(centre.x() + arm, top)}));
  p.drawLine(centre, QPointF(centre.x(), bottom));
  const qreal bar = s * 0.2;
  p.drawLine(QPointF(centre.x() - bar, s * 0.56), QPointF(centre.x() + bar, s * 0.56));
  // At 16 px the two bars would lie about 2 px apart with a stroke of 1.8 and run together, so
  // small icons get one bar.
  if (side >= 24) p.drawLine(QPointF(centre.x() - bar, s * 0.69), QPointF(centre.x() + bar, s * 0.69));
  return image;
}

platform::win::HICON ProgramIcon(bool small) {
  // Both handles are made on the first call, whichever size is asked for, and shared by later
  // calls, so a caller must not destroy them.
  static platform::win::HICON big = platform::win::CreateIconFromImage(ProgramIconImage(32));
  static platform::win::HICON little = platform::win::CreateIconFromImage(ProgramIconImage(16));
  return small ? little : big;
}

}  // namespace uikit

namespace uikit {

QIcon ProgramQIcon() {
  QIcon icon;
  for (int side : {16, 32, 48}) icon.addPixmap(QPixmap::fromImage(ProgramIconImage(side)));
  return icon;
}

}  // namespace uikit
