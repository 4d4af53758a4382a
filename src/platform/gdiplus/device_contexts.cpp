// Graphics over device contexts and conversions from and to GDI handles.

#include <QPainter>

#include "platform/gdiplus/gp_objects.h"

namespace platform::gdip {

GpStatus GdipCreateFromHDC(platform::win::HDC hdc, GpGraphics** graphics) {
  if (!hdc || !graphics) return InvalidParameter;
  // Tried once here so that a DC without an image fails at creation and not at the first drawing
  // call.
  if (!platform::win::DCImage(hdc)) return InvalidParameter;
  auto* g = new GpGraphics;
  // The handle is captured, not the image: a stored image pointer would go on naming the old image
  // once the DC has another.
  g->target = [hdc] { return platform::win::DCImage(hdc); };
  g->afterPaint = [hdc] { platform::win::MarkDCDirty(hdc, nullptr); };
  *graphics = g;
  return Ok;
}

GpStatus GdipCreateBitmapFromHBITMAP(platform::win::HBITMAP hbm, void*, GpBitmap** bitmap) {
  if (!hbm || !bitmap) return InvalidParameter;
  const QImage* source = platform::win::BitmapImage(hbm);
  if (!source || source->isNull()) return InvalidParameter;
  // A GDI bitmap has no alpha for GDI+: every pixel comes out opaque.
  const GpStatus status = GdipCreateBitmapFromQImage(source->convertToFormat(QImage::Format_RGB32), bitmap);
  // Set only on success, when *bitmap is known to hold a new bitmap.
  if (status == Ok) Data(*bitmap)->format = PixelFormat32bppRGB;
  return status;
}

GpStatus GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, platform::win::HBITMAP* hbmReturn, ARGB background) {
  if (!bitmap || !hbmReturn || Data(bitmap)->frames.empty()) return InvalidParameter;
  const QImage& frame = Data(bitmap)->current();
  QImage composed(frame.size(), QImage::Format_ARGB32_Premultiplied);
  // The background goes in first, so transparent pixels take its colour: half-transparent white
  // over opaque black ends up mid-grey.
  composed.fill(ToQColor(background));
  {
    // The inner block ends the painter before the image is handed on, so all drawing is finished
    // by then.
    QPainter painter(&composed);
    painter.drawImage(0, 0, frame);
  }
  *hbmReturn = platform::win::CreateBitmapFromImage(composed);
  // A null handle is the only sign of failure from the conversion, and it is reported as lack of
  // memory.
  return *hbmReturn ? Ok : OutOfMemory;
}

GpStatus GdipCreateBitmapFromHICON(platform::win::HICON hicon, GpBitmap** bitmap) {
  if (!hicon || !bitmap) return InvalidParameter;
  const QImage image = platform::win::IconImage(hicon);
  if (image.isNull()) return InvalidParameter;
  const GpStatus status = GdipCreateBitmapFromQImage(image, bitmap);
  // Unlike the HBITMAP case, the icon's image is passed on without conversion and is recorded as
  // having alpha.
  if (status == Ok) Data(*bitmap)->format = PixelFormat32bppARGB;
  return status;
}

}  // namespace platform::gdip
