// Composition of kit windows: skin placement, theme colour, frame styles,
// window region, layered pixels with shadow rings, partial repaints, and the
// screenshot of a skinned window.
#include <QBuffer>
#include <QPainter>
#include <QWidget>

#include "kit_fixture.h"
#include "support/test_support.h"
#include "uikit/caption_button.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_picture.h"

using namespace platform::win;
using namespace uikit;
using namespace kittest;

namespace {

std::vector<std::uint8_t> Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Left half green, right half blue.
std::vector<std::uint8_t> TwoHalves(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  QPainter p(&image);
  p.fillRect(0, 0, width / 2, height, QColor(0, 200, 0));
  p.fillRect(width / 2, 0, width - width / 2, height, QColor(0, 0, 200));
  p.end();
  return Png(image);
}

bool Near(QRgb a, QColor b, int tolerance = 6) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}

}  // namespace

class ComposeTest : public KitTest {};

TEST_F(ComposeTest, StretchedSkinFillsTheInnerRectangle) {
  AttachOptions options;
  options.StretchSkin = 1;
  DuiWindow& window = AttachedWindow(400, 300, options, TwoHalves(100, 50));
  ASSERT_TRUE(window.Compose(nullptr, 0x00000080));  // dark red margin
  const QImage back = BackImage(window);
  EXPECT_TRUE(Near(back.pixel(100, 150), QColor(0, 200, 0)));
  EXPECT_TRUE(Near(back.pixel(300, 150), QColor(0, 0, 200)));
  EXPECT_TRUE(Near(back.pixel(300, 290), QColor(0, 0, 200)));
  EXPECT_TRUE(Near(back.pixel(2, 150), QColor(128, 0, 0)));  // the margin keeps the theme fill
}

// A window sized past the largest the screen allows (nothing keeps it within the screen
// without a window manager) is composed to its right and bottom edges all the same.
TEST_F(ComposeTest, AWindowLargerThanTheScreenIsComposedToItsEdges) {
  AttachOptions options;
  options.StretchSkin = 1;
  DuiWindow& window = AttachedWindow(400, 300, options, TwoHalves(100, 50));
  const int width = GetSystemMetrics(SM_CXMAXTRACK) + 100, height = GetSystemMetrics(SM_CYMAXTRACK) + 60;
  MoveWindow(window.Record()->Hwnd, 0, 0, width, height, TRUE);
  const QImage frame = FrameImage(window);
  ASSERT_GE(frame.width(), width);
  ASSERT_GE(frame.height(), height);
  EXPECT_TRUE(Near(frame.pixel(width - 20, height / 2), QColor(0, 0, 200)));
  EXPECT_TRUE(Near(frame.pixel(width / 4, height - 20), QColor(0, 200, 0)));
}

TEST_F(ComposeTest, UnscaledSkinMeltsIntoTheThemeAlongRightAndBottom) {
  const auto red = SolidBytes(60, 40, QColor(220, 0, 0));
  const ColorRef blue = 0x00C80000;  // a theme apart from the red skin's own
  AttachOptions options;
  DuiWindow& blended = AttachedWindow(400, 300, options, red);
  ASSERT_TRUE(blended.Compose(nullptr, blue));
  QImage back = BackImage(blended);
  EXPECT_TRUE(Near(back.pixel(10, 10), QColor(220, 0, 0)));        // skin at (5, 5), untouched part
  EXPECT_TRUE(Near(back.pixel(200, 150), QColor(0, 0, 200)));      // outside the skin: theme
  EXPECT_GT(qBlue(back.pixel(63, 10)), qRed(back.pixel(63, 10)));  // right band: nearly theme
  EXPECT_GT(qBlue(back.pixel(10, 43)), qRed(back.pixel(10, 43)));  // bottom band
  EXPECT_GT(qRed(back.pixel(40, 10)), qBlue(back.pixel(40, 10)));  // band starts at 5 + 31
  EXPECT_GT(qRed(back.pixel(10, 20)), qBlue(back.pixel(10, 20)));  // band starts at 5 + 21

  options.BlendSkinEdges = 0;
  DuiWindow& plain = AttachedWindow(400, 300, options, red);
  ASSERT_TRUE(plain.Compose(nullptr, blue));
  back = BackImage(plain);
  EXPECT_TRUE(Near(back.pixel(63, 10), QColor(220, 0, 0)));
  EXPECT_TRUE(Near(back.pixel(10, 43), QColor(220, 0, 0)));
  EXPECT_TRUE(Near(back.pixel(66, 10), QColor(0, 0, 200)));
}

