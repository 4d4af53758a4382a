// A few drawing primitives pinned on small premultiplied buffers: where a
// "width - 1" fill and a one-pixel line land.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/gdiplus/gdiplus.h"
#include "uikit/draw_primitives.h"

using namespace platform::gdip;
using namespace uikit;

namespace {

struct Canvas {
  Canvas() : image(20, 20, QImage::Format_ARGB32_Premultiplied) {
    image.fill(0);
    GdipCreateFromQImage(&image, &g);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
  }
  ~Canvas() { GdipDeleteGraphics(g); }
  int Alpha(int x, int y) const { return qAlpha(image.pixel(x, y)); }
  QImage image;
  GpGraphics* g = nullptr;
};

}  // namespace

TEST(DrawPrimitives, FillRectCoversWidthMinusOneWithHalfPixelEdges) {
  Canvas c;
  FillRect(c.g, MakeRect(2, 2, 10, 10), 0xFF000000);
  EXPECT_EQ(c.Alpha(6, 6), 255);
  EXPECT_EQ(c.Alpha(3, 10), 255);
  // The edges run through the centres of pixels 2 and 11: those pixels are half covered.
  EXPECT_NEAR(c.Alpha(2, 6), 128, 20);
  EXPECT_NEAR(c.Alpha(11, 6), 128, 20);
  EXPECT_NEAR(c.Alpha(6, 11), 128, 20);
  EXPECT_EQ(c.Alpha(12, 6), 0);
  EXPECT_EQ(c.Alpha(1, 6), 0);
}

TEST(DrawPrimitives, SolidBorderIsACrispLineInTheKitGrey) {
  Canvas c;
  DrawBorder(c.g, MakeRect(2, 2, 10, 10), BorderSolid);
  const QRgb line = c.image.pixel(2, 6);
  EXPECT_EQ(qAlpha(line), 254);  // 0xFE646464: alpha 255 is stored as 254
  EXPECT_NEAR(qRed(line), 100, 1);
  EXPECT_EQ(qAlpha(c.image.pixel(11, 6)), 254);  // right line at x + width - 1
  EXPECT_EQ(c.Alpha(6, 6), 0);                   // inside stays empty
  EXPECT_EQ(c.Alpha(12, 6), 0);
}

TEST(DrawPrimitives, RoundRectLeavesTheCornersOpen) {
  Canvas c;
  DrawRoundRect(c.g, MakeRect(1, 1, 18, 18), 7, 0xFF0000FF);
  EXPECT_EQ(c.Alpha(10, 10), 255);
  EXPECT_EQ(c.Alpha(10, 2), 255);
  EXPECT_LT(c.Alpha(1, 1), 40);  // the arc cuts the corner
  // Like a fill, the shape ends at y + height - 1, through the centre of that row.
  EXPECT_NEAR(c.Alpha(10, 18), 128, 20);
  EXPECT_EQ(c.Alpha(10, 19), 0);
}

TEST(DrawPrimitives, GradientRunsFromTheFirstToTheSecondColour) {
  Canvas c;
  FillGradientRect(c.g, MakeRect(0, 0, 20, 20), 0x00FF0000, 0xFFFF0000, 1);  // vertical, transparent at the top
  EXPECT_LT(c.Alpha(10, 1), 40);
  EXPECT_GT(c.Alpha(10, 17), 200);
  Canvas h;
  FillGradientRect(h.g, MakeRect(0, 0, 20, 20), 0x00FF0000, 0xFFFF0000, 0);  // horizontal
  EXPECT_LT(h.Alpha(1, 10), 40);
  EXPECT_GT(h.Alpha(17, 10), 200);
}
