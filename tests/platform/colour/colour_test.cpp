// Conversions between Windows colour values, report colours and QColor.
#include "platform/colour/colour.h"

#include <gtest/gtest.h>

using namespace platform;

// Windows values keep red in the low byte, report colours keep it above green and blue. So
// 0xFAE6D5 splits into blue FA, green E6 and red D5, and becomes 0xFFD5E6FA with full alpha.
TEST(Colour, WindowsValuesAndReportColoursSwapRedAndBlue) {
  struct Case {
    std::int64_t bgr;
    std::uint32_t argb;
  } cases[] = {{0x0000FF, 0xFFFF0000u},  // red
               {0xFF0000, 0xFF0000FFu},  // blue
               {0x00FF00, 0xFF00FF00u},
               {0xFAE6D5, 0xFFD5E6FAu},  // RGB(213, 230, 250)
               {0x000000, 0xFF000000u}};
  for (const Case& c : cases) {
    EXPECT_EQ(BgrToArgb(c.bgr), c.argb) << std::hex << c.bgr;
    EXPECT_EQ(ArgbToBgr(c.argb), c.bgr) << std::hex << c.argb;
    QColor q = BgrToQColor(c.bgr);
    EXPECT_EQ(q.rgba(), c.argb);
    EXPECT_EQ(QColorToBgr(q), c.bgr);
  }
}

TEST(Colour, AlphaUnsetValuesAndStrayHighBits) {
  // Alpha 80 is 0x50 and fills the top byte.
  EXPECT_EQ(BgrToArgb(0x0000FF, 80), 0x50FF0000u);
  EXPECT_EQ(BgrToArgb(0x0000FF, 999), 0xFFFF0000u) << "alpha is clamped";
  // -1 must be told apart from a colour with stray high bits: its low 24 bits alone would read as
  // white.
  EXPECT_EQ(BgrToArgb(-1), 0u) << "unset is transparent";
  EXPECT_FALSE(BgrToQColor(-1).isValid());
  EXPECT_EQ(QColorToBgr(QColor()), -1);
  EXPECT_EQ(BgrToArgb(0x7F0000FF), 0xFFFF0000u) << "bits above the colour are ignored";
  EXPECT_EQ(ArgbToBgr(0x80FF0000u), 0x0000FF) << "alpha dropped";
}
