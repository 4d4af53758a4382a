#pragma once
// Geometry helpers shared by paths and shape drawing.

#include <QPainterPath>
#include <QPolygonF>

#include "platform/gdiplus/gdiplus.h"

namespace platform::gdip {

QRectF ToQRectF(REAL x, REAL y, REAL width, REAL height);

// Appends an arc with GDI+ angles (degrees clockwise from +x). With
// joinFigure the arc is joined to the current point by a line; otherwise it
// starts a new figure.
void AddArc(QPainterPath& path, bool joinFigure, const QRectF& box, REAL startAngle, REAL sweepAngle);

template <typename P>
QPolygonF ToQPolygon(const P* points, INT count) {
  QPolygonF polygon;
  polygon.reserve(count);
  for (INT i = 0; i < count; ++i) polygon << QPointF(points[i].X, points[i].Y);
  return polygon;
}

}  // namespace platform::gdip