TEST_F(ComposeTest, NineGridStretchesOnlyTheMiddleCells) {
  // Skin 100 x 40 with centre (10, 10, 90, 30): columns 10 / 80 / 10, rows 10 / 20 / 10.
  QImage skin(100, 40, QImage::Format_ARGB32);
  const QColor colours[3][3] = {
      {Qt::red, Qt::green, Qt::blue}, {Qt::yellow, Qt::gray, Qt::cyan}, {Qt::magenta, Qt::white, Qt::black}};
  const int xs[4] = {0, 10, 90, 100}, ys[4] = {0, 10, 30, 40};
  QPainter p(&skin);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) p.fillRect(QRect(xs[c], ys[r], xs[c + 1] - xs[c], ys[r + 1] - ys[r]), colours[r][c]);
  p.end();
  AttachOptions options;
  options.FrameStyle = 1;
  options.GridCentre = RECT{10, 10, 90, 30};
  DuiWindow& window = AttachedWindow(300, 200, options, Png(skin));
  const QImage back = BackImage(window);
  const int px[3] = {5, 150, 295}, py[3] = {5, 100, 195};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(Near(back.pixel(px[c], py[r]), colours[r][c], 10)) << r << "," << c;
  EXPECT_TRUE(WidgetFromWindow(window.Record()->Hwnd)->mask().isEmpty());  // style 1: no region
}

TEST_F(ComposeTest, FrameStyleOneWithoutGridDrawsTheSkinOnceOnTransparency) {
  AttachOptions options;
  options.FrameStyle = 1;
  DuiWindow& window = AttachedWindow(300, 200, options, SolidBytes(50, 30, QColor(0, 150, 0)));
  const QImage back = BackImage(window);
  EXPECT_TRUE(Near(back.pixel(10, 10), QColor(0, 150, 0)));
  EXPECT_EQ(qAlpha(back.pixel(100, 100)), 0);
  EXPECT_EQ(window.CaptionButtons.size(), 3u);  // still laid out
  EXPECT_EQ(window.CaptionButtons[0]->GetRect().x, 300 - 47);
}

TEST_F(ComposeTest, RoundFrameStyleGivesRegionAndTwoFrameLinesSquareStyleGivesSquareLines) {
  AttachOptions round;
  round.ThemeColour = 0x00808080;
  DuiWindow& five = AttachedWindow(400, 300, round);
  const QRegion region = WidgetFromWindow(five.Record()->Hwnd)->mask();
  EXPECT_EQ(region.boundingRect(), QRect(5, 5, 391, 291));  // (5, 5) to (width - 4, height - 4), exclusive
  EXPECT_FALSE(region.contains(QPoint(5, 5)));              // the corner is rounded off
  EXPECT_TRUE(region.contains(QPoint(200, 5)));
  QImage frame = FrameImage(five);
  const QRgb fill = BackImage(five).pixel(200, 100);
  EXPECT_LT(qRed(frame.pixel(200, 5)), qRed(fill) - 30);  // dark line on the inner edge
  EXPECT_GT(qRed(frame.pixel(200, 6)), qRed(fill) + 10);  // light line one pixel inside
  EXPECT_LT(qRed(frame.pixel(5, 150)), qRed(fill) - 30);
  EXPECT_EQ(qRed(frame.pixel(200, 8)), qRed(fill));
  EXPECT_GT(qRed(frame.pixel(5, 5)), qRed(fill) - 30);  // the rounded line leaves the corner

  AttachOptions square = round;
  square.FrameStyle = 0;
  DuiWindow& zero = AttachedWindow(400, 300, square);
  EXPECT_TRUE(WidgetFromWindow(zero.Record()->Hwnd)->mask().contains(QPoint(5, 5)));
  frame = FrameImage(zero);
  EXPECT_LT(qRed(frame.pixel(5, 5)), qRed(fill) - 30);  // square corner
  EXPECT_GT(qRed(frame.pixel(6, 6)), qRed(fill) + 10);
}

