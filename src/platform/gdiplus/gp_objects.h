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
class ImageData final : public GpBitmap {
 public:
  std::vector<QImage> frames;
  std::vector<std::int32_t> delays;  // empty when the source had none (not a GIF)
  bool animatedSource = false;       // frames run along the time dimension
  std::size_t active = 0;
  PixelFormat format = PixelFormat32bppARGB;
  std::optional<QImage> locked;  // pixels handed out by GdipBitmapLockBits
  QRect lockedArea;
  UINT lockFlags = 0;

  QImage& current() { return frames[active]; }
};

// Every image handed out is an ImageData; null stays null.
inline ImageData* Data(GpImage* image) { return static_cast<ImageData*>(image); }

class SolidFillData final : public GpSolidFill {
 public:
  ARGB color = 0;
};

class LineGradientData final : public GpLineGradient {
 public:
  PointF start, end;
  ARGB color1 = 0, color2 = 0;
  WrapMode wrap = WrapModeTile;
};

inline SolidFillData* Data(GpSolidFill* brush) { return static_cast<SolidFillData*>(brush); }
inline LineGradientData* Data(GpLineGradient* brush) { return static_cast<LineGradientData*>(brush); }

// The Qt brush a GDI+ brush paints with.
QBrush ToQBrush(const GpBrush& brush);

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
  std::string name;  // as the caller named it
  QString qtFamily;  // the installed face used for it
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
  // States kept by GdipSaveGraphics, the newest last, each under the number it was given.
  struct Saved {
    GraphicsState number = 0;
    std::optional<QRegion> clip;
    SmoothingMode smoothing;
    PixelOffsetMode pixelOffset;
    InterpolationMode interpolation;
    TextRenderingHint textHint;
    CompositingMode compositing;
    CompositingQuality compositingQuality;
  };
  std::vector<Saved> saved;
  GraphicsState lastSaved = 0;

  bool antialias() const;
  // Vector drawing is shifted by half a pixel so that integer coordinates
  // land on pixel centres, as in GDI+.
  bool centresOnIntegers() const;
};

// Pixel centres of Qt sit at +0.5; GDI+'s (default offset mode) at integers.
// Aliased fills break ties at exact pixel centres the other way round from
// GDI+, so they move a hair less, keeping left and top edges inclusive.
inline constexpr qreal kPixelCentreShift = 0.5;
inline constexpr qreal kAliasedCentreShift = 0.5 - 1.0 / 64;  // Qt rounds to 1/64 pixel

// The coordinate range GDI+ reports for an infinite region.
inline constexpr int kInfiniteOrigin = -4194304;
inline constexpr int kInfiniteSize = 8388608;

QColor ToQColor(ARGB color);
ARGB FromQColor(const QColor& color);
QString ToQString(const std::string& utf8);

}  // namespace platform::gdip
