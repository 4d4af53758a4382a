#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "kit_fixture.h"
#include "support/event_waits.h"
#include "support/test_support.h"
#include "uikit/dui_label.h"
#include "uikit/dui_picture.h"
#include "uikit/text_drawing.h"

using namespace platform::win;
using namespace uikit;

namespace kittest {
namespace {

std::vector<std::uint8_t> DataBytes(const std::string& name) {
  QFile file(QString::fromStdString(testsupport::DataFolder() + "/uikit/" + name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  const QByteArray bytes = file.readAll();
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

class LabelPictureTest : public KitTest {
 protected:
  DuiWindow& Window(QColor skin = QColor(240, 240, 240)) {
    DuiWindow& window = AttachedWindow(300, 200, {}, SolidBytes(300, 200, skin));
    window.Record()->AnimateControls = 0;
    return window;
  }
  static int Differing(const QImage& a, const QImage& b, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }
};

TEST_F(LabelPictureTest, LabelDefaultsAndFonts) {
  DuiWindow& window = Window();
  const HWND hwnd = window.Record()->Hwnd;
  DuiLabel plain(*kit), sized(*kit);
  plain.Create(hwnd, "文字", 20, 40, 100, 20);
  LabelOptions options;
  options.Font.Size = 20;
  sized.Create(hwnd, "文字", 20, 70, 100, 30, options);
  EXPECT_EQ(plain.TextColour(), 0xE6000000u);
  EXPECT_EQ(plain.Font(), kit->DefaultKitFont);
  EXPECT_FALSE(plain.OwnsFont());
  EXPECT_TRUE(sized.OwnsFont());
  EXPECT_NE(sized.Font(), kit->DefaultKitFont);
  EXPECT_EQ(GetFontFamilyName(sized.Font()), GetFontFamilyName(kit->DefaultKitFont));
  float size = 0;
  platform::gdip::GdipGetFontSize(sized.Font(), &size);
  EXPECT_EQ(size, 20.0f);
  EXPECT_EQ(window.Record()->Controls[window.Record()->Controls.size() - 1].Focusable, 0);
  sized.Remove();
  plain.Remove();
  EXPECT_FALSE(sized.OwnsFont()) << "the label deletes its own font when it goes";
  EXPECT_NE(kit->DefaultKitFont, nullptr);
}

TEST_F(LabelPictureTest, EmptyTextPaintsOnlyBorderAndGradient) {
  DuiWindow& window = Window();
  const QImage before = FrameImage(window);
  DuiLabel label(*kit);
  LabelOptions options;
  options.GradientMode = 0;
  options.GradientStart = 0xFF2040A0;
  options.GradientEnd = 0xFFA04020;
  label.Create(window.Record()->Hwnd, "", 20, 40, 100, 30, options);
  const QImage after = FrameImage(window);
  EXPECT_GT(QColor(after.pixel(22, 55)).blue(), 0x90) << "the gradient starts blue on the left";
  EXPECT_LT(QColor(after.pixel(22, 55)).red(), 0x40);
  EXPECT_GT(QColor(after.pixel(116, 55)).red(), 0x90);
  // Transparent gradient colours leave the skin as it was.
  label.GradientStart(kNoGradientColour);
  label.GradientEnd(kNoGradientColour);
  EXPECT_EQ(Differing(before, FrameImage(window), QRect(20, 40, 100, 30)), 0);
}

TEST_F(LabelPictureTest, AutoContrastSwitchesTheStoredColourKeepingItsAlpha) {
  for (const auto& [skin, expected] :
       std::vector<std::pair<QColor, Argb>>{{QColor(20, 20, 30), 0x80FFFFFF}, {QColor(230, 230, 230), 0x80000000}}) {
    DuiWindow& window = Window(skin);
    DuiLabel label(*kit);
    LabelOptions options;
    options.TextColour = 0x80336699;
    label.Create(window.Record()->Hwnd, "自动", 20, 40, 100, 30, options);
    EXPECT_EQ(label.TextColour(), 0x80336699u) << "no contrast until asked";
    EXPECT_TRUE(label.AutoContrast(true));
    EXPECT_EQ(label.TextColour(), 0x80336699u) << "setting does not redraw";
    label.Redraw();
    EXPECT_EQ(label.TextColour(), expected);
    label.AutoContrast(false);
    label.Redraw();
    EXPECT_EQ(label.TextColour(), expected) << "the switched colour stays";
  }
}

TEST_F(LabelPictureTest, TextEffectsDrawAShadowCopy) {
  DuiWindow& window = Window(QColor(128, 128, 128));
  const HWND hwnd = window.Record()->Hwnd;
  std::vector<QImage> shots;
  for (int effect : {0, 1, 2}) {
    DuiLabel label(*kit);
    LabelOptions options;
    options.TextColour = 0xFF000000;
    options.TextEffect = effect;
    options.Alignment = 0;
    label.Create(hwnd, "黑", 20, 40, 60, 30, options);
    shots.push_back(FrameImage(window).copy(20, 40, 60, 30));
    label.Remove();
  }
  // A light copy of dark text: effect 1 up and left, effect 2 down and right.
  auto lighter = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) > 140;
    return n;
  };
  EXPECT_EQ(lighter(shots[0]), 0);
  EXPECT_GT(lighter(shots[1]), 0);
  EXPECT_GT(lighter(shots[2]), 0);
  EXPECT_NE(shots[1], shots[2]);
}

// Window titles are top-aligned in labels sized for the Windows face (30
// pixels for 22-point text); inside the label the glyphs must come out as
// they do in a label with room to spare, not cut off at its text box.
TEST_F(LabelPictureTest, TopAlignedTitleIsNotCutByAShortLabel) {
  DuiWindow& window = Window(QColor(30, 60, 120));
  const HWND hwnd = window.Record()->Hwnd;
  LabelOptions options;
  options.TextColour = 0xFFFFFFFF;
  options.Font.Name = "黑体";
  options.Font.Size = 22;
  options.Alignment = 0;
  std::vector<QImage> shots;
  for (int height : {30, 80}) {
    DuiLabel label(*kit);
    label.Create(hwnd, "注册单位：演示单位", 10, 40, 280, height, options);
    shots.push_back(FrameImage(window).copy(10, 40, 280, 80));
    label.Remove();
  }
  EXPECT_EQ(Differing(shots[0], shots[1], QRect(0, 0, 280, 30)), 0);
}

TEST_F(LabelPictureTest, AnimatedGifAdvancesByItsFrameDelays) {
  DuiWindow& window = Window();
  DuiPicture picture(*kit);
  picture.Create(window.Record()->Hwnd, 20, 40, 32, 32, DataBytes("three_frames.gif"), true, true, 0);
  ASSERT_EQ(picture.FrameCount(), 3);
  // 5, 10 and 0 hundredths; the zero delay plays at 100 ms.
  EXPECT_EQ(picture.FrameDelays(), (std::vector<std::int32_t>{5, 10, 10}));
  EXPECT_TRUE(picture.Started());
  EXPECT_EQ(picture.FrameIndex(), 1);
  auto colourAt = [&] { return QColor(FrameImage(window).pixel(36, 56)); };
  // Waits until the picture has drawn the given frame and returns the time since
  // the previous frame change was seen. The changes are timed on one clock, so
  // the checks between two waits (grabbing the window) do not shorten the next
  // interval. Only lower bounds are checked: a busy machine makes frames last
  // longer, never shorter (a coarse timer may fire up to 5 % early, hence the margin).
  QElapsedTimer clock;
  clock.start();
  qint64 lastChange = 0;
  auto waitForIndex = [&](int index) {
    while (picture.FrameIndex() != index && clock.elapsed() - lastChange < testsupport::kWaitGuardMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    const qint64 now = clock.elapsed();
    const qint64 interval = now - lastChange;
    lastChange = now;
    return interval;
  };
  EXPECT_GT(colourAt().red(), 200) << "frame 1 red";
  waitForIndex(2);  // frame 1 started before the clock could: timed on the next round
  EXPECT_GT(colourAt().green(), 200) << "frame 2 green";
  EXPECT_GE(waitForIndex(3), 90) << "frame 2 shows for 100 ms";
  EXPECT_GT(colourAt().blue(), 200) << "frame 3 blue";
  EXPECT_GE(waitForIndex(1), 90) << "the fixed zero delay shows for 100 ms";
  EXPECT_GT(colourAt().red(), 200) << "and round again";
  EXPECT_GE(waitForIndex(2), 40) << "frame 1 shows for 50 ms";
  EXPECT_GT(colourAt().green(), 200) << "frame 2 again";
  waitForIndex(1);

  // Animation off: frame 0 at once; the running timer stops at its next tick.
  picture.Animate(false);
  EXPECT_GT(colourAt().red(), 200);
  EXPECT_EQ(picture.FrameIndex(), 1);
  Pump(150);
  EXPECT_EQ(picture.FrameIndex(), 1);
}

TEST_F(LabelPictureTest, DisabledAndStillPictures) {
  DuiWindow& window = Window();
  const HWND hwnd = window.Record()->Hwnd;

  DuiPicture disabled(*kit);
  disabled.Create(hwnd, 80, 40, 32, 32, DataBytes("three_frames.gif"), false, true, 0, false);
  const QImage before = FrameImage(window);
  disabled.HandleMessage(hwnd, WM_PAINT, 0, -1, window.WindowIndex, 2, 1);
  disabled.HandleMessage(hwnd, WM_PAINT, 0, -1, window.WindowIndex, 2, 1);
  EXPECT_EQ(disabled.FrameIndex(), 1) << "each paint restarts at 0 and still advances";
  EXPECT_EQ(FrameImage(window), before) << "a disabled picture draws nothing";

  DuiPicture still(*kit);
  still.Create(hwnd, 140, 40, 32, 32, SolidBytes(8, 8, QColor(0, 200, 0)), true, true, 0);
  EXPECT_GT(QColor(FrameImage(window).pixel(150, 50)).green(), 150);
}

}  // namespace
}  // namespace kittest
