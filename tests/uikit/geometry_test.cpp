// Rectangle tests, colour conversions and the sizing border geometry.
#include <gtest/gtest.h>

#include "uikit/kit_color.h"
#include "uikit/kit_geometry.h"
#include "uikit/sizing_border.h"

using namespace uikit;

// Checks the kit's plain calculations without a window: rectangle tests, packed words, the two
// colour layouts and the sizing border. Most tests run a table of inputs and expected answers, and
// the streamed input names the failing row. No state is shared, so the order does not matter. The
// edge codes of SizingEdgeCode are the numbers SizingCursorId takes.
TEST(KitGeometry, RectsOverlapNeedsSharedArea) {
  struct Case {
    KitRect a, b;
    bool overlap;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {10, 0, 10, 10}, false},  // touching on the right edge
      {{0, 0, 10, 10}, {9.5f, 0, 10, 10}, true},
      {{0, 0, 10, 10}, {0, 10, 10, 10}, false},   // touching on the bottom edge
      {{0, 0, 10, 10}, {-10, 0, 10, 10}, false},  // touching on the left edge
      {{0, 0, 10, 10}, {2, 2, 3, 3}, true},       // one inside the other
      {{0, 0, 10, 10}, {20, 20, 5, 5}, false},
      {{0, 0, 0, 0}, {0, 0, 10, 10}, false},  // an empty rectangle covers nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap) << c.b.x << "," << c.b.y;
    EXPECT_EQ(RectsOverlap(c.b, c.a), c.overlap) << "swapped " << c.b.x << "," << c.b.y;
  }
}

TEST(KitGeometry, PointInRectTakesLeftTopInsideRightBottomOutside) {
  const KitRect r{10, 20, 30, 40};
  struct Case {
    double x, y;
    bool inside;
  };
  const Case cases[] = {
      {10, 20, true},     {39.9, 59.9, true},           {40, 30, false},        {20, 60, false}, {9.99, 30, false},
      {20, 19.99, false}, {10 - 5e-8, 20 - 5e-8, true}, {40 - 5e-8, 30, false},  // within the tolerance of the right
                                                                                 // edge counts as outside
  };
  // r spans x from 10 to 40 and y from 20 to 60. Both limits sit a little low: 10 - 5e-8 is
  // already inside and 40 - 5e-8 already outside, while 9.99 is too far off.
  for (const Case& c : cases) EXPECT_EQ(PointInRectF(r, c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(KitGeometry, AdjustRectMovesAndGrows) {
  KitRect r = MakeRect(5, 5, 390, 290);
  AdjustRectF(-1, -1, 2, 2, r);
  EXPECT_EQ(r, (KitRect{4, 4, 392, 292}));
}

TEST(KitGeometry, PackedWordsKeepTheirSign) {
  EXPECT_EQ(LowWord(MakeLong(391, 150)), 391);
  EXPECT_EQ(HighWord(MakeLong(391, 150)), 150);
  EXPECT_EQ(LowWord(MakeLong(-3, -7)), -3);
  EXPECT_EQ(HighWord(MakeLong(-3, -7)), -7);
  EXPECT_EQ(MakeLong(1, 2), 0x00020001);
}

TEST(KitColor, ColorToArgbReordersAndNeverStoresFullAlpha) {
  struct Case {
    ColorRef colour;
    int alpha;
    Argb argb;
  };
  const Case cases[] = {
      {0xFFFFFF, 255, 0xFEFFFFFF}, {0x0000FF, 254, 0xFEFF0000},  // pure red
      {0x646464, 254, 0xFE646464}, {0xFF0000, 0, 0x000000FF},    // pure blue, transparent
      {0x332211, 170, 0xAA112233}, {0x00FF00, 1, 0x0100FF00},
  };
  // ColorRef keeps blue in the high byte and Argb red, so 0x332211 with alpha 170 (0xAA) becomes
  // 0xAA112233. Alpha 255 is stored as 0xFE; the smaller values pass unchanged.
  for (const Case& c : cases) EXPECT_EQ(ColorToArgb(c.colour, c.alpha), c.argb) << std::hex << c.colour;
  EXPECT_EQ(ColorToArgb(0x0000FF), 0xFEFF0000u);  // default alpha
}

TEST(KitColor, SplitAndRejoin) {
  int r = -1, g = -1, b = -1;
  EXPECT_EQ(SplitArgb(0x80112233, r, g, b), 0x80);
  EXPECT_EQ(r, 0x11);
  EXPECT_EQ(g, 0x22);
  EXPECT_EQ(b, 0x33);
  EXPECT_EQ(SplitArgb(0x00000000, r, g, b), 0);
  EXPECT_EQ(r + g + b, 0);

  int alpha = -1;
  EXPECT_EQ(ArgbToColorRef(0x80112233, &alpha), 0x332211u);
  EXPECT_EQ(alpha, 0x80);
  EXPECT_EQ(SetColorAlpha(0xFE112233, 0), 0x00112233u);
  // Unlike ColorToArgb, this stores 255 as 0xFF.
  EXPECT_EQ(SetColorAlpha(0x00112233, 255), 0xFF112233u);
}

TEST(SizingBorder, EdgeCodesOn400x300) {
  struct Case {
    int x, y, code;
  };
  // Codes are 1 left, 2 right, 3 top, 4 and 5 the top corners, 6 bottom, 7 and 8 the bottom
  // corners, 0 none. The top band ends at y = 7, but its corner reaches to x = 9: (9,7) gives 4
  // and (10,7) gives 3.
  const Case cases[] = {
      {5, 5, 4},     {395, 5, 5},   {200, 7, 3}, {200, 8, 0},   {7, 150, 1},   {8, 150, 0},
      {391, 150, 2}, {390, 150, 0}, {9, 291, 7}, {200, 291, 6}, {391, 295, 8}, {200, 290, 0},
      {9, 7, 4},     {10, 7, 3},    {391, 7, 5}, {0, 299, 7},   {399, 299, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(SizingEdgeCode(c.x, c.y, 400, 300), c.code) << "(" << c.x << "," << c.y << ")";
}

TEST(SizingBorder, CursorPerEdge) {
  // IDC_SIZENWSE 32642, IDC_SIZENESW 32643, IDC_SIZEWE 32644, IDC_SIZENS 32645
  const int expected[9] = {0, 32644, 32644, 32645, 32642, 32643, 32645, 32643, 32642};
  for (int code = 0; code <= 8; ++code) EXPECT_EQ(SizingCursorId(code), expected[code]) << code;
}

TEST(SizingBorder, MinimumTrackSize) {
  // Three buttons need 56 more than one, 28 for each extra button, which is also the spacing of
  // the caption buttons.
  EXPECT_EQ(MinimumTrackSize(3, 1 | 2 | 4 | 8 | 16), (TrackSize{135, 40}));
  EXPECT_EQ(MinimumTrackSize(1, 1 | 2 | 4), (TrackSize{79, 40}));
  EXPECT_EQ(MinimumTrackSize(0, 0), (TrackSize{40, 40}));
}
