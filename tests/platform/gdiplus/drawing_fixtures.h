#pragma once
// Small helpers for the drawing tests: canvases, handle guards, golden images.

#include <QImage>
#include <memory>
#include <string>

#include "platform/gdiplus/gdiplus.h"

namespace gdiptest {

// A premultiplied ARGB image filled with `argb` (straight colour).
QImage Canvas(int width, int height, std::uint32_t argb = 0);

// Owns a graphics object over an image for the length of a test.
class Graphics {
 public:
  explicit Graphics(QImage* image, platform::gdip::SmoothingMode smoothing = platform::gdip::SmoothingModeNone);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  operator platform::gdip::GpGraphics*() const { return graphics_; }

 private:
  platform::gdip::GpGraphics* graphics_ = nullptr;
};

struct BrushDeleter {
  void operator()(platform::gdip::GpSolidFill* b) const;
};
using SolidBrush = std::unique_ptr<platform::gdip::GpSolidFill, BrushDeleter>;
SolidBrush MakeBrush(std::uint32_t argb);

struct PenDeleter {
  void operator()(platform::gdip::GpPen* p) const;
};
using Pen = std::unique_ptr<platform::gdip::GpPen, PenDeleter>;
Pen MakePen(std::uint32_t argb, float width = 1.0f);

struct FontDeleter {
  void operator()(platform::gdip::GpFont* f) const;
};
using Font = std::unique_ptr<platform::gdip::GpFont, FontDeleter>;
Font MakeFont(const std::string& face, float pixels, int style = 0);

struct FormatDeleter {
  void operator()(platform::gdip::GpStringFormat* f) const;
};
using Format = std::unique_ptr<platform::gdip::GpStringFormat, FormatDeleter>;
Format MakeTypographic();

// Compares `actual` with tests/data/gdiplus/<name>.png channel by channel in
// premultiplied ARGB. Returns "" when every channel is within `tolerance`,
// else a description of the first differences; the actual image is then saved
// to the output folder for a look.
std::string CompareWithGolden(const QImage& actual, const std::string& name, int tolerance);

// Bytes of a file under tests/data/gdiplus, or of an image encoded by Qt.
std::string EncodeImage(const QImage& image, const char* format);

}  // namespace gdiptest
