// The clip state of a graphics object and what clearing and copying honour.

#include <gtest/gtest.h>

#include <QRegion>
#include <vector>

#include "drawing_fixtures.h"

using namespace platform::gdip;
using namespace gdiptest;

namespace {

// Fully opaque, so pixels filled with it pass the alpha check in PaintedRegion.
constexpr ARGB kRed = 0xFFFF0000;

// Counts a pixel as painted when its alpha is not zero, whatever its colour. The result equals
// what was drawn only if the image started out transparent.
QRegion PaintedRegion(const QImage& image) {
  QRegion region;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y))) region += QRect(x, y, 1, 1);
  return region;
}

// QRegion's == compares band layouts, not areas.
::testing::AssertionResult SameArea(const QRegion& actual, const QRegion& expected) {
  // The xor holds the pixels that lie in exactly one of the two regions, so it is empty when they
  // cover the same area.
  const QRegion difference = actual.xored(expected);
  if (difference.isEmpty()) return ::testing::AssertionSuccess();
  const QRect r = difference.boundingRect();
  return ::testing::AssertionFailure() << "regions differ within (" << r.x() << "," << r.y() << " " << r.width() << "x"
                                       << r.height() << ")";
}

// One call of GdipSetClipRect; the mode says how the rectangle combines with the clip left by the
// steps before it.
struct ClipStep {
  RectF rect;
  CombineMode mode;
};

