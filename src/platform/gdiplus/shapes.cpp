// Filled and outlined shapes.

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>

#include "platform/gdiplus/gp_objects.h"
#include "platform/gdiplus/graphics_painter.h"
#include "platform/gdiplus/path_geometry.h"

namespace platform::gdip {

namespace {

QPen ToQPen(const GpPen& pen) {
  // Pens thinner than a pixel still draw a one-pixel line, as in GDI+.
  QPen q(pen.brush, std::max<qreal>(pen.width, 1.0), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  // Qt's own default is 2, which would cut off sharp corners much earlier.
  q.setMiterLimit(10);
  // Qt measures dash patterns in pen widths, so a dashed pen 2 wide draws 6 units and skips 2.
  // Because the width was raised to at least 1, thin pens keep visible dashes.
  switch (pen.dash) {
    case DashStyleSolid: break;
    case DashStyleDash: q.setDashPattern({3, 1}); break;
    case DashStyleDot: q.setDashPattern({1, 1}); break;
    case DashStyleDashDot: q.setDashPattern({3, 1, 1, 1}); break;
    case DashStyleDashDotDot: q.setDashPattern({3, 1, 1, 1, 1, 1}); break;
  }
  return q;
}

// Common end of the fill calls: it checks the graphics and the brush, so the callers check just
// their own arguments. An empty clip or a missing target still counts as success.
GpStatus Fill(GpGraphics* graphics, const GpBrush* brush, const QPainterPath& path) {
  if (!graphics || !brush) return InvalidParameter;
  GraphicsPainter gp(graphics, PaintKind::Vector);
  // Path and brush move by the same amount; shifting one alone would slide a gradient or texture
  // against its shape.
  if (gp.active()) gp.painter().fillPath(gp.Shifted(path), gp.Shifted(ToQBrush(*brush)));
  return Ok;
}

GpStatus Stroke(GpGraphics* graphics, const GpPen* pen, const QPainterPath& path) {
  if (!graphics || !pen) return InvalidParameter;
  GraphicsPainter gp(graphics, PaintKind::Vector);
  if (!gp.active()) return Ok;
  QPen qpen = ToQPen(*pen);
  // The brush has to be shifted before either branch, since both paint with it.
  qpen.setBrush(gp.Shifted(qpen.brush()));
  if (graphics->antialias()) {
    // Qt draws thin anti-aliased pens with a hairline stroker that covers less
    // than the pen's area; filling the outline gives GDI+'s area coverage.
    QPainterPathStroker stroker(qpen);
    // The stroker takes width, caps, joins and dashes from the pen and returns the outline as an
    // area, which is then filled like any other shape.
    gp.painter().fillPath(stroker.createStroke(gp.Shifted(path)), qpen.brush());
  } else {
    gp.painter().strokePath(gp.Shifted(path), qpen);
  }
  return Ok;
}

// Zero or negative sizes give an empty path, so filling them draws nothing and still returns Ok.
QPainterPath RectPath(REAL x, REAL y, REAL width, REAL height) {
  QPainterPath path;
  if (width > 0 && height > 0) path.addRect(ToQRectF(x, y, width, height));
  return path;
}

// Serves both filling and outlining, so an ellipse without width or height leaves no line either,
// unlike a flat rectangle in GdipDrawRectangle.
QPainterPath EllipsePath(REAL x, REAL y, REAL width, REAL height) {
  QPainterPath path;
  if (width > 0 && height > 0) path.addEllipse(ToQRectF(x, y, width, height));
  return path;
}

QPainterPath PolygonPath(const QPolygonF& polygon, FillMode fillMode) {
  QPainterPath path;
  // The rule matters where the outline crosses itself: in a five-pointed star drawn in one stroke,
  // the winding rule fills the centre and the odd-even rule leaves it open.
  path.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  path.addPolygon(polygon);
  path.closeSubpath();
  return path;
}

}  // namespace

GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return Fill(graphics, brush, RectPath(x, y, width, height));
}

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return GdipFillRectangle(graphics, brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  QPainterPath path;
  // Zero is allowed here, unlike in RectPath: a rectangle of width 0 and height 5 is still
  // outlined as a line. Negative sizes leave the path empty.
  if (width >= 0 && height >= 0) path.addRect(ToQRectF(x, y, width, height));
  return Stroke(graphics, pen, path);
}

GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return GdipDrawRectangle(graphics, pen, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  QPainterPath path;
  path.moveTo(x1, y1);
  path.lineTo(x2, y2);
  return Stroke(graphics, pen, path);
}

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  return GdipDrawLine(graphics, pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

GpStatus GdipDrawLines(GpGraphics* graphics, GpPen* pen, const PointF* points, INT count) {
  if (!points || count < 2) return InvalidParameter;
  QPainterPath path;
  // The points are joined in order and the line stays open; GdipDrawPolygon differs by adding the
  // closing edge.
  path.addPolygon(ToQPolygon(points, count));
  return Stroke(graphics, pen, path);
}

GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return Fill(graphics, brush, EllipsePath(x, y, width, height));
}

GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return GdipFillEllipse(graphics, brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return Stroke(graphics, pen, EllipsePath(x, y, width, height));
}

GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return GdipDrawEllipse(graphics, pen, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                     REAL sweepAngle) {
  // Arcs and pies report a bad size as an error, where rectangles and ellipses quietly draw
  // nothing.
  if (width <= 0 || height <= 0) return InvalidParameter;
  QPainterPath path;
  // With nothing to join to, the arc starts its own figure, so no line runs in from the origin.
  AddArc(path, false, ToQRectF(x, y, width, height), startAngle, sweepAngle);
  return Stroke(graphics, pen, path);
}

GpStatus GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL startAngle,
                      REAL sweepAngle) {
  return GdipDrawArc(graphics, pen, REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

GpStatus GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                     REAL sweepAngle) {
  if (width <= 0 || height <= 0) return InvalidParameter;
  const QRectF box = ToQRectF(x, y, width, height);
  QPainterPath path;
  // Starting at the centre makes the joined arc add the first straight side, and closing adds the
  // second. For the box 0,0,10,10 with start 0 and sweep 90, the outline runs (5,5), (10,5), along
  // the arc to (5,10) and back.
  path.moveTo(box.center());
  AddArc(path, true, box, startAngle, sweepAngle);
  path.closeSubpath();
  return Fill(graphics, brush, path);
}

GpStatus GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const PointF* points, INT count, FillMode fillMode) {
  // The pointer is checked before ToQPolygon reads it. One or two points are accepted but enclose
  // no area.
  if (!points || count < 1) return InvalidParameter;
  return Fill(graphics, brush, PolygonPath(ToQPolygon(points, count), fillMode));
}