TEST_F(ComposeTest, MaximisingSwitchesTheMarginBetweenFiveAndZero) {
  DuiWindow& window = AttachedWindow(400, 300);
  const HWND hwnd = window.Record()->Hwnd;
  ShowWindow(hwnd, SW_SHOW);
  ShowWindow(hwnd, SW_MAXIMIZE);
  Pump(30);
  ASSERT_TRUE(IsZoomed(hwnd));
  EXPECT_EQ(window.Margin(), 0);
  EXPECT_GT(window.Width, 400);
  EXPECT_EQ(window.CaptionButtons[0]->GetRect(), MakeRect(window.Width - 42, 1, 39, 19));
  EXPECT_EQ(window.Icon->GetRect().x, 6);
  EXPECT_EQ(WidgetFromWindow(hwnd)->mask().boundingRect(), QRect(0, 0, window.Width + 1, window.Height + 1));
  EXPECT_EQ(window.HandleSizingBorder(hwnd, WM_MOUSEMOVE, MAKELPARAM(2, 2)), 0);  // no sizing while maximised

  ShowWindow(hwnd, SW_RESTORE);
  Pump(30);
  ASSERT_FALSE(IsZoomed(hwnd));
  EXPECT_EQ(window.Margin(), 5);
  EXPECT_EQ(window.CaptionButtons[0]->GetRect(), MakeRect(window.Width - 47, 6, 39, 19));
  EXPECT_EQ(window.Icon->GetRect().x, 11);
}

TEST_F(ComposeTest, LayeredWindowPresentsPremultipliedPixelsWithShadowRings) {
  AttachOptions options;
  options.Alpha = 170;
  options.ThemeColour = 0x00FFFFFF;
  DuiWindow& window = AttachedWindow(400, 300, options);
  const QImage layer = DCImage(window.Record()->LayerDC)->copy();
  const QRgb inside = layer.pixel(200, 150);
  EXPECT_NEAR(qAlpha(inside), 170, 2);
  EXPECT_LE(qRed(inside), qAlpha(inside));  // premultiplied: no channel above the alpha
  EXPECT_NEAR(qRed(inside), 170, 3);
  // Rings of alpha 75, 55, 25, 15 at 1..4 pixels outside the inner rectangle; nothing further out.
  const int expected[5] = {0, 15, 25, 55, 75};
  for (int x = 0; x <= 4; ++x) EXPECT_NEAR(qAlpha(layer.pixel(x, 150)), expected[x], 4) << "x " << x;
  EXPECT_NEAR(qAlpha(layer.pixel(200, 298)), 15, 4);
  EXPECT_TRUE(WidgetFromWindow(window.Record()->Hwnd)->mask().isEmpty());  // layered: no region

  // The constant alpha is clamped to 255.
  options.Alpha = 300;
  DuiWindow& opaque = AttachedWindow(200, 150, options);
  EXPECT_GE(qAlpha(DCImage(opaque.Record()->LayerDC)->pixel(100, 75)), 253);
}

TEST_F(ComposeTest, ComposeOnAWindowThatIsNotSetUpFails) {
  DuiWindow loose(*kit);
  EXPECT_FALSE(loose.Compose());
  EXPECT_EQ(loose.Composing, 0);
}

