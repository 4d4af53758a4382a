/*
 * Sets up a QPainter from the stored graphics state for one drawing call, and turns rectangles and
 * paths into pixel regions for clipping. GraphicsPainter opens the painter in its constructor and
 * closes it in its destructor, so its lifetime spans the drawing. Path clips use the same
 * half-pixel and tie-breaking shifts as aliased vector drawing, which keeps clip edges in step
 * with filled shapes.
 */
#include "platform/gdiplus/graphics_painter.h"

#include <cmath>
#include <vector>

namespace platform::gdip {

bool GpGraphics::antialias() const {
  return smoothing == SmoothingModeHighQuality || smoothing == SmoothingModeAntiAlias ||
         smoothing == SmoothingModeAntiAlias8x8;
}

bool GpGraphics::centresOnIntegers() const {
  return pixelOffset != PixelOffsetModeHalf && pixelOffset != PixelOffsetModeHighQuality;
}

GraphicsPainter::GraphicsPainter(GpGraphics* graphics, PaintKind kind) : graphics_(graphics) {
  QImage* image = graphics && graphics->target ? graphics->target() : nullptr;
  if (!image || image->isNull()) return;
  // An empty clip lets nothing through, so the painter stays inactive and afterPaint is not called
  // either.
  if (graphics->clip && graphics->clip->isEmpty()) return;
  if (!painter_.begin(image)) return;
  active_ = true;
  if (graphics->clip) painter_.setClipRegion(*graphics->clip);
  painter_.setRenderHint(QPainter::Antialiasing, graphics->antialias());
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, graphics->interpolation != InterpolationModeNearestNeighbor);
  const bool aliasedText = graphics->textHint == TextRenderingHintSingleBitPerPixel ||
                           graphics->textHint == TextRenderingHintSingleBitPerPixelGridFit;
  painter_.setRenderHint(QPainter::TextAntialiasing, !aliasedText);
  painter_.setCompositionMode(graphics->compositing == CompositingModeSourceCopy
                                  ? QPainter::CompositionMode_Source
                                  : QPainter::CompositionMode_SourceOver);
  if (kind == PaintKind::Vector) {
    // In the default offset mode the shift is 0.5 with antialiasing and 0.5 - 1/64 = 0.484375
    // without.
    const qreal tie = graphics->antialias() ? 0.0 : kPixelCentreShift - kAliasedCentreShift;
    shift_ = (graphics->centresOnIntegers() ? kPixelCentreShift : 0.0) - tie;
  }
}

GraphicsPainter::~GraphicsPainter() {
  if (!active_) return;
  // Painting must end before the callback, which may read the image.
  painter_.end();
  if (graphics_->afterPaint) graphics_->afterPaint();
}

QBrush GraphicsPainter::Shifted(QBrush brush) const {
  // A gradient has a position, so it moves with the shape; a solid colour looks the same anywhere.
  if (shift_ != 0 && brush.gradient()) brush.setTransform(QTransform::fromTranslate(shift_, shift_));
  return brush;
}

QRegion InfiniteRegion() { return QRegion(kInfiniteOrigin, kInfiniteOrigin, kInfiniteSize, kInfiniteSize); }

QRegion RasterizeRect(const RectF& rect, bool centresOnIntegers) {
  // Pixel i is inside when its centre c satisfies left <= c < right.
  const double shift = centresOnIntegers ? 0.0 : 0.5;
  // Gives the first pixel whose centre is at or right of the edge. For 0.5 to 2.5 with centres on
  // integers this yields 1 and 3, so pixels 1 and 2 are inside; with centres at +0.5 it yields 0
  // and 2.
  auto first = [&](double edge) { return static_cast<int>(std::ceil(edge - shift)); };
  double x1 = rect.X, x2 = double(rect.X) + rect.Width, y1 = rect.Y, y2 = double(rect.Y) + rect.Height;
  // A negative width or height is accepted by swapping the edges.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const int left = first(x1), right = first(x2), top = first(y1), bottom = first(y2);
  if (right <= left || bottom <= top) return QRegion();
  return QRegion(left, top, right - left, bottom - top);
}

QRegion RasterizePath(const QPainterPath& path, bool centresOnIntegers, const QRect& bounds) {
  const qreal shift = (centresOnIntegers ? kPixelCentreShift : 0.0) - (kPixelCentreShift - kAliasedCentreShift);
  QRect area = path.boundingRect().translated(shift, shift).toAlignedRect().intersected(bounds);
  if (area.isEmpty()) return QRegion();
  QImage mask(area.size(), QImage::Format_Grayscale8);
  mask.fill(0);
  {
    // The inner scope ends the painter before the mask is read.
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(shift - area.x(), shift - area.y());
    p.fillPath(path, Qt::white);
  }
  std::vector<QRect> rects;
  for (int y = 0; y < mask.height(); ++y) {
    const uchar* row = mask.constScanLine(y);
    int x = 0;
    while (x < mask.width()) {
      while (x < mask.width() && row[x] == 0) ++x;
      const int start = x;
      while (x < mask.width() && row[x] != 0) ++x;
      // Background at the end of a row leaves an empty run, which is skipped.
      if (x > start) rects.emplace_back(area.x() + start, area.y() + y, x - start, 1);
    }
  }
  QRegion region;
  // setRects needs sorted rectangles that do not overlap; scanning rows top down and left to right
  // provides them.
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace platform::gdip
