// Where vector drawing and image copies land, pinned by golden images.

#include <gtest/gtest.h>

#include <functional>

#include "drawing_fixtures.h"

using namespace platform::gdip;
using namespace gdiptest;

namespace {

constexpr ARGB kBlack = 0xFF000000;
constexpr ARGB kBlue = 0xFF3366CC;

// The kit's rounded rectangle: four arcs in r x r boxes, the right and bottom
// ones at width - r - 1 and height - r - 1.
GpPath* RoundRectPath(float x, float y, float w, float h, float r) {
  // The caller deletes the returned path. Here r is the side of the arc's box, so the corner
  // radius is half of it.
  GpPath* path = nullptr;
  GdipCreatePath(FillModeAlternate, &path);
  // Angles run clockwise from the positive x axis, so 180 to 270 is the top-left corner. The arcs
  // follow each other clockwise, and GDI+ joins each to the one before with a straight line, which
  // forms the sides; another order would cross them.
  GdipAddPathArc(path, x, y, r, r, 180, 90);
  // For the box 2, 2, 28, 20 with r = 7 the right arcs start at x = 2 + 28 - 7 - 1 = 22 and the
  // bottom ones at y = 14.
  GdipAddPathArc(path, x + w - r - 1, y, r, r, 270, 90);
  GdipAddPathArc(path, x + w - r - 1, y + h - r - 1, r, r, 0, 90);
  GdipAddPathArc(path, x, y + h - r - 1, r, r, 90, 90);
  // Closing adds the left side, from the end of the last arc back to the start of the first.
  GdipClosePathFigure(path);
  return path;
}

// The name picks the golden file and also becomes the test name, so it must be unique and free of
// spaces or punctuation other than underscores.
struct GoldenCase {
  const char* name;
  int width, height;
  ARGB background;
  int tolerance;  // per channel; curved edges differ a little (arcs are drawn as Bezier curves)
  std::function<void(GpGraphics*)> draw;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GdipGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GdipGolden, MatchesGdiplusRasterisation) {
  const GoldenCase& c = GetParam();
  QImage image = Canvas(c.width, c.height, c.background);
  {
    // The graphics object starts without smoothing, so cases that need antialiasing switch it on
    // themselves. It is gone before the image is compared.
    Graphics g(&image);
    c.draw(g);
  }
  // Comparing with an empty string makes a failure print the list of differing pixels.
  EXPECT_EQ(CompareWithGolden(image, c.name, c.tolerance), "");
}

GpImageAttributes* HalfAlpha() {
  GpImageAttributes* attributes = nullptr;
  GdipCreateImageAttributes(&attributes);
  ColorMatrix m{};
  // The identity matrix leaves colours alone, and the next line then halves alpha only. The caller
  // disposes the attributes.
  for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
  m.m[3][3] = 0.5f;
  GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, 1, &m, nullptr, ColorMatrixFlagsDefault);
  return attributes;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GdipGolden,
    ::testing::Values(
        GoldenCase{"fill_rect_aliased", 24, 24, 0, 0,
                   [](GpGraphics* g) { GdipFillRectangle(g, MakeBrush(kBlack).get(), 2, 2, 20, 20); }},
        GoldenCase{"fill_rect_aa", 25, 25, 0, 4,
                   [](GpGraphics* g) {
                     GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
                     GdipFillRectangle(g, MakeBrush(kBlack).get(), 2, 2, 20, 20);
                   }},
        GoldenCase{"line_aa", 25, 20, 0, 4,
                   [](GpGraphics* g) {
                     GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
                     GdipDrawLine(g, MakePen(kBlack).get(), 2, 10, 22, 10);
                   }},
        GoldenCase{"round_rect", 32, 24, 0, 24,
                   [](GpGraphics* g) {
                     GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
                     GpPath* path = RoundRectPath(2, 2, 28, 20, 7);
                     GdipFillPath(g, MakeBrush(kBlue).get(), path);
                     GdipDrawPath(g, MakePen(kBlack).get(), path);
                     GdipDeletePath(path);
                   }},
        GoldenCase{"arc", 20, 20, 0, 24,
                   [](GpGraphics* g) {
                     GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
                     // The box reaches to 28, beyond the 20 x 20 canvas, but the quarter drawn
                     // runs from (4, 16) to (16, 4) and stays inside.
                     GdipDrawArc(g, MakePen(kBlack).get(), 4, 4, 24, 24, 180, 90);
                   }},
        GoldenCase{"image_alpha", 10, 10, 0xFFFFFFFF, 2,
                   [](GpGraphics* g) {
                     QImage picture(4, 4, QImage::Format_ARGB32);
                     const QRgb rows[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(128, 128, 128)};
                     for (int y = 0; y < 4; ++y)
                       for (int x = 0; x < 4; ++x) picture.setPixel(x, y, rows[y]);
                     GpBitmap* bitmap = nullptr;
                     GdipCreateBitmapFromQImage(picture, &bitmap);
                     GpImageAttributes* attributes = HalfAlpha();
                     GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
                     // Source and target are both 4 x 4, so the golden image pins position and
                     // blending without any scaling. Red at half alpha over white comes out near
                     // (255, 128, 128).
                     GdipDrawImageRectRect(g, bitmap, 3, 3, 4, 4, 0, 0, 4, 4, UnitPixel, attributes);
                     GdipDisposeImageAttributes(attributes);
                     GdipDisposeImage(bitmap);
                   }}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// Pixels of `image` with any alpha, as a bounding rectangle.
QRect Painted(const QImage& image) {
  // A default QRect is null, and uniting it with a pixel gives just that pixel. An image with
  // nothing painted therefore returns a null rectangle. The canvas must start transparent, since
  // an opaque background would count as painted.
  QRect r;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y))) r |= QRect(x, y, 1, 1);
  return r;
}