TEST_F(ComposeTest, RedrawRectRestoresTheBackgroundWhereAControlWas) {
  AttachOptions options;
  options.ThemeColour = 0x00404040;
  DuiWindow& window = AttachedWindow(400, 300, options);
  options.CaptionFlags = 0;
  TestControl& a = AddControl(window, "A", 60, 60, 40, 20);
  window.Record()->AnimateControls = 0;
  a.Redraw();
  const QRgb background = BackImage(window).pixel(70, 70);
  EXPECT_FALSE(Near(FrameImage(window).pixel(70, 70), QColor(background)));
  EXPECT_TRUE(Near(DCImage(window.Record()->WindowDC)->pixel(70, 70), QColor(40, 120, 200)));

  // While composing nothing changes, not even the frame buffer.
  window.Composing = 1;
  a.Enabled(0);
  EXPECT_FALSE(Near(FrameImage(window).pixel(70, 70), QColor(background)));
  window.Composing = 0;
  RedrawRect(*kit, window.WindowIndex, a.GetRect(), true);
  EXPECT_EQ(FrameImage(window).pixel(70, 70), background);
  EXPECT_EQ(DCImage(window.Record()->WindowDC)->pixel(70, 70), background);
}

TEST_F(ComposeTest, MovingAControlRepaintsBothPlaces) {
  AttachOptions options;
  options.CaptionFlags = 0;
  options.ThemeColour = 0x00404040;
  DuiWindow& window = AttachedWindow(400, 300, options);
  window.Record()->AnimateControls = 0;
  TestControl& a = AddControl(window, "A", 60, 60, 40, 20);
  a.Redraw();
  a.Move(200, 100);
  const QImage frame = FrameImage(window);
  EXPECT_EQ(frame.pixel(70, 70), BackImage(window).pixel(70, 70));
  EXPECT_TRUE(Near(frame.pixel(210, 110), QColor(40, 120, 200)));
  EXPECT_EQ(a.GetRect(), MakeRect(200, 100, 40, 20));
  a.Move({}, {}, -5);  // a negative width becomes 0, the rest stays
  EXPECT_EQ(a.GetRect(), MakeRect(200, 100, 0, 20));
}

TEST_F(ComposeTest, FadeReachesTheScreenThroughTheControlTimer) {
  AttachOptions options;
  options.CaptionFlags = 0;
  options.ThemeColour = 0x00404040;
  DuiWindow& window = AttachedWindow(400, 300, options);
  TestControl& a = AddControl(window, "A", 60, 60, 40, 20);
  log.clear();
  a.Redraw();  // animated: the frame buffer has the control, the screen not yet
  EXPECT_TRUE(Near(FrameImage(window).pixel(70, 70), QColor(40, 120, 200)));
  EXPECT_FALSE(Near(DCImage(window.Record()->WindowDC)->pixel(70, 70), QColor(40, 120, 200)));
  ASSERT_TRUE(PumpUntil([&] { return a.timerTicks >= 1; }));
  Pump(50);
  EXPECT_EQ(a.timerTicks, 1);
  EXPECT_TRUE(Near(DCImage(window.Record()->WindowDC)->pixel(70, 70), QColor(40, 120, 200)));
}

TEST_F(ComposeTest, ControlTimersFollowTheirControlsAcrossRenumbering) {
  AttachOptions options;
  options.CaptionFlags = 0;
  DuiWindow& first = AttachedWindow(200, 150, options);
  DuiWindow& second = AttachedWindow(200, 150, options);
  DuiWindow& third = AttachedWindow(200, 150, options);
  TestControl& below = AddControl(second, "L", 10, 10, 20, 20);
  TestControl& y = AddControl(second, "Y", 40, 10, 20, 20);
  TestControl& z = AddControl(third, "Z", 40, 10, 20, 20);
  TestControl& gone = AddControl(third, "G", 80, 10, 20, 20);
  for (TestControl* c : {&y, &z, &gone}) c->stopTimerOnTick = false;
  y.Redraw();
  z.Redraw();
  gone.Redraw();
  // Window 1 goes and a control under Y goes: Y and Z now sit at other positions.
  DestroyWindow(first.Record()->Hwnd);
  below.Remove();
  gone.Remove();  // its running timer must not reach anybody
  EXPECT_TRUE(PumpUntil([&] { return y.timerTicks >= 2 && z.timerTicks >= 2; }));
  EXPECT_EQ(gone.timerTicks, 0);
  EXPECT_EQ(Filtered({"L:timer"}), EventLog{});
  y.stopTimerOnTick = z.stopTimerOnTick = true;
  Pump(100);
}

