#pragma once
// The objects behind the opaque GDI+ handles (internal to platform_gdiplus).

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRegion>

#include <functional>
#include <optional>
#include <vector>

#include "platform/gdiplus/gdiplus.h"

namespace platform::gdip {

// A decoded image: one QImage per frame (GIF) plus its delays in 1/100 s.
class GpImage {
 public:
  virtual ~GpImage() = default;
  std::vector<QImage> frames;
  std::vector<std::int32_t> delays;  // empty when the source had none (not a GIF)
  bool animatedSource = false;       // frames run along the time dimension
  std::size_t active = 0;
  PixelFormat format = PixelFormat32bppARGB;

  QImage& current() { return frames[active]; }
};

class GpBitmap : public GpImage {};

class GpBrush {
 public:
  virtual ~GpBrush() = default;
  virtual QBrush toQBrush() const = 0;
  virtual GpBrush* clone() const = 0;
};

class GpSolidFill : public GpBrush {
 public:
  ARGB color = 0;
  QBrush toQBrush() const override;
  GpBrush* clone() const override { return new GpSolidFill(*this); }
};

class GpLineGradient : public GpBrush {
 public:
  PointF start, end;
  ARGB color1 = 0, color2 = 0;
  WrapMode wrap = WrapModeTile;
  QBrush toQBrush() const override;
  GpBrush* clone() const override { return new GpLineGradient(*this); }
};

class GpPen {
 public:
  QBrush brush;
  REAL width = 1;
  Unit unit = UnitWorld;
  DashStyle dash = DashStyleSolid;
};

class GpPath {
 public:
  QPainterPath path;
  bool figureOpen = false;  // the next segment joins the current figure
};

// Infinite (no bounds), else a path in world coordinates.
class GpRegion {
 public:
  bool infinite = true;
  QPainterPath path;
};

class GpFontFamily {
 public:
  std::string name;     // as the caller named it
  QString qtFamily;     // the installed face used for it
};

class GpFont {
 public:
  GpFontFamily family;
  REAL size = 12;
  INT style = 0;
  Unit unit = UnitPixel;
  QFont qfont;  // pixel-sized
};

class GpStringFormat {
 public:
  INT flags = 0;
  StringAlignment align = StringAlignmentNear;
  StringAlignment lineAlign = StringAlignmentNear;
  StringTrimming trimming = StringTrimmingCharacter;
  INT hotkeyPrefix = HotkeyPrefixNone;
  bool typographic = false;  // generic typographic: no side padding
  std::vector<CharacterRange> ranges;
};

class GpImageAttributes {
 public:
  bool hasMatrix = false;
  ColorMatrix matrix{};
  WrapMode wrap = WrapModeClamp;
};

class GpGraphics {
 public:
  // The image to draw into at the time of a call (a DC may switch bitmaps).
  std::function<QImage*()> target;
  // Told after each drawing call (a window DC repaints its window).
  std::function<void()> afterPaint;
  // Clip in device pixels; nullopt = infinite.
  std::optional<QRegion> clip;
  SmoothingMode smoothing = SmoothingModeDefault;
  PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
  InterpolationMode interpolation = InterpolationModeBilinear;
  TextRenderingHint textHint = TextRenderingHintSystemDefault;
  CompositingMode compositing = CompositingModeSourceOver;
  CompositingQuality compositingQuality = CompositingQualityDefault;

  bool antialias() const;
  // Vector drawing is shifted by half a pixel so that integer coordinates
  // land on pixel centres, as in GDI+.
  bool centresOnIntegers() const;
};

// Pixel centres of Qt sit at +0.5; GDI+'s (default offset mode) at integers.
inline constexpr qreal kPixelCentreShift = 0.5;

// The coordinate range GDI+ reports for an infinite region.
inline constexpr int kInfiniteOrigin = -4194304;
inline constexpr int kInfiniteSize = 8388608;

QColor ToQColor(ARGB color);
ARGB FromQColor(const QColor& color);
QString ToQString(const std::string& utf8);

}  // namespace platform::gdip
