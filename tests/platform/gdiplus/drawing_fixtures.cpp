/*
 * Builds the images and GDI+ handles that the drawing tests work on, and judges what they drew. A
 * typical test fills a canvas, wraps it in a graphics object for one scope, draws with temporary
 * brushes or pens, and reads the image once that scope has closed. The creating functions hand
 * back owning pointers whose deleters call the matching GDI+ delete function. Golden comparison
 * returns text instead of failing by itself, so a test expects an empty string and a mismatch
 * prints its own details.
 */
#include "drawing_fixtures.h"

#include <QBuffer>
#include <QString>
#include <cstdlib>
#include <sstream>

#include "support/test_support.h"

using namespace platform::gdip;

namespace gdiptest {

QImage Canvas(int width, int height, std::uint32_t argb) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // Filling with a QColor converts to the premultiplied format, so 0x80FF0000 is stored as
  // 0x80800000. The overload that takes an integer would store the number unconverted.
  image.fill(QColor::fromRgba(argb));
  return image;
}

Graphics::Graphics(QImage* image, SmoothingMode smoothing) {
  GdipCreateFromQImage(image, &graphics_);
  GdipSetSmoothingMode(graphics_, smoothing);
}

Graphics::~Graphics() { GdipDeleteGraphics(graphics_); }

void BrushDeleter::operator()(GpSolidFill* b) const { GdipDeleteBrush(b); }
SolidBrush MakeBrush(std::uint32_t argb) {
  GpSolidFill* b = nullptr;
  GdipCreateSolidFill(argb, &b);
  return SolidBrush(b);
}

void PenDeleter::operator()(GpPen* p) const { GdipDeletePen(p); }
Pen MakePen(std::uint32_t argb, float width) {
  GpPen* p = nullptr;
  GdipCreatePen1(argb, width, UnitWorld, &p);
  return Pen(p);
}

void FontDeleter::operator()(GpFont* f) const { GdipDeleteFont(f); }
Font MakeFont(const std::string& face, float pixels, int style) {
  GpFontFamily* family = nullptr;
  // An unknown face gives an empty Font, which the caller has to check for.
  if (GdipCreateFontFamilyFromName(face, nullptr, &family) != Ok) return Font();
  GpFont* font = nullptr;
  GdipCreateFont(family, pixels, style, UnitPixel, &font);
  GdipDeleteFontFamily(family);
  return Font(font);
}

void FormatDeleter::operator()(GpStringFormat* f) const { GdipDeleteStringFormat(f); }
Format MakeTypographic() {
  GpStringFormat* f = nullptr;
  GdipStringFormatGetGenericTypographic(&f);
  return Format(f);
}

std::string CompareWithGolden(const QImage& actual, const std::string& name, int tolerance) {
  const std::string path = testsupport::DataFolder() + "/gdiplus/" + name + ".png";
  // A file that cannot be read gives a null image, and converting that stays null, so the check
  // below still catches it.
  const QImage golden = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage mine = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::ostringstream out;
  if (golden.isNull()) {
    out << "missing golden " << path;
  } else if (golden.size() != mine.size()) {
    out << "size " << mine.width() << "x" << mine.height() << " != golden " << golden.width() << "x" << golden.height();
  } else {
    int reported = 0;
    for (int y = 0; y < mine.height(); ++y)
      for (int x = 0; x < mine.width(); ++x) {
        const QRgb a = mine.pixel(x, y), g = golden.pixel(x, y);
        const int diff = std::max({std::abs(qAlpha(a) - qAlpha(g)), std::abs(qRed(a) - qRed(g)),
                                   std::abs(qGreen(a) - qGreen(g)), std::abs(qBlue(a) - qBlue(g))});
        // The counter moves only for pixels beyond the tolerance, so the first eight are listed. A
        // difference equal to the tolerance passes.
        if (diff > tolerance && reported++ < 8)
          out << "(" << x << "," << y << ") got " << std::hex << a << " want " << g << std::dec << "; ";
      }
  }
  const std::string report = out.str();
  if (!report.empty())
    mine.save(QString::fromStdString(testsupport::OutputFolder("gdiplus") + "/" + name + ".actual.png"));
  return report;
}

std::string EncodeImage(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

}  // namespace gdiptest
