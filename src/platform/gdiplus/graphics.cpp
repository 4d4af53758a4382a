// Graphics objects: creation, rendering modes, clearing and the clip state.

#include <QPainter>
#include <algorithm>

#include "platform/gdiplus/gp_objects.h"
#include "platform/gdiplus/graphics_painter.h"

namespace platform::gdip {

namespace {

// Asks the target callback afresh, so the answer follows a DC that has switched bitmaps. With no
// callback or no image the rectangle is empty, which the path and region clip setters take as the
// cue to use the shape's own bounds.
QRect TargetBounds(GpGraphics* g) {
  QImage* image = g->target ? g->target() : nullptr;
  return image ? image->rect() : QRect();
}

// An unset clip is first widened to the large infinite square so that the set operations have a
// region to work on. Excluding a rectangle from an unset clip thus leaves that square with a hole
// in it, while Complement leaves nothing of a shape that lies inside the square.
QRegion Combine(const std::optional<QRegion>& current, const QRegion& shape, CombineMode mode) {
  const QRegion now = current ? *current : InfiniteRegion();
  switch (mode) {
    case CombineModeReplace: return shape;
    case CombineModeIntersect: return now.intersected(shape);
    case CombineModeUnion: return now.united(shape);
    case CombineModeXor: return now.xored(shape);
    case CombineModeExclude: return now.subtracted(shape);
    case CombineModeComplement: return shape.subtracted(now);
  }
  return now;
}

// Modes outside the enum range are rejected here, before Combine sees them. On success the clip
// holds a value even if it covers the whole infinite square.
GpStatus ApplyClip(GpGraphics* g, const QRegion& shape, CombineMode mode) {
  if (!g || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
  g->clip = Combine(g->clip, shape, mode);
  return Ok;
}

}  // namespace

GpStatus GdipCreateFromQImage(QImage* image, GpGraphics** graphics) {
  if (!image || !graphics) return InvalidParameter;
  auto* g = new GpGraphics;
  // Only the pointer is captured, so the image must outlive the graphics.
  g->target = [image] { return image; };
  *graphics = g;
  return Ok;
}

GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
  ImageData* data = Data(image);
  if (!data || !graphics || data->frames.empty()) return InvalidParameter;
  auto* g = new GpGraphics;
  // current() runs at each call, so drawing follows a change of the active frame. The image object
  // must outlive the graphics.
  g->target = [data] { return &data->current(); };
  *graphics = g;
  return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
  if (!graphics) return InvalidParameter;
  delete graphics;
  return Ok;
}

GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
  if (!graphics) return InvalidParameter;
  GraphicsPainter gp(graphics, PaintKind::Image);
  if (!gp.active()) return Ok;
  // Source mode overwrites pixels, alpha included; with blending, a clear to full transparency
  // would change nothing. The clip set by GraphicsPainter still limits the fill.
  gp.painter().setCompositionMode(QPainter::CompositionMode_Source);
  const QPaintDevice* device = gp.painter().device();
  gp.painter().fillRect(QRect(0, 0, device->width(), device->height()), ToQColor(color));
  return Ok;
}

// GraphicsPainter reads these fields when it is built, so a change takes effect at the next
// drawing call. The clip setters read pixelOffset too, but a clip already stored as pixels keeps
// its shape when that mode changes.
#define TAVRIN_GDIP_MODE(Name, Field, Type)                   \
  GpStatus GdipSet##Name(GpGraphics* graphics, Type value) {  \
    if (!graphics) return InvalidParameter;                   \
    graphics->Field = value;                                  \
    return Ok;                                                \
  }                                                           \
  GpStatus GdipGet##Name(GpGraphics* graphics, Type* value) { \
    if (!graphics || !value) return InvalidParameter;         \
    *value = graphics->Field;                                 \
    return Ok;                                                \
  }

TAVRIN_GDIP_MODE(SmoothingMode, smoothing, SmoothingMode)
TAVRIN_GDIP_MODE(PixelOffsetMode, pixelOffset, PixelOffsetMode)
TAVRIN_GDIP_MODE(InterpolationMode, interpolation, InterpolationMode)
TAVRIN_GDIP_MODE(TextRenderingHint, textHint, TextRenderingHint)
TAVRIN_GDIP_MODE(CompositingMode, compositing, CompositingMode)
TAVRIN_GDIP_MODE(CompositingQuality, compositingQuality, CompositingQuality)
#undef TAVRIN_GDIP_MODE

GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode) {
  if (!graphics) return InvalidParameter;
  return ApplyClip(graphics, RasterizeRect(RectF{x, y, width, height}, graphics->centresOnIntegers()), mode);
}

GpStatus GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode) {
  return GdipSetClipRect(graphics, REAL(x), REAL(y), REAL(width), REAL(height), mode);
}

GpStatus GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode) {
  if (!graphics || !path) return InvalidParameter;
  QRect bounds = TargetBounds(graphics);
  // The margin leaves room for the shift in RasterizePath. A path from 0 to 10 moved by 0.484375
  // reaches into pixel 10, which bounds without the margin would cut off.
  if (bounds.isEmpty()) bounds = path->path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
  return ApplyClip(graphics, RasterizePath(path->path, graphics->centresOnIntegers(), bounds), mode);
}

GpStatus GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode) {
  if (!graphics || !region) return InvalidParameter;
  if (region->infinite) return ApplyClip(graphics, InfiniteRegion(), mode);
  QRect bounds = TargetBounds(graphics);
  if (bounds.isEmpty()) bounds = region->path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
  return ApplyClip(graphics, RasterizePath(region->path, graphics->centresOnIntegers(), bounds), mode);
}

GpStatus GdipResetClip(GpGraphics* graphics) {
  if (!graphics) return InvalidParameter;
  graphics->clip.reset();
  return Ok;
}

GpStatus GdipGetClipBounds(GpGraphics* graphics, RectF* rect) {
  if (!graphics || !rect) return InvalidParameter;
  // An unset clip reports the infinite range, starting at -4194304 with size 8388608, and not an
  // empty rectangle.
  const QRect r = graphics->clip ? graphics->clip->boundingRect() : InfiniteRegion().boundingRect();
  *rect = RectF{REAL(r.x()), REAL(r.y()), REAL(r.width()), REAL(r.height())};
  return Ok;
}

GpStatus GdipGetClipBoundsI(GpGraphics* graphics, RectI* rect) {
  if (!rect) return InvalidParameter;
  RectF f;
  const GpStatus status = GdipGetClipBounds(graphics, &f);
  if (status == Ok) *rect = RectI{INT(f.X), INT(f.Y), INT(f.Width), INT(f.Height)};
  return status;
}

GpStatus GdipIsClipEmpty(GpGraphics* graphics, int* result) {
  if (!graphics || !result) return InvalidParameter;
  *result = graphics->clip && graphics->clip->isEmpty() ? 1 : 0;
  return Ok;
}

GpStatus GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state) {
  if (!graphics || !state) return InvalidParameter;
  // Numbering starts at 1 and does not step back on restore: after saving 1 and 2 and restoring 1,
  // the next save gets 3, so the dropped number 2 is not mistaken for a newer state.
  const GraphicsState number = ++graphics->lastSaved;
  // The values must stay in the order in which Saved declares its fields.
  graphics->saved.push_back({number, graphics->clip, graphics->smoothing, graphics->pixelOffset,
                             graphics->interpolation, graphics->textHint, graphics->compositing,
                             graphics->compositingQuality});
  *state = number;
  return Ok;
}

GpStatus GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state) {
  if (!graphics) return InvalidParameter;
  auto& saved = graphics->saved;
  const auto it = std::find_if(saved.begin(), saved.end(), [state](const auto& s) { return s.number == state; });
  if (it == saved.end()) return InvalidParameter;
  graphics->clip = it->clip;
  graphics->smoothing = it->smoothing;
  graphics->pixelOffset = it->pixelOffset;
  graphics->interpolation = it->interpolation;
  graphics->textHint = it->textHint;
  graphics->compositing = it->compositing;
  graphics->compositingQuality = it->compositingQuality;
  // Drops the restored state and all newer ones: with 1, 2 and 3 saved, restoring 2 leaves only 1.
  // This must come last, as it invalidates the iterator read above.
  saved.erase(it, saved.end());
  return Ok;
}

}  // namespace platform::gdip