TEST(GdipPixels, AliasedOutlinesAndLinesSitOnTheirIntegerCoordinates) {
  QImage image = Canvas(30, 30);
  {
    Graphics g(&image);
    GdipDrawRectangle(g, MakePen(kBlack).get(), 5, 5, 9, 9);  // the kit's width-1 outline of a 10 x 10 box
  }
  // A width of 9 puts the far edges at 5 + 9 = 14, so the outline spans pixels 5..14, which is 10
  // in each direction.
  EXPECT_EQ(Painted(image), QRect(5, 5, 10, 10));
  EXPECT_EQ(qAlpha(image.pixel(9, 9)), 0) << "the outline is hollow";

  QImage line = Canvas(30, 30);
  {
    Graphics g(&line);
    GdipDrawLine(g, MakePen(kBlack).get(), 3, 10, 20, 10);
  }
  const QRect r = Painted(line);
  // Only the row is pinned. Where the line begins and ends is not checked.
  EXPECT_EQ(r.top(), 10);
  EXPECT_EQ(r.bottom(), 10);
}

TEST(GdipPixels, HalfPixelOffsetModeUsesPixelCornersInstead) {
  QImage image = Canvas(10, 10);
  {
    Graphics g(&image, SmoothingModeAntiAlias);
    // By default integer coordinates mean pixel centres, which would leave half-covered edges
    // under antialiasing. With the half offset the rectangle runs from corner 2 to corner 6 and
    // fills pixels 2..5 completely.
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
    GdipFillRectangle(g, MakeBrush(kBlack).get(), 2, 2, 4, 4);
  }
  EXPECT_EQ(Painted(image), QRect(2, 2, 4, 4));
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 255);
}

TEST(GdipPixels, ImageCopiedOneToOneKeepsEveryPixel) {
  QImage picture(7, 5, QImage::Format_ARGB32_Premultiplied);
  // Each pixel gets its own colour, at most 180 red and 200 green, so a shift by even one pixel
  // shows up. Full alpha keeps premultiplying from altering the values.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) picture.setPixel(x, y, qRgba(x * 30, y * 50, 90, 255));
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromQImage(picture, &bitmap), Ok);
  QImage target = Canvas(20, 20);
  {
    Graphics g(&target, SmoothingModeAntiAlias);
    GdipSetInterpolationMode(g, InterpolationModeHighQualityBilinear);
    // The copied part leaves out a one-pixel border of the picture, so a filter that sampled
    // between pixels would mix in neighbours and break the exact comparison.
    GdipDrawImageRectRectI(g, bitmap, 4, 6, 5, 3, 1, 1, 5, 3, UnitPixel);
  }
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(target.pixel(4 + x, 6 + y), picture.pixel(1 + x, 1 + y)) << x << "," << y;
  // This catches colour bleeding outside the 5 x 3 target, which the loop above cannot see.
  EXPECT_EQ(Painted(target), QRect(4, 6, 5, 3));
  GdipDisposeImage(bitmap);
}

TEST(GdipPixels, EmptyAndNegativeRectanglesDrawNothing) {
  QImage image = Canvas(10, 10);
  {
    Graphics g(&image, SmoothingModeAntiAlias);
    // A degenerate rectangle is answered with Ok instead of an error, so callers may pass sizes
    // that have shrunk to nothing.
    EXPECT_EQ(GdipFillRectangle(g, MakeBrush(kBlack).get(), 2, 2, -1, -1), Ok);
    EXPECT_EQ(GdipFillRectangle(g, MakeBrush(kBlack).get(), 2, 2, 0, 5), Ok);
  }
  EXPECT_TRUE(Painted(image).isNull());
}

}  // namespace