TEST_F(ComposeTest, TheWindowsOwnTimersPassThroughUntouched) {
  DuiWindow& window = AttachedWindow(200, 150);
  int ticks = 0;
  window.SetMessageHook([&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message == WM_TIMER && wParam == 5) ++ticks;
    return -1;
  });
  SetTimer(window.Record()->Hwnd, 5, 20, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  KillTimer(window.Record()->Hwnd, 5);
  window.SetMessageHook();
}

TEST_F(ComposeTest, ScreenshotOfASkinnedWindow) {
  AttachOptions options;
  DuiWindow& window = AttachedWindow(480, 320, options, SkinBytes(480, 320, "JPG"));
  const HWND hwnd = window.Record()->Hwnd;
  window.Record()->AnimateControls = 0;
  TestControl& a = AddControl(window, "A", 40, 80, 120, 30);
  TestControl& b = AddControl(window, "B", 180, 80, 120, 30);
  controls.push_back(std::make_unique<TestControl>(*kit, "C", log, QColor(230, 160, 40)));
  controls.back()->Create(hwnd, 40, 130, 260, 60);
  a.Redraw();
  b.Redraw();
  controls.back()->Redraw();
  ShowWindow(hwnd, SW_SHOW);
  Pump(30);
  const QPixmap shot = WidgetFromWindow(hwnd)->grab();
  const std::string path = testsupport::OutputFolder("uikit") + "/skinned_window.png";
  ASSERT_TRUE(shot.save(QString::fromStdString(path)));
  const QImage image = shot.toImage();
  EXPECT_TRUE(Near(image.pixel(60, 95), QColor(40, 120, 200)));  // a control
  EXPECT_EQ(image.pixel(60, 95), FrameImage(window).pixel(60, 95));
}

TEST_F(ComposeTest, RepairFrameBandBringsBackFrameLinesAndTheLayeredMargin) {
  AttachOptions options;
  options.CaptionFlags = 0;
  options.Alpha = 200;
  options.ThemeColour = 0x00FFFFFF;
  DuiWindow& window = AttachedWindow(400, 300, options);
  DuiWindowRecord* record = window.Record();
  const QImage composed = FrameImage(window);
  auto smear = [&] {  // a control that painted over the whole window, margin included
    FillRect(record->FrameGraphics, MakeRect(0, 0, 401, 301), 0xFF00C000);
  };

  smear();
  RepairFrameBand(*kit, window.WindowIndex, MakeRect(20, 20, 50, 50), true);  // clear of the band: nothing
  EXPECT_EQ(qGreen(FrameImage(window).pixel(1, 150)), 0xC0);

  smear();
  RepairFrameBand(*kit, window.WindowIndex, MakeRect(6, 20, 50, 50), true);
  QImage frame = FrameImage(window);
  EXPECT_EQ(frame.pixel(1, 150), composed.pixel(1, 150));  // margin cleared, rings drawn again
  EXPECT_EQ(frame.pixel(200, 2), composed.pixel(200, 2));  // the whole band, also far from the rectangle
  EXPECT_GT(qRed(frame.pixel(6, 40)), 20);                 // the light frame line inside the rectangle
  EXPECT_EQ(qRed(frame.pixel(6, 10)), 0);                  // but not outside it
  EXPECT_EQ(qGreen(frame.pixel(200, 150)), 0xC0);          // the inside is left alone

  smear();
  RepairFrameBand(*kit, window.WindowIndex, MakeRect(6, 20, 50, 50), false);
  frame = FrameImage(window);
  EXPECT_EQ(qAlpha(frame.pixel(1, 150)), 0);        // cleared, no rings
  EXPECT_EQ(frame.pixel(6, 40), qRgb(0, 0xC0, 0));  // no frame lines either
}

