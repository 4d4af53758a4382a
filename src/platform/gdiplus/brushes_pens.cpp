// Colours, solid and linear-gradient brushes, pens.

#include <QLinearGradient>

#include "platform/gdiplus/gp_objects.h"

namespace platform::gdip {

// fromRgba keeps the alpha byte; building a QColor straight from the number would make every
// colour opaque.
QColor ToQColor(ARGB color) { return QColor::fromRgba(color); }

ARGB FromQColor(const QColor& color) { return color.rgba(); }

QString ToQString(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

namespace {

// Builds the Qt gradient afresh from the stored points, colours and wrap mode at each call, so
// changes made to the brush data show in the next conversion.
QBrush GradientBrush(const LineGradientData& b) {
  QLinearGradient gradient(QPointF(b.start.X, b.start.Y), QPointF(b.end.X, b.end.Y));
  gradient.setColorAt(0, ToQColor(b.color1));
  gradient.setColorAt(1, ToQColor(b.color2));
  // GDI+ blends the straight ARGB components: a fade from transparent white
  // passes through translucent grey, not translucent black.
  gradient.setInterpolationMode(QGradient::ComponentInterpolation);
  switch (b.wrap) {
    case WrapModeClamp: gradient.setSpread(QGradient::PadSpread); break;
    case WrapModeTile: gradient.setSpread(QGradient::RepeatSpread); break;
    // The three flip modes all land here: a linear gradient varies along one direction only, so
    // they become the same mirrored repeat.
    default: gradient.setSpread(QGradient::ReflectSpread); break;
  }
  return QBrush(gradient);
}

}  // namespace

// The concrete brush type decides the result. A type that is neither solid nor gradient gives a
// default QBrush, which has no fill pattern and so paints nothing.
QBrush ToQBrush(const GpBrush& brush) {
  if (auto* solid = dynamic_cast<const SolidFillData*>(&brush)) return QBrush(ToQColor(solid->color));
  if (auto* gradient = dynamic_cast<const LineGradientData*>(&brush)) return GradientBrush(*gradient);
  return QBrush();
}

// The new brush belongs to the caller, who releases it with GdipDeleteBrush.
GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  if (!brush) return InvalidParameter;
  auto* b = new SolidFillData;
  b->color = color;
  *brush = b;
  return Ok;
}

// Changes the brush in place. Pens made from it earlier keep their colour, because GdipCreatePen2
// converts the brush once.
GpStatus GdipSetSolidFillColor(GpSolidFill* brush, ARGB color) {
  if (!brush) return InvalidParameter;
  Data(brush)->color = color;
  return Ok;
}

GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color) {
  if (!brush || !color) return InvalidParameter;
  *color = Data(brush)->color;
  return Ok;
}

GpStatus GdipCreateLineBrushFromRect(const RectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                     WrapMode wrapMode, GpLineGradient** lineGradient) {
  // The mode is checked up front because the switch below has no default: an unknown mode would
  // leave the two gradient points unset.
  if (!rect || !lineGradient || mode < LinearGradientModeHorizontal || mode > LinearGradientModeBackwardDiagonal)
    return InvalidParameter;
  const qreal x = rect->X, y = rect->Y, w = rect->Width, h = rect->Height;
  // This also keeps the division for t below from meeting 0 / 0.
  if (w <= 0 || h <= 0) return OutOfMemory;  // what GDI+ answers for an empty rectangle
  auto* b = new LineGradientData;
  b->color1 = color1;
  b->color2 = color2;
  b->wrap = wrapMode;
  // Diagonal modes: the colour lines run through the two other corners, so
  // the gradient vector is (h, w) scaled to reach the far corner.
  const qreal t = 2 * w * h / (w * w + h * h);
  switch (mode) {
    case LinearGradientModeHorizontal:
      b->start = {REAL(x), REAL(y)};
      b->end = {REAL(x + w), REAL(y)};
      break;
    case LinearGradientModeVertical:
      b->start = {REAL(x), REAL(y)};
      b->end = {REAL(x), REAL(y + h)};
      break;
    // For x = y = 0, w = 4 and h = 2, t is 16 / 20 = 0.8 and the end is (1.6, 3.2). The halfway
    // point (0.8, 1.6) lies on the line between the corners (4, 0) and (0, 2), so both of those
    // get the middle colour, and the far corner (4, 2) gets exactly color2.
    case LinearGradientModeForwardDiagonal:
      b->start = {REAL(x), REAL(y)};
      b->end = {REAL(x + t * h), REAL(y + t * w)};
      break;
    // The mirror image, starting at the top right corner: with the same 4 by 2 rectangle it runs
    // from (4, 0) to (2.4, 3.2).
    case LinearGradientModeBackwardDiagonal:
      b->start = {REAL(x + w), REAL(y)};
      b->end = {REAL(x + w - t * h), REAL(y + t * w)};
      break;
  }
  *lineGradient = b;
  return Ok;
}

