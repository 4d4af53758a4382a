#pragma once
// Opens a QPainter on a graphics object's target with its clip and modes.

#include <QPainter>
#include <QRegion>

#include <optional>

#include "platform/gdiplus/gp_objects.h"

namespace platform::gdip {

enum class PaintKind {
  Vector,  // shapes and paths: pixel centres on integer coordinates
  Image,   // images and text: no shift, so 1:1 copies are not resampled
};

class GraphicsPainter {
 public:
  GraphicsPainter(GpGraphics* graphics, PaintKind kind);
  ~GraphicsPainter();
  GraphicsPainter(const GraphicsPainter&) = delete;
  GraphicsPainter& operator=(const GraphicsPainter&) = delete;
  // False when there is no target or the clip is empty: draw nothing.
  bool active() const { return active_; }
  QPainter& painter() { return painter_; }

 private:
  GpGraphics* graphics_ = nullptr;
  QPainter painter_;
  bool active_ = false;
};

// The device pixels GDI+ fills for a shape without anti-aliasing: those whose
// centre lies inside (top and left edges inclusive). `bounds` limits the work.
QRegion RasterizePath(const QPainterPath& path, bool centresOnIntegers, const QRect& bounds);
QRegion RasterizeRect(const RectF& rect, bool centresOnIntegers);
// The infinite clip as a finite rectangle (what GDI+ reports).
QRegion InfiniteRegion();

}  // namespace platform::gdip
