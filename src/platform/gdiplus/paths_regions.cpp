// Paths (figures of lines and arcs) and regions.

#include "platform/gdiplus/gp_objects.h"
#include "platform/gdiplus/path_geometry.h"

namespace platform::gdip {

QRectF ToQRectF(REAL x, REAL y, REAL width, REAL height) { return QRectF(x, y, width, height); }

void AddArc(QPainterPath& path, bool joinFigure, const QRectF& box, REAL startAngle, REAL sweepAngle) {
  // GDI+ angles run clockwise with y down; Qt's run counter-clockwise.
  if (!joinFigure) path.arcMoveTo(box, -startAngle);
  // Both angles change sign. Start 0 and sweep 90 become 0 and -90, which runs from the right edge
  // of the box down to its bottom. When joining, arcTo itself draws the line from the current
  // point to the start of the arc.
  path.arcTo(box, -startAngle, -sweepAngle);
}

GpStatus GdipCreatePath(FillMode fillMode, GpPath** path) {
  if (!path) return InvalidParameter;
  auto* p = new GpPath;
  // The fill rule lives in the QPainterPath, so it travels with every copy made for filling,
  // cloning or regions.
  p->path.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  *path = p;
  return Ok;
}

GpStatus GdipDeletePath(GpPath* path) {
  if (!path) return InvalidParameter;
  delete path;
  return Ok;
}

GpStatus GdipClonePath(GpPath* path, GpPath** clone) {
  if (!path || !clone) return InvalidParameter;
  *clone = new GpPath(*path);
  return Ok;
}

GpStatus GdipResetPath(GpPath* path) {
  if (!path) return InvalidParameter;
  // A fresh QPainterPath starts with the odd-even rule, so the rule is saved and put back around
  // the reset.
  const Qt::FillRule rule = path->path.fillRule();
  path->path = QPainterPath();
  path->path.setFillRule(rule);
  path->figureOpen = false;
  return Ok;
}

GpStatus GdipStartPathFigure(GpPath* path) {
  if (!path) return InvalidParameter;
  // Adds nothing to the path. The cleared flag makes the next line or arc begin with a move
  // instead of a connecting line, and the earlier figure stays unclosed.
  path->figureOpen = false;
  return Ok;
}

GpStatus GdipClosePathFigure(GpPath* path) {
  if (!path) return InvalidParameter;
  // A figure that is already closed, or not yet begun, is left alone, so calling this twice is
  // harmless.
  if (path->figureOpen) path->path.closeSubpath();
  path->figureOpen = false;
  return Ok;
}

GpStatus GdipSetPathFillMode(GpPath* path, FillMode fillMode) {
  if (!path) return InvalidParameter;
  path->path.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  return Ok;
}

GpStatus GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  if (!path || width <= 0 || height <= 0) return InvalidParameter;
  AddArc(path->path, path->figureOpen, ToQRectF(x, y, width, height), startAngle, sweepAngle);
  // Leaves the figure open, so a following line or arc is connected to the end of this one.
  // Rounded rectangles can be built from four arcs this way.
  path->figureOpen = true;
  return Ok;
}

GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (!path) return InvalidParameter;
  // In an open figure the first point is reached by a line from the current one. After
  // (0,0)-(10,0), adding (10,5)-(0,5) also draws the edge from (10,0) to (10,5).
  if (path->figureOpen)
    path->path.lineTo(x1, y1);
  else
    path->path.moveTo(x1, y1);
  path->path.lineTo(x2, y2);
  path->figureOpen = true;
  return Ok;
}

GpStatus GdipAddPathLine2(GpPath* path, const PointF* points, INT count) {
  if (!path || !points || count < 1) return InvalidParameter;
  for (INT i = 0; i < count; ++i) {
    // Just the first point can start a figure; the rest extend it. A single point is allowed and
    // then acts as a start or as one more corner.
    if (i == 0 && !path->figureOpen)
      path->path.moveTo(points[i].X, points[i].Y);
    else
      path->path.lineTo(points[i].X, points[i].Y);
  }
  path->figureOpen = true;
  return Ok;
}

GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  if (!path) return InvalidParameter;
  path->path.addRect(ToQRectF(x, y, width, height));
  // The rectangle is a complete figure. Without clearing the flag, the next line would be tied to
  // its corner.
  path->figureOpen = false;
  return Ok;
}

GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  if (!path) return InvalidParameter;
  path->path.addEllipse(ToQRectF(x, y, width, height));
  path->figureOpen = false;
  return Ok;
}

GpStatus GdipAddPathPolygon(GpPath* path, const PointF* points, INT count) {
  if (!path || !points || count < 3) return InvalidParameter;
  path->path.addPolygon(ToQPolygon(points, count));
  // addPolygon leaves the outline open, so the edge from the last point back to the first is added
  // here.
  path->path.closeSubpath();
  path->figureOpen = false;
  return Ok;
}

GpStatus GdipGetPathWorldBounds(GpPath* path, RectF* bounds, const void*, const GpPen* pen) {
  if (!path || !bounds) return InvalidParameter;
  QRectF r = path->path.boundingRect();
  if (pen) {
    const qreal half = pen->width / 2;
    // Half of the stroke lies outside the outline: a pen 4 wide grows the box by 2 on each side,
    // and so its width and height by 4.
    r.adjust(-half, -half, half, half);
  }
  *bounds = RectF{REAL(r.x()), REAL(r.y()), REAL(r.width()), REAL(r.height())};
  return Ok;
}

// ---- regions ----