struct ClipCase {
  const char* name;
  std::vector<ClipStep> steps;
  QRegion expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class GdipClipCombine : public ::testing::TestWithParam<ClipCase> {};

// The steps start from a new graphics object, whose clip is unlimited, and the fill covers the
// whole canvas, so the painted pixels are the clip itself.
TEST_P(GdipClipCombine, FillingTheWholeImagePaintsOnlyTheClip) {
  const ClipCase& c = GetParam();
  QImage image = Canvas(20, 20);
  Graphics g(&image);
  for (const ClipStep& step : c.steps)
    ASSERT_EQ(GdipSetClipRect(g, step.rect.X, step.rect.Y, step.rect.Width, step.rect.Height, step.mode), Ok);
  // The temporary returned by MakeBrush lives until the end of the full statement, so the pointer
  // stays valid for the length of the call.
  GdipFillRectangle(g, MakeBrush(kRed).get(), 0, 0, 20, 20);
  EXPECT_TRUE(SameArea(PaintedRegion(image), c.expected));
}

// In the Xor case columns 0 to 9 and 5 to 14 overlap in 5 to 9, which leaves 0 to 4 and 10 to 14.
// Complement keeps the new rectangle minus the old clip, so only 10 to 14 remain. In
// FractionalEdges pixel centres lie on whole coordinates: x runs from 1.5 to 4.5 and holds 2, 3
// and 4, while y runs from 0.25 to 2.25 and holds 1 and 2, which gives the region (2, 1, 3, 2).
INSTANTIATE_TEST_SUITE_P(
    Modes, GdipClipCombine,
    ::testing::Values(ClipCase{"Replace", {{{2, 3, 5, 4}, CombineModeReplace}}, QRegion(2, 3, 5, 4)},
                      ClipCase{"ReplaceDropsEarlier",
                               {{{0, 0, 4, 4}, CombineModeReplace}, {{10, 10, 2, 2}, CombineModeReplace}},
                               QRegion(10, 10, 2, 2)},
                      ClipCase{"Intersect",
                               {{{0, 0, 10, 10}, CombineModeReplace}, {{5, 5, 10, 10}, CombineModeIntersect}},
                               QRegion(5, 5, 5, 5)},
                      ClipCase{"Union",
                               {{{0, 0, 2, 2}, CombineModeReplace}, {{5, 5, 2, 2}, CombineModeUnion}},
                               QRegion(0, 0, 2, 2) + QRegion(5, 5, 2, 2)},
                      ClipCase{"ExcludeFromInfinite",
                               {{{5, 5, 10, 10}, CombineModeExclude}},
                               QRegion(0, 0, 20, 20) - QRegion(5, 5, 10, 10)},
                      ClipCase{"Xor",
                               {{{0, 0, 10, 10}, CombineModeReplace}, {{5, 0, 10, 10}, CombineModeXor}},
                               QRegion(0, 0, 5, 10) + QRegion(10, 0, 5, 10)},
                      ClipCase{"Complement",
                               {{{0, 0, 10, 10}, CombineModeReplace}, {{5, 0, 10, 10}, CombineModeComplement}},
                               QRegion(10, 0, 5, 10)},
                      // A fractional rectangle keeps the pixels whose centres it holds.
                      ClipCase{"FractionalEdges", {{{1.5f, 0.25f, 3, 2}, CombineModeReplace}}, QRegion(2, 1, 3, 2)}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(GdipClip, ResetAndBounds) {
  QImage image = Canvas(20, 20);
  Graphics g(&image);
  RectF bounds;
  ASSERT_EQ(GdipGetClipBounds(g, &bounds), Ok);
  // Without a clip the bounds are not those of the 20 by 20 image but a fixed range from -4194304
  // to 4194304, hence the width of 8388608.
  EXPECT_EQ(bounds.X, -4194304.0f);
  EXPECT_EQ(bounds.Width, 8388608.0f);

  GdipSetClipRect(g, 3, 4, 5, 6, CombineModeReplace);
  GdipGetClipBounds(g, &bounds);
  EXPECT_EQ((std::vector<float>{bounds.X, bounds.Y, bounds.Width, bounds.Height}), (std::vector<float>{3, 4, 5, 6}));

  GdipResetClip(g);
  GdipFillRectangle(g, MakeBrush(kRed).get(), 0, 0, 20, 20);
  EXPECT_TRUE(SameArea(PaintedRegion(image), QRegion(0, 0, 20, 20)));
}

TEST(GdipClip, EachGraphicsObjectKeepsItsOwnClip) {
  QImage image = Canvas(20, 20);
  Graphics first(&image), second(&image);
  // Both objects draw on the same image. The fill at (10, 10) lies outside this 5 by 5 clip, so it
  // would vanish if the clip were shared.
  GdipSetClipRect(first, 0, 0, 5, 5, CombineModeReplace);
  GdipFillRectangle(second, MakeBrush(kRed).get(), 10, 10, 2, 2);
  EXPECT_TRUE(SameArea(PaintedRegion(image), QRegion(10, 10, 2, 2)));
}

TEST(GdipClip, EmptyClipDrawsNothing) {
  QImage image = Canvas(20, 20);
  Graphics g(&image);
  GdipSetClipRect(g, 0, 0, 5, 5, CombineModeReplace);
  // The two rectangles do not overlap, so the clip becomes empty. That state must stay distinct
  // from having no clip, or the fill and the clear below would cover the whole image.
  GdipSetClipRect(g, 10, 10, 5, 5, CombineModeIntersect);
  int empty = 0;
  GdipIsClipEmpty(g, &empty);
  EXPECT_EQ(empty, 1);
  GdipFillRectangle(g, MakeBrush(kRed).get(), 0, 0, 20, 20);
  GdipGraphicsClear(g, kRed);
  EXPECT_TRUE(PaintedRegion(image).isEmpty());
}

// The window-frame repair: exclude the inner rectangle, clear the band to
// transparent white, reset.
TEST(GdipClip, ClearHonoursAnExcludedRectangleAndStoresTransparentWhiteAsZero) {
  QImage image = Canvas(20, 20, 0xFF808080);
  Graphics g(&image);
  GdipSetClipRect(g, 5, 5, 10, 10, CombineModeExclude);
  GdipGraphicsClear(g, 0x00FFFFFF);
  GdipResetClip(g);
  // The canvas began as opaque grey, so the region found here is what the clear left alone, not
  // what was drawn.
  EXPECT_TRUE(SameArea(PaintedRegion(image), QRegion(5, 5, 10, 10)));
  // The clear colour has alpha 0 but all its colour bits set; the pixel must read back as 0,
  // without those bits.
  EXPECT_EQ(image.pixel(0, 0), 0u);
  EXPECT_EQ(image.pixel(5, 5), 0xFF808080u);
}

TEST(GdipClip, RoundedClipPathCutsTheCorners) {
  QImage image = Canvas(40, 30);
  Graphics g(&image);
  GpPath* path = nullptr;
  GdipCreatePath(FillModeAlternate, &path);
  // The skin clip of a layered window: four arcs with half-pixel offsets.
  const float x = 5, y = 5, right = 35, bottom = 25, r = 9;
  // Each arc is given by the corner and size of its 9 by 9 box, with angles running clockwise from
  // the positive x axis, so 270 plus 90 is the top right corner. The path joins consecutive arcs
  // with straight lines, which form the sides; the order of the arcs therefore matters.
  GdipAddPathArc(path, right - r, y, r, r, 270, 90);
  GdipAddPathArc(path, right - r, bottom - r - 1, r, r, 0, 90);
  GdipAddPathArc(path, x, bottom - r - 0.5f, r, r, 90, 90);
  GdipAddPathArc(path, x, y - 0.5f, r, r, 180, 90);
  GdipClosePathFigure(path);
  ASSERT_EQ(GdipSetClipPath(g, path, CombineModeReplace), Ok);
  // The path is deleted before the fill, so the clip must not depend on it any more.
  GdipDeletePath(path);
  GdipFillRectangle(g, MakeBrush(kRed).get(), 0, 0, 40, 30);
  const QRegion painted = PaintedRegion(image);
  EXPECT_FALSE(painted.contains(QPoint(5, 5))) << "corner cut";
  EXPECT_FALSE(painted.contains(QPoint(34, 24))) << "corner cut";
  // The remaining probes sit on either side of the top and left edges: row 5 and column 5 are
  // inside, row 4 and column 4 outside.
  EXPECT_TRUE(painted.contains(QPoint(20, 5)));
  EXPECT_TRUE(painted.contains(QPoint(5, 15)));
  EXPECT_FALSE(painted.contains(QPoint(20, 4)));
  EXPECT_FALSE(painted.contains(QPoint(4, 15)));
}

TEST(GdipCompositing, SourceCopyReplacesPixelsIncludingAlpha) {
  QImage image = Canvas(4, 4, 0xFFFFFFFF);
  Graphics g(&image);
  // Source copy stores the brush's alpha of 0x80 even over opaque white, whereas source over
  // blends with the white and stays at 0xFF. The two squares do not overlap, so one image shows
  // both results.
  GdipSetCompositingMode(g, CompositingModeSourceCopy);
  GdipFillRectangle(g, MakeBrush(0x80FF0000).get(), 0, 0, 2, 2);
  GdipSetCompositingMode(g, CompositingModeSourceOver);
  GdipFillRectangle(g, MakeBrush(0x80FF0000).get(), 2, 2, 2, 2);
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0x80);
  EXPECT_EQ(qAlpha(image.pixel(3, 3)), 0xFF);
}

TEST(GdipGradient, HorizontalAndVerticalBrushesRunFromFirstToSecondColour) {
  struct Case {
    LinearGradientMode mode;
    QPoint first, last;
  };
  for (const Case& c :
       {Case{LinearGradientModeHorizontal, {0, 5}, {99, 5}}, Case{LinearGradientModeVertical, {5, 0}, {5, 99}}}) {
    QImage image = Canvas(100, 100);
    Graphics g(&image);
    const RectF rect{0, 0, 100, 100};
    GpLineGradient* brush = nullptr;
    ASSERT_EQ(GdipCreateLineBrushFromRect(&rect, 0xFF000000, 0xFFFFFFFF, c.mode, WrapModeTileFlipXY, &brush), Ok);
    GdipFillRectangle(g, brush, 0, 0, 100, 100);
    GdipDeleteBrush(brush);
    EXPECT_LT(qRed(image.pixel(c.first)), 8) << c.mode;
    EXPECT_GT(qRed(image.pixel(c.last)), 247) << c.mode;
    // The midpoint falls near pixel 50 of 100, where black to white gives about 127.
    EXPECT_NEAR(qRed(image.pixel((c.first + c.last) / 2)), 128, 6) << c.mode;
  }
}

TEST(GdipGradient, ColoursBlendAsStraightComponents) {
  QImage image = Canvas(101, 4);
  Graphics g(&image);
  const RectF rect{0, 0, 100, 4};
  GpLineGradient* brush = nullptr;
  // The start is white with alpha 0 and the end is opaque black. Halfway, at x = 50, straight
  // blending gives about 128 for both alpha and red. Blending premultiplied values would give red
  // 0, because both ends are then black.
  GdipCreateLineBrushFromRect(&rect, 0x00FFFFFF, 0xFF000000, LinearGradientModeHorizontal, WrapModeTileFlipXY, &brush);
  GdipFillRectangle(g, brush, 0, 0, 101, 4);
  GdipDeleteBrush(brush);
  const QColor middle = image.pixelColor(50, 1);
  EXPECT_NEAR(middle.alpha(), 128, 4);
  EXPECT_NEAR(middle.red(), 128, 6) << "translucent grey, not translucent black";
}

TEST(GdipGradient, DiagonalBrushGivesTheOtherCornersTheMiddleColour) {
  QImage image = Canvas(200, 50);
  Graphics g(&image);
  const RectF rect{0, 0, 200, 50};
  GpLineGradient* brush = nullptr;
  ASSERT_EQ(GdipCreateLineBrushFromRect(&rect, 0xFF000000, 0xFFFFFFFF, LinearGradientModeForwardDiagonal,
                                        WrapModeTileFlipXY, &brush),
            Ok);
  GdipFillRectangle(g, brush, 0, 0, 200, 50);
  GdipDeleteBrush(brush);
  // The rectangle is deliberately not square. Along a fixed 45 degree direction the top right
  // corner would lie at 200 / 250 of the way and read about 204, not 128.
  EXPECT_NEAR(qRed(image.pixel(199, 0)), 128, 8);
  EXPECT_NEAR(qRed(image.pixel(0, 49)), 128, 8);
  EXPECT_LT(qRed(image.pixel(0, 0)), 8);
}

TEST(GdipGradient, EmptyRectangleIsRefused) {
  // A width of zero leaves no distance for the colours to run over; the call must fail and leave
  // the pointer null, so there is no brush to delete.
  const RectF rect{0, 0, 0, 10};
  GpLineGradient* brush = nullptr;
  EXPECT_NE(GdipCreateLineBrushFromRect(&rect, 0, 0, LinearGradientModeVertical, WrapModeTile, &brush), Ok);
  EXPECT_EQ(brush, nullptr);
}

}  // namespace

namespace {

// A clip narrowed inside a saved state is the clip it was once that state is restored; a restore
// drops the states saved after it, and a state restored once names nothing more.
TEST(GdipSavedGraphics, RestoreBringsBackTheClipOfItsSave) {
  QImage image = Canvas(20, 20);
  Graphics g(&image);
  ASSERT_EQ(GdipSetClipRect(g, 0, 0, 10, 10, CombineModeReplace), Ok);
  GraphicsState outer = 0, inner = 0;
  ASSERT_EQ(GdipSaveGraphics(g, &outer), Ok);
  ASSERT_EQ(GdipSetClipRect(g, 5, 5, 10, 10, CombineModeIntersect), Ok);
  ASSERT_EQ(GdipSaveGraphics(g, &inner), Ok);
  ASSERT_EQ(GdipResetClip(g), Ok);
  ASSERT_EQ(GdipRestoreGraphics(g, outer), Ok);
  // The clip was 10 by 10 at the outer save, then 5 by 5 at the inner one, then lifted. Only the
  // outer state explains a painted area of 10 by 10, since the other two would give 5 by 5 or the
  // full image.
  GdipFillRectangle(g, MakeBrush(kRed).get(), 0, 0, 20, 20);
  EXPECT_TRUE(SameArea(PaintedRegion(image), QRegion(0, 0, 10, 10)));
  EXPECT_EQ(GdipRestoreGraphics(g, inner), InvalidParameter);
  EXPECT_EQ(GdipRestoreGraphics(g, outer), InvalidParameter);
}

}  // namespace