GpStatus GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const Point* points, INT count, FillMode fillMode) {
  if (!points || count < 1) return InvalidParameter;
  return Fill(graphics, brush, PolygonPath(ToQPolygon(points, count), fillMode));
}

GpStatus GdipFillPolygon2(GpGraphics* graphics, GpBrush* brush, const PointF* points, INT count) {
  return GdipFillPolygon(graphics, brush, points, count, FillModeAlternate);
}

GpStatus GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const PointF* points, INT count) {
  if (!points || count < 2) return InvalidParameter;
  // The fill rule has no influence on an outline; it is passed because PolygonPath needs one.
  return Stroke(graphics, pen, PolygonPath(ToQPolygon(points, count), FillModeAlternate));
}

GpStatus GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const Point* points, INT count) {
  if (!points || count < 2) return InvalidParameter;
  return Stroke(graphics, pen, PolygonPath(ToQPolygon(points, count), FillModeAlternate));
}

GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
  if (!path) return InvalidParameter;
  // Uses the fill rule stored in the path. Figures left open are filled as if closed, without
  // changing the path.
  return Fill(graphics, brush, path->path);
}

GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
  if (!path) return InvalidParameter;
  // Strokes the figures as they were left: an open one gets no closing edge.
  return Stroke(graphics, pen, path->path);
}

}  // namespace platform::gdip