namespace {

// An infinite region is a flag, not a shape, so it is settled first. Replace, intersect and union
// have exact answers there; the other modes need real geometry and go on to the second switch with
// a very large rectangle.
void CombineRegion(GpRegion* region, const QPainterPath& shape, CombineMode mode) {
  if (region->infinite) {
    switch (mode) {
      case CombineModeReplace:
      // Everything intersected with the shape is the shape itself, so this equals a replace.
      case CombineModeIntersect:
        region->infinite = false;
        region->path = shape;
        return;
      // Adding to everything changes nothing, and the flag stays set.
      case CombineModeUnion: return;
      default: {
        QPainterPath all;
        all.addRect(QRectF(kInfiniteOrigin, kInfiniteOrigin, kInfiniteSize, kInfiniteSize));
        region->infinite = false;
        // Excluding a 10x10 square from an infinite region thus gives the large rectangle with a
        // square hole, and the region is finite from now on.
        region->path = all;
        break;
      }
    }
  }
  QPainterPath& p = region->path;
  switch (mode) {
    case CombineModeReplace: p = shape; break;
    case CombineModeIntersect: p = p.intersected(shape); break;
    case CombineModeUnion: p = p.united(shape); break;
    // Everything in either shape minus what both share. The right side is computed in full from
    // the old p before the assignment.
    case CombineModeXor: p = p.united(shape).subtracted(p.intersected(shape)); break;
    case CombineModeExclude: p = p.subtracted(shape); break;
    // The operands are swapped compared with exclude: what remains is the part of the new shape
    // outside the old region.
    case CombineModeComplement: p = shape.subtracted(p); break;
  }
}

}  // namespace

GpStatus GdipCreateRegion(GpRegion** region) {
  if (!region) return InvalidParameter;
  *region = new GpRegion;
  return Ok;
}

GpStatus GdipCreateRegionRect(const RectF* rect, GpRegion** region) {
  if (!rect || !region) return InvalidParameter;
  auto* r = new GpRegion;
  // The flag must be cleared, because while it is set combining and queries disregard the path.
  r->infinite = false;
  r->path.addRect(ToQRectF(rect->X, rect->Y, rect->Width, rect->Height));
  *region = r;
  return Ok;
}

GpStatus GdipCreateRegionRectI(const RectI* rect, GpRegion** region) {
  if (!rect) return InvalidParameter;
  const RectF f{REAL(rect->X), REAL(rect->Y), REAL(rect->Width), REAL(rect->Height)};
  return GdipCreateRegionRect(&f, region);
}

GpStatus GdipCreateRegionPath(GpPath* path, GpRegion** region) {
  if (!path || !region) return InvalidParameter;
  auto* r = new GpRegion;
  r->infinite = false;
  // Takes a copy with its fill rule; later changes to the path object do not reach the region.
  r->path = path->path;
  *region = r;
  return Ok;
}

GpStatus GdipCloneRegion(GpRegion* region, GpRegion** clone) {
  if (!region || !clone) return InvalidParameter;
  *clone = new GpRegion(*region);
  return Ok;
}

GpStatus GdipDeleteRegion(GpRegion* region) {
  if (!region) return InvalidParameter;
  delete region;
  return Ok;
}

GpStatus GdipSetEmpty(GpRegion* region) {
  if (!region) return InvalidParameter;
  // Empty is a finite region with an empty path. The infinite state has an empty path as well, so
  // the flag alone tells the two apart.
  region->infinite = false;
  region->path = QPainterPath();
  return Ok;
}

GpStatus GdipSetInfinite(GpRegion* region) {
  if (!region) return InvalidParameter;
  region->infinite = true;
  region->path = QPainterPath();
  return Ok;
}

GpStatus GdipCombineRegionRect(GpRegion* region, const RectF* rect, CombineMode mode) {
  // The range check rests on the modes being consecutive values, and keeps unknown ones out of
  // CombineRegion, which has no error result.
  if (!region || !rect || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
  QPainterPath shape;
  shape.addRect(ToQRectF(rect->X, rect->Y, rect->Width, rect->Height));
  CombineRegion(region, shape, mode);
  return Ok;
}

GpStatus GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode) {
  if (!region || !path || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
  CombineRegion(region, path->path, mode);
  return Ok;
}

GpStatus GdipGetRegionBounds(GpRegion* region, GpGraphics*, RectF* rect) {
  if (!region || !rect) return InvalidParameter;
  if (region->infinite) {
    *rect = RectF{REAL(kInfiniteOrigin), REAL(kInfiniteOrigin), REAL(kInfiniteSize), REAL(kInfiniteSize)};
    return Ok;
  }
  // This is the enclosing box; holes and gaps inside the region do not show in it.
  const QRectF r = region->path.boundingRect();
  *rect = RectF{REAL(r.x()), REAL(r.y()), REAL(r.width()), REAL(r.height())};
  return Ok;
}

GpStatus GdipIsEmptyRegion(GpRegion* region, GpGraphics*, int* result) {
  // A region counts as empty when its bounding box has no width or no height, so a rectangle of
  // zero width is empty too.
  if (!region || !result) return InvalidParameter;
  *result = !region->infinite && region->path.boundingRect().isEmpty() ? 1 : 0;
  return Ok;
}

GpStatus GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics*, int* result) {
  // The path's own fill rule decides whether a point in a hole or an overlap is inside.
  if (!region || !result) return InvalidParameter;
  *result = region->infinite || region->path.contains(QPointF(x, y)) ? 1 : 0;
  return Ok;
}

}  // namespace platform::gdip
