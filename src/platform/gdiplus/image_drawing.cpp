// Drawing images onto a graphics object, with optional colour matrices.

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/gdiplus/gp_objects.h"
#include "platform/gdiplus/graphics_painter.h"

namespace platform::gdip {

namespace {

// True when the matrix only scales alpha (the constant-alpha case).
bool IsAlphaScale(const ColorMatrix& m) {
  // Compares exactly, with no tolerance. A diagonal of 1, 1, 1, 0.5, 1 with zeros elsewhere
  // passes, while 1.01 on red or any translation in the last row fails and takes the per-pixel
  // route.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      if (r == 3 && c == 3) continue;
      const REAL identity = r == c ? 1.0f : 0.0f;
      if (m.m[r][c] != identity) return false;
    }
  return true;
}

// Applies a colour matrix to straight colours: [r g b a 1] x M.
QImage ApplyColorMatrix(const QImage& source, const ColorMatrix& m) {
  // The matrix works on straight colours, so premultiplied frames are converted first. The
  // non-const scanLine() below detaches the copy, which keeps the source pixels unchanged.
  QImage out = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // The constant fifth component turns row 4 of the matrix into an offset added to each
      // channel.
      const float in[5] = {qRed(row[x]) / 255.0f, qGreen(row[x]) / 255.0f, qBlue(row[x]) / 255.0f,
                           qAlpha(row[x]) / 255.0f, 1.0f};
      int channel[4];
      for (int c = 0; c < 4; ++c) {
        float v = 0;
        for (int r = 0; r < 5; ++r) v += in[r] * m.m[r][c];
        // With red at 255, m[0][0] = 0.5 and m[4][0] = 0.25, v is 0.75 and 191.25 rounds to 191.
        // Sums outside 0..1 are clamped, because qRgba would otherwise mask them to their low
        // eight bits.
        channel[c] = std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255);
      }
      row[x] = qRgba(channel[0], channel[1], channel[2], channel[3]);
    }
  }
  return out;
}

bool HighQuality(InterpolationMode mode) {
  return mode == InterpolationModeHighQuality || mode == InterpolationModeHighQualityBilinear ||
         mode == InterpolationModeHighQualityBicubic;
}

// The high-quality modes of GDI+ average every source pixel when shrinking;
// a bilinear draw samples only four, which leaves a strongly shrunk image
// (the blurred halo behind text) speckled.
bool ShrinksStrongly(const QRectF& source, const QRectF& target) {
  // One strongly shrunk axis is enough. A source 100 wide drawn 40 wide counts (80 < 100); drawn
  // 50 wide it does not (100 < 100). The absolute value lets a mirrored target be judged by its
  // size.
  return std::abs(target.width()) * 2 < source.width() || std::abs(target.height()) * 2 < source.height();
}

}  // namespace

GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth,
                               REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, Unit srcUnit,
                               const GpImageAttributes* imageAttributes, void*, void*) {
  // The empty check has to come before current(), which needs a frame to return.
  if (!graphics || !image || Data(image)->frames.empty()) return InvalidParameter;
  if (srcUnit != UnitPixel) return NotImplemented;
  // Nothing to draw is a success, not an error.
  if (dstwidth == 0 || dstheight == 0 || srcwidth <= 0 || srcheight <= 0) return Ok;
  const QImage& frame = Data(image)->current();
  QRectF source(srcx, srcy, srcwidth, srcheight);
  const QRectF target(dstx, dsty, dstwidth, dstheight);

  qreal opacity = 1.0;
  QImage recoloured;
  // Points at whichever picture the last step produced. Both temporaries are declared at function
  // level so that the pointer stays valid until drawImage.
  const QImage* drawn = &frame;
  if (imageAttributes && imageAttributes->hasMatrix) {
    if (IsAlphaScale(imageAttributes->matrix)) {
      // Constant alpha goes to the painter as opacity, which saves a pass over the pixels.
      opacity = std::clamp<qreal>(imageAttributes->matrix.m[3][3], 0.0, 1.0);
    } else {
      const QRect area = source.toAlignedRect().intersected(frame.rect());
      recoloured = ApplyColorMatrix(frame.copy(area), imageAttributes->matrix);
      // The cut-out starts at its own origin, so the source moves with it: x = 10.5 gives an area
      // starting at 10 and a new source x of 0.5, keeping the fraction.
      source.translate(-area.x(), -area.y());
      drawn = &recoloured;
    }
  }
  if (opacity <= 0) return Ok;
  QImage shrunk;
  if (HighQuality(graphics->interpolation) && ShrinksStrongly(source, target) && target.width() > 0 &&
      target.height() > 0) {
    // A target 0.3 wide rounds to 0, and scaling to an empty size would give a null image, hence
    // the minimum of 1.
    const QSize size(std::max(1, qRound(target.width())), std::max(1, qRound(target.height())));
    shrunk = drawn->copy(source.toAlignedRect()).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The part is already cut out and scaled, so the whole of the reduced picture is now the
    // source.
    source = QRectF(shrunk.rect());
    drawn = &shrunk;
  }

  GraphicsPainter gp(graphics, PaintKind::Image);
  if (!gp.active()) return Ok;
  gp.painter().setOpacity(opacity);
  gp.painter().drawImage(target, *drawn, source);
  return Ok;
}

GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth, INT dstheight,
                                INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit,
                                const GpImageAttributes* imageAttributes, void* callback, void* callbackData) {
  return GdipDrawImageRectRect(graphics, image, REAL(dstx), REAL(dsty), REAL(dstwidth), REAL(dstheight), REAL(srcx),
                               REAL(srcy), REAL(srcwidth), REAL(srcheight), srcUnit, imageAttributes, callback,
                               callbackData);
}

// The image is checked here because its size is read before the call; graphics is checked by the
// callee.
GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height) {
  if (!image || Data(image)->frames.empty()) return InvalidParameter;
  const QImage& frame = Data(image)->current();
  return GdipDrawImageRectRect(graphics, image, x, y, width, height, 0, 0, REAL(frame.width()), REAL(frame.height()),
                               UnitPixel);
}

GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height) {
  return GdipDrawImageRect(graphics, image, REAL(x), REAL(y), REAL(width), REAL(height));
}

// Draws one unit per pixel of the current frame; the image's resolution plays no part.
GpStatus GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y) {
  if (!image || Data(image)->frames.empty()) return InvalidParameter;
  const QImage& frame = Data(image)->current();
  return GdipDrawImageRect(graphics, image, x, y, REAL(frame.width()), REAL(frame.height()));
}

GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) {
  return GdipDrawImage(graphics, image, REAL(x), REAL(y));
}

}  // namespace platform::gdip