TEST_F(ComposeTest, ShadowRingRectanglesGrowOnePixelPerRing) {
  QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
  image.fill(0);
  platform::gdip::GpGraphics* g = nullptr;
  platform::gdip::GdipCreateFromQImage(&image, &g);
  platform::gdip::GdipSetSmoothingMode(g, platform::gdip::SmoothingModeAntiAlias);
  DrawShadowRings(g, MakeRect(5, 5, 390, 290), 0, 0);  // square style: small corners
  platform::gdip::GdipDeleteGraphics(g);
  const int expected[5] = {15, 25, 55, 75, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(qAlpha(image.pixel(200, 1 + i)), expected[i], 4) << "top row " << 1 + i;
    EXPECT_NEAR(qAlpha(image.pixel(398 - i, 150)), expected[i], 4) << "right column " << 398 - i;
  }
}

TEST_F(ComposeTest, ScreenshotOfALayeredWindow) {
  AttachOptions options;
  options.Alpha = 170;
  DuiWindow& window = AttachedWindow(360, 240, options, SkinBytes(360, 240, "JPG"));
  window.Record()->AnimateControls = 0;
  TestControl& a = AddControl(window, "A", 40, 80, 120, 30);
  a.Redraw();
  // The layer as the window shows it, laid over a checkerboard so the translucency and the rings show.
  const QImage layer = DCImage(window.Record()->LayerDC)->copy();
  QImage shot(layer.size(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&shot);
  for (int y = 0; y < shot.height(); y += 10)
    for (int x = 0; x < shot.width(); x += 10)
      p.fillRect(x, y, 10, 10, ((x + y) / 10) % 2 ? QColor(230, 230, 230) : QColor(255, 255, 255));
  p.drawImage(0, 0, layer);
  p.end();
  const std::string path = testsupport::OutputFolder("uikit") + "/layered_window.png";
  ASSERT_TRUE(shot.save(QString::fromStdString(path)));
  EXPECT_NEAR(qAlpha(layer.pixel(60, 95)), 254, 1);  // a control is drawn opaque over the translucent skin
  // The skin at alpha 170 lies over the theme fill at alpha 170: 1 - (1 - 2/3)^2 of full cover.
  EXPECT_NEAR(qAlpha(layer.pixel(200, 200)), 227, 2);
}

TEST_F(ComposeTest, SwitchingTheSkinTakesTheNewThemeColourUnlessOneIsGiven) {
  AttachOptions options;
  options.ThemeColour = 0x00112233;
  DuiWindow& window = AttachedWindow(300, 200, options, SolidBytes(40, 40, QColor(0, 0, 255)));
  EXPECT_EQ(window.ThemeColour, 0x00FF0000u);  // the set-up already took the skin's colour
  const auto green = SolidBytes(40, 40, QColor(0, 255, 0));
  ASSERT_TRUE(window.Compose(&green));
  EXPECT_EQ(window.ThemeColour, 0x0000FF00u);
  ASSERT_TRUE(window.Compose(nullptr, ColorRef(-1)));  // -1 counts as not given
  EXPECT_EQ(window.ThemeColour, 0x0000FF00u);
  ASSERT_TRUE(window.Compose(nullptr, 0x00445566));
  EXPECT_EQ(window.ThemeColour, 0x00445566u);
  const std::vector<std::uint8_t> junk{1, 2, 3};
  ASSERT_TRUE(window.Compose(&junk));  // no image: the theme stays, the background is the plain fill
  EXPECT_EQ(window.ThemeColour, 0x00445566u);
  EXPECT_TRUE(Near(BackImage(window).pixel(150, 100), QColor(0x66, 0x55, 0x44)));
}