GpStatus GdipCreateLineBrushFromRectI(const RectI* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                      WrapMode wrapMode, GpLineGradient** lineGradient) {
  // Only the rectangle is checked here, since it is read before the call; the float version checks
  // the rest.
  if (!rect) return InvalidParameter;
  const RectF f{REAL(rect->X), REAL(rect->Y), REAL(rect->Width), REAL(rect->Height)};
  return GdipCreateLineBrushFromRect(&f, color1, color2, mode, wrapMode, lineGradient);
}

GpStatus GdipCreateLineBrush(const PointF* point1, const PointF* point2, ARGB color1, ARGB color2, WrapMode wrapMode,
                             GpLineGradient** lineGradient) {
  if (!point1 || !point2 || !lineGradient) return InvalidParameter;
  // Two equal points give the gradient no direction; the answer matches the one for an empty
  // rectangle.
  if (point1->X == point2->X && point1->Y == point2->Y) return OutOfMemory;
  auto* b = new LineGradientData;
  b->start = *point1;
  b->end = *point2;
  b->color1 = color1;
  b->color2 = color2;
  b->wrap = wrapMode;
  *lineGradient = b;
  return Ok;
}

// The mode is read when the brush is converted, so it affects later conversions but not pens
// already made from the brush.
GpStatus GdipSetLineWrapMode(GpLineGradient* brush, WrapMode wrapMode) {
  if (!brush) return InvalidParameter;
  Data(brush)->wrap = wrapMode;
  return Ok;
}

// Copies through the concrete type, because a GpBrush alone does not carry the colours. The clone
// is independent of the source and has to be deleted separately; for an unknown type *clone is
// left untouched.
GpStatus GdipCloneBrush(GpBrush* brush, GpBrush** clone) {
  if (!brush || !clone) return InvalidParameter;
  if (auto* solid = dynamic_cast<SolidFillData*>(brush))
    *clone = new SolidFillData(*solid);
  else if (auto* gradient = dynamic_cast<LineGradientData*>(brush))
    *clone = new LineGradientData(*gradient);
  else
    return InvalidParameter;
  return Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush) {
  if (!brush) return InvalidParameter;
  // The virtual destructor of GpBrush lets one call release solid and gradient brushes alike.
  delete brush;
  return Ok;
}

GpStatus GdipCreatePen1(ARGB color, REAL width, Unit unit, GpPen** pen) {
  if (!pen) return InvalidParameter;
  auto* p = new GpPen;
  p->brush = QBrush(ToQColor(color));
  p->width = width;
  p->unit = unit;
  *pen = p;
  return Ok;
}

GpStatus GdipCreatePen2(GpBrush* brush, REAL width, Unit unit, GpPen** pen) {
  if (!brush || !pen) return InvalidParameter;
  auto* p = new GpPen;
  // The pen keeps the converted brush, not the pointer, so the caller may change or delete the
  // brush afterwards.
  p->brush = ToQBrush(*brush);
  p->width = width;
  p->unit = unit;
  *pen = p;
  return Ok;
}

GpStatus GdipClonePen(GpPen* pen, GpPen** clone) {
  if (!pen || !clone) return InvalidParameter;
  *clone = new GpPen(*pen);
  return Ok;
}

GpStatus GdipDeletePen(GpPen* pen) {
  if (!pen) return InvalidParameter;
  delete pen;
  return Ok;
}

// The width is stored as given, with no range check; zero and negative values are accepted.
GpStatus GdipSetPenWidth(GpPen* pen, REAL width) {
  if (!pen) return InvalidParameter;
  pen->width = width;
  return Ok;
}

GpStatus GdipGetPenWidth(GpPen* pen, REAL* width) {
  if (!pen || !width) return InvalidParameter;
  *width = pen->width;
  return Ok;
}

GpStatus GdipSetPenColor(GpPen* pen, ARGB color) {
  if (!pen) return InvalidParameter;
  // Replaces the whole brush, so a pen made from a gradient becomes a solid one.
  pen->brush = QBrush(ToQColor(color));
  return Ok;
}

GpStatus GdipGetPenColor(GpPen* pen, ARGB* color) {
  if (!pen || !color) return InvalidParameter;
  *color = FromQColor(pen->brush.color());
  return Ok;
}

GpStatus GdipSetPenDashStyle(GpPen* pen, DashStyle dashStyle) {
  // The range test relies on the dash styles being numbered without gaps from 0 to 4.
  if (!pen || dashStyle < DashStyleSolid || dashStyle > DashStyleDashDotDot) return InvalidParameter;
  pen->dash = dashStyle;
  return Ok;
}

GpStatus GdipGetPenDashStyle(GpPen* pen, DashStyle* dashStyle) {
  if (!pen || !dashStyle) return InvalidParameter;
  *dashStyle = pen->dash;
  return Ok;
}

}  // namespace platform::gdip
