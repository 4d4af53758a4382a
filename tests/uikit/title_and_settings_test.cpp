/*
 * Checks how a window's title is placed, coloured and drawn, and which property changes make the
 * window compose itself again. The plain tests feed tables of numbers to the geometry and colour
 * functions. The fixture tests attach windows with a known skin and compare whole frames, a count
 * of compositions or the recorded event log. That count lives in the fixture and is shared by the
 * windows of a test, so a test with two windows has to unhook the first and reset the count.
 */
#include <gtest/gtest.h>

#include "kit_fixture.h"
#include "uikit/caption_button.h"
#include "uikit/dui_label.h"
#include "uikit/text_drawing.h"

using namespace platform::win;
using namespace uikit;

namespace kittest {
namespace {

class TitleAndSettingsTest : public KitTest {
 protected:
  // Counts the compositions of a window through its background routine.
  int& CountCompositions(DuiWindow& window) {
    // Takes the window's only background routine slot and hands back the live counter, so a caller
    // can hold the reference and read it after each step.
    window.SetOnPaintBackground([this](platform::gdip::GpGraphics*, int, int) { ++compositions; });
    return compositions;
  }
  int compositions = 0;
};

// One strong channel does not make a colour light: (200, 0, 0) is dark through its green and blue.
// (0, 130, 130) has just one low channel and counts as light.
TEST(TextDrawing, DarkColoursNeedTwoChannelsBelow126) {
  const struct {
    int r, g, b;
    bool dark;
  } cases[] = {{125, 125, 255, true},  {126, 126, 0, false}, {0, 0, 0, true},
               {255, 255, 255, false}, {200, 0, 0, true},    {0, 130, 130, false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsDarkColor(ColorToArgb(RGB(c.r, c.g, c.b), 255)), c.dark) << c.r << "," << c.g << "," << c.b;
}

TEST(TextDrawing, TitleRectangles) {
  // The right edge depends on the buttons and not on the icon: 33 + 262 and 13 + 282 both end at
  // 295. Without buttons it is 390, so three buttons take 95. Margin 0 moves the origin by 5 and
  // widens the title by 10. The width is not clamped: a window of 100 gives 262 - 300 = -38, and
  // whoever draws must cope with a negative value.
  const struct {
    int width, margin, flags, buttons;
    KitRect expected;
  } cases[] = {
      {400, 5, 31, 3, KitRect{33, 11, 262, 17}},  // icon, title, close, maximise, minimise
      {400, 0, 31, 3, KitRect{28, 6, 272, 17}},   // maximised
      {400, 5, 30, 3, KitRect{13, 11, 282, 17}},  // no icon
      {400, 5, 3, 0, KitRect{33, 11, 357, 17}},   // no caption buttons
      {100, 5, 31, 3, KitRect{33, 11, -38, 17}},  // too narrow: nothing to draw
  };
  for (const auto& c : cases) EXPECT_EQ(TitleRect(c.width, c.margin, c.flags, c.buttons), c.expected) << c.width;
}

TEST(TextDrawing, VerticalCentringUsesTheWholeMeasuredHeight) {
  // The fraction of the measured height is dropped before centring: 15.6 becomes 15, and (100 -
  // 15) / 2 = 42.5.
  EXPECT_EQ(CentreVertically(KitRect{0, 0, 50, 100}, 15.6f), (KitRect{0, 42.5f, 50, 15}));
  // The effect colour contrasts with the text and is translucent: black text gets white at alpha
  // 0x5A, white text gets black at alpha 0x46.
  EXPECT_EQ(AutomaticEffectColour(0xFF000000), 0x5AFFFFFFu);
  EXPECT_EQ(AutomaticEffectColour(0xFFFFFFFF), 0x46000000u);
}

TEST_F(TitleAndSettingsTest, TheTitleIsDrawnInItsRectangleOnlyWhereItFits) {
  DuiWindow& window = AttachedWindow(400, 300, {}, SolidBytes(400, 300, QColor(20, 30, 40)));
  const HWND hwnd = window.Record()->Hwnd;
  EXPECT_EQ(window.TitleRect(), (KitRect{33, 11, 262, 17}));
  const QImage before = FrameImage(window);
  SetWindowText(hwnd, "WWWWWWWW 标题");
  const QImage after = FrameImage(window);
  int changedInside = 0, changedOutside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 400; ++x) {
      if (before.pixel(x, y) == after.pixel(x, y)) continue;
      // Allows a few pixels around the title rectangle, three to the left and two on the other
      // sides, because the drawing may reach slightly past it.
      if (x >= 30 && x < 33 + 262 + 2 && y >= 9 && y < 11 + 17 + 2) {
        ++changedInside;
      } else {
        ++changedOutside;
      }
    }
  EXPECT_GT(changedInside, 20);
  EXPECT_EQ(changedOutside, 0);
  // Over a dark skin the text is light.
  int light = 0;
  // Looks at the first 87 columns of the title only. The skin of (20, 30, 40) is far below a grey
  // of 160, so pixels above that belong to the text.
  for (int x = 33; x < 120; ++x)
    for (int y = 11; y < 28; ++y) light += qGray(after.pixel(x, y)) > 160;
  EXPECT_GT(light, 5);
}

TEST_F(TitleAndSettingsTest, NoTitleForSkinOnlyWindowsOrWithoutTheTitleFlag) {
  AttachOptions skinOnly;
  skinOnly.FrameStyle = 1;
  AttachOptions noTitle;
  noTitle.CaptionFlags = CaptionIcon | CaptionClose;
  for (AttachOptions options : {skinOnly, noTitle}) {
    DuiWindow& window = AttachedWindow(400, 300, options, SolidBytes(400, 300, QColor(20, 30, 40)));
    const QImage before = FrameImage(window);
    SetWindowText(window.Record()->Hwnd, "标题标题标题");
    EXPECT_EQ(FrameImage(window), before);
  }
}

TEST_F(TitleAndSettingsTest, BackdropDarknessNeedsAllThreeSamples) {
  DuiWindow& window = AttachedWindow(300, 100, {}, SolidBytes(300, 100, QColor(240, 240, 240)));
  // The pixels are written straight into the image behind BackDC with no composition in between,
  // so IsBackdropDark has to judge that image as it stands.
  auto* back = DCImage(window.Record()->BackDC);
  // With x 100 and width 100 the samples fall at x 120, 150 and 180. Darkening the columns below
  // 170 covers the first two and leaves the third light.
  const KitRect r{100, 40, 100, 20};
  EXPECT_FALSE(IsBackdropDark(*kit, window.WindowIndex, r));
  // Dark at 20 % and 50 %, light at 80 %.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 170; ++x) back->setPixel(x, y, qRgb(10, 10, 10));
  EXPECT_FALSE(IsBackdropDark(*kit, window.WindowIndex, r));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) back->setPixel(x, y, qRgb(10, 10, 10));
  EXPECT_TRUE(IsBackdropDark(*kit, window.WindowIndex, r));
}

TEST_F(TitleAndSettingsTest, PropertySettingsStoreAndRecomposeAsNeeded) {
  DuiWindow& window = AttachedWindow(400, 300, {}, SkinBytes(400, 300));
  int& composed = CountCompositions(window);
  // The setter returns the value in force, which is -1 here, and not the one passed in.
  EXPECT_EQ(window.Alpha(120), -1) << "a window that is not layered ignores the alpha";
  EXPECT_EQ(composed, 0);
  EXPECT_EQ(window.StretchSkin(0), 0);
  EXPECT_EQ(composed, 0) << "the same value does not recompose";
  EXPECT_EQ(window.StretchSkin(1), 1);
  EXPECT_EQ(composed, 1);
  EXPECT_EQ(window.FrameStyle(0, false), 0);
  EXPECT_EQ(composed, 1);
  EXPECT_EQ(window.FrameStyle(5), 5);
  EXPECT_EQ(composed, 2);
  EXPECT_FALSE(window.Resizable(false));
  EXPECT_FALSE(window.Resizable());
  // The field holds the opposite of the property: Resizable(false) stores 1. NoBackgroundDrag
  // below is inverted in the same way.
  EXPECT_EQ(window.FixedSize, 1);
  EXPECT_TRUE(window.DragByBackground(true));
  EXPECT_FALSE(window.DragByBackground(false));
  EXPECT_EQ(window.NoBackgroundDrag, 1);
  EXPECT_EQ(window.AnimateControls(0), 0);
  EXPECT_EQ(window.SetCloseEffect(3), 3);
  EXPECT_NE(window.SkinImage(), nullptr);

  AttachOptions layered;
  layered.Alpha = 170;
  DuiWindow& translucent = AttachedWindow(400, 300, layered, SkinBytes(400, 300));
  // Both windows would add to the same counter, so the first one's routine is removed. The counter
  // still holds the first window's compositions and is set to 0 before the layered window is
  // measured.
  window.SetOnPaintBackground({});
  int& layeredComposed = CountCompositions(translucent);
  layeredComposed = 0;
  EXPECT_EQ(translucent.Alpha(), 170);
  EXPECT_EQ(translucent.Alpha(200), 200);
  EXPECT_EQ(layeredComposed, 1);
  EXPECT_EQ(translucent.Record()->Alpha, 200);
}

TEST_F(TitleAndSettingsTest, SetFocusControlSkipsLabelsAndRepaintsWithoutCallbacks) {
  DuiWindow& window = AttachedWindow();
  RecordCallbacks(window);
  TestControl& a = AddControl(window, "A", 40, 80, 60, 20);
  TestControl& b = AddControl(window, "B", 140, 80, 60, 20);
  DuiLabel label(*kit);
  label.Create(window.Record()->Hwnd, "标签", 40, 140, 80, 20);
  window.SetFocusControl(label.GetId());
  // The label is refused, so the focus index stays at 0.
  EXPECT_EQ(window.FocusIndex, 0);
  window.SetFocusControl(a.GetId());
  log.clear();
  window.SetFocusControl(b.GetId());
  // The control losing the focus paints first, then the one gaining it. The exact comparison also
  // shows that no focus callback was recorded.
  EXPECT_EQ(log, (EventLog{"A:paint(2)", "B:paint(-1)"}));
  EXPECT_TRUE(b.HasFocus());
  log.clear();
  // Focusing the control that already has the focus still repaints it, but nothing else.
  window.SetFocusControl(b.GetId());
  EXPECT_EQ(log, (EventLog{"B:paint(-1)"}));
  EXPECT_EQ(window.HoverIndex, window.FocusIndex);
}

}  // namespace
}  // namespace kittest
