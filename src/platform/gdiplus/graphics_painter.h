#pragma once
// Opens a QPainter on a graphics object's target with its clip and modes.

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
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
  // Vector geometry and its brushes move by this much (the painter itself is
  // never translated: Qt rounds aliased fills differently under a transform).
  qreal shift() const { return shift_; }
  QPainterPath Shifted(const QPainterPath& path) const { return path.translated(shift_, shift_); }
  QBrush Shifted(QBrush brush) const;

 private:
  GpGraphics* graphics_ = nullptr;
  QPainter painter_;
  bool active_ = false;
  qreal shift_ = 0;
};

// The device pixels GDI+ fills for a shape without anti-aliasing: those whose
// centre lies inside (top and left edges inclusive). `bounds` limits the work.
QRegion RasterizePath(const QPainterPath& path, bool centresOnIntegers, const QRect& bounds);
QRegion RasterizeRect(const RectF& rect, bool centresOnIntegers);
// The infinite clip as a finite rectangle (what GDI+ reports).
QRegion InfiniteRegion();

}  // namespace platform::gdip
