/*
 * Checks the arithmetic behind the fade-in and close effects, then plays the effects on real
 * windows. The plain tests ask for the alpha, delay or rectangle of single frames. In the fixture
 * tests ShowWithEffect and a sent WM_CLOSE return only when the effect is over, while the event
 * loop keeps running inside them. Anything to be observed during an effect is therefore put on a
 * timer before the call, and its result is read from local variables afterwards.
 */
#include "uikit/window_effects.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "kit_fixture.h"

using namespace platform::win;
using namespace uikit;

namespace kittest {
namespace {

// The step is the target divided by 25 as a whole number, 10 for 255 and 6 for 170, so frame 24
// has 240 or 144. The last frame does not follow the step: for 255 it jumps to 254.
TEST(WindowEffectFrames, FadeInAlphas) {
  const std::vector<int> full = FadeInAlphas(255);
  ASSERT_EQ(full.size(), 26u);
  EXPECT_EQ(full[0], 0);
  EXPECT_EQ(full[1], 10);
  EXPECT_EQ(full[24], 240);
  EXPECT_EQ(full[25], 254);
  EXPECT_EQ(FadeInAlphas(170)[24], 24 * 6);
}

TEST(WindowEffectFrames, CloseEffectAlphasAndDelays) {
  // Frame 1 shows the start alpha, and each later frame takes off the start divided by the frame
  // count, rounded down. From 170 over 25 frames the step is 6, so frame 25 has 170 - 6 * 24 = 26.
  // Effect 2 has 20 frames and thus a step of 12 from 255.
  const struct {
    int effect, start, frame, alpha;
  } cases[] = {{1, 170, 1, 170},
               {1, 170, 2, 164},
               {1, 170, 25, 26},
               {2, 255, 1, 255},
               {2, 255, 20, 255 - 12 * 19},
               {3, 255, 25, 255 - 10 * 24},
               {6, 200, 2, 192}};
  for (const auto& c : cases)
    EXPECT_EQ(CloseEffectAlpha(c.effect, c.start, c.frame), c.alpha) << c.effect << " frame " << c.frame;
  EXPECT_EQ(CloseEffectFrameCount(2), 20);
  EXPECT_EQ(CloseEffectFrameCount(5), 25);
  EXPECT_EQ(CloseEffectDelay(1, 3), 8);
  EXPECT_EQ(CloseEffectDelay(2, 1), 14);
  // The delay of effect 2 shrinks from 14 at frame 1 to 1 at frame 14 and then stays at 1, so it
  // does not reach zero or go below it.
  EXPECT_EQ(CloseEffectDelay(2, 14), 1);
  EXPECT_EQ(CloseEffectDelay(2, 20), 1);
}

TEST(WindowEffectFrames, ZoomGrowsForThreeFramesThenShrinks) {
  const int w = 400, h = 300;
  // The rectangle is relative to the window, so negative edges lie outside it. From frame 4 each
  // edge moves inwards by one pixel a frame: the left edge goes from -4 to 12 over the 16 frames
  // up to frame 20.
  const struct {
    int frame;
    RECT rect;
  } cases[] = {{1, RECT{0, 0, w + 1, h + 1}},
               {2, RECT{-1, -1, w + 2, h + 2}},
               {3, RECT{-2, -2, w + 2, h + 2}},
               {4, RECT{-4, -4, w + 4, h + 4}},
               {20, RECT{12, 12, w - 12, h - 12}}};
  for (const auto& c : cases) {
    const RECT r = ZoomFrameRect(c.frame, w, h);
    EXPECT_EQ(r.left, c.rect.left) << c.frame;
    EXPECT_EQ(r.top, c.rect.top) << c.frame;
    EXPECT_EQ(r.right, c.rect.right) << c.frame;
    EXPECT_EQ(r.bottom, c.rect.bottom) << c.frame;
  }
}

TEST(WindowEffectFrames, WipeStripsFadeOverTheInnerHundred) {
  // 400 wide: frame 1 keeps 400 strips, 1..299 full, 300..400 on the ramp.
  EXPECT_EQ(WipeStripAlpha(255, 400, 1), 255);
  EXPECT_EQ(WipeStripAlpha(255, 400, 299), 255);
  EXPECT_LT(WipeStripAlpha(255, 400, 300), 255) << "the ramp starts at strip 300";
  // Strip 350 is 50 strips from the end of the ramp: 2.55 * 50 = 127.5, cut to 127.
  EXPECT_EQ(WipeStripAlpha(255, 400, 350), int(255 / 100.0 * 50));
  EXPECT_EQ(WipeStripAlpha(255, 400, 400), 0);
  // Frame 25 keeps 16 strips, all on the ramp.
  EXPECT_EQ(WipeStripAlpha(15, 16, 1), int(15 / 100.0 * 15));
}

class WindowEffectsTest : public KitTest {
 protected:
  // Counts ticks of an unrelated timer, which runs only while the event loop does.
  void StartWitness() {
    witness.setInterval(5);
    QObject::connect(&witness, &QTimer::timeout, [this] { ++ticks; });
    witness.start();
  }
  QTimer witness;
  int ticks = 0;
};

TEST_F(WindowEffectsTest, FadeInShowsTheWindowWithoutBlockingTheEventLoop) {
  AttachOptions layered;
  layered.Alpha = 170;
  DuiWindow& window = AttachedWindow(300, 200, layered, SkinBytes(300, 200));
  const HWND hwnd = window.Record()->Hwnd;
  StartWitness();
  window.ShowWithEffect(1);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  // More than five ticks of the 5 ms timer are possible only if the event loop ran inside
  // ShowWithEffect.
  EXPECT_GT(ticks, 5) << "other timers ran during the fade";
  EXPECT_EQ(window.Composing, 0);
  EXPECT_EQ(window.EffectRunning, 0);

  DuiWindow& plain = AttachedWindow(300, 200, {}, SkinBytes(300, 200));
  plain.ShowWithEffect(1);
  EXPECT_TRUE(IsWindowVisible(plain.Record()->Hwnd));
  // A window that was not layered is shown without being turned into a layered one.
  EXPECT_FALSE(GetWindowLongPtr(plain.Record()->Hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(WindowEffectsTest, ACloseDuringTheFadeInWaitsForItsEnd) {
  AttachOptions layered;
  layered.Alpha = 200;
  DuiWindow& window = AttachedWindow(300, 200, layered, SkinBytes(300, 200));
  const HWND hwnd = window.Record()->Hwnd;
  bool openDuringFade = false;
  // The close is posted 30 ms into the fade and the window is examined 20 ms later, so the fade
  // has to last longer than 50 ms. The flag starts as false and so also fails the test if the
  // inner timer never ran.
  QTimer::singleShot(30, [&] {
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    QTimer::singleShot(20, [&] { openDuringFade = IsWindow(hwnd); });
  });
  window.ShowWithEffect(1);
  EXPECT_TRUE(openDuringFade);
  ASSERT_TRUE(IsWindow(hwnd));
  // The close that was held back takes effect only now, when messages are pumped after the fade.
  Pump(30);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowEffectsTest, EveryCloseEffectPlaysThenClosesTheWindow) {
  for (int effect : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(effect);
    DuiWindow& window = AttachedWindow(200, 150, {}, SkinBytes(200, 150));
    const HWND hwnd = window.Record()->Hwnd;
    ShowWindow(hwnd, SW_SHOW);
    window.SetCloseEffect(effect);
    int alphaDuringEffect = 0;
    bool layeredDuringEffect = false;
    QTimer::singleShot(40, [&] {
      // The record is gone once the window has closed. If the timer fires too late the values keep
      // their defaults of 0 and false, and the checks below fail.
      if (DuiWindowRecord* record = window.Record()) {
        alphaDuringEffect = record->Alpha;
        layeredDuringEffect = GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED;
      }
    });
    ticks = 0;
    StartWitness();
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    witness.stop();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(alphaDuringEffect, 255) << "a window that was not layered plays at alpha 255";
    EXPECT_TRUE(layeredDuringEffect);
    EXPECT_GT(ticks, 3);
  }
}

TEST_F(WindowEffectsTest, AnApplicationThatKeepsTheWindowLeavesItLayeredAtFullAlpha) {
  DuiWindow& window = AttachedWindow(200, 150, {}, SkinBytes(200, 150));
  const HWND hwnd = window.Record()->Hwnd;
  window.SetCloseEffect(1);
  int closes = 0;
  window.SetMessageHook([&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    // Returning -1 passes a message on. Returning 0 for WM_CLOSE keeps the window, which is then
    // asked exactly once although the effect has played.
    if (message != WM_CLOSE) return -1;
    ++closes;
    return 0;
  });
  SendMessage(hwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(closes, 1);
  // The effect lowered the alpha, so a window that stays open must get it back to be visible. The
  // layered style it was given for the effect remains.
  EXPECT_EQ(window.Record()->Alpha, 255);
  EXPECT_TRUE(GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_EQ(window.Composing, 0);
}

}  // namespace
}  // namespace kittest
