// The drawn scroll bar: geometry, arrows with auto-repeat, thumb drag, wheel.
#include "control_input.h"
#include "kit_fixture.h"
#include "uikit/dui_scroll_bar.h"

using namespace platform::win;
using namespace uikit;
using namespace kittest;

namespace {

// A horizontal bar at (20, 100) 214 wide: inner rectangle from x 21, arrow
// cells 21..33 and 221..233, track from x 34, 186 long.
constexpr int kBarX = 20, kBarY = 100, kBarW = 214, kBarH = 16;
constexpr int kBarMidY = kBarY + kBarH / 2;

class ScrollBarTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    AttachOptions options;
    options.CaptionFlags = 0;
    options.ThemeColour = 0x00806040;
    window = &AttachedWindow(400, 300, options);
    window->Record()->AnimateControls = 0;
    bar = std::make_unique<DuiScrollBar>(*kit);
    bar->Create(Host(), kBarX, kBarY, kBarW, kBarH, DuiScrollBar::Horizontal);
    bar->SetOnScroll([this](DuiControl*, int position) { notified.push_back(position); });
  }
  void TearDown() override {
    bar.reset();
    KitTest::TearDown();
  }
  HWND Host() const { return window->Record()->Hwnd; }
  int Index() const { return kit->Registry.ControlIndexById(window->WindowIndex, bar->GetId()); }
  void Tick() { DispatchControlMessage(*kit, window->WindowIndex, Index(), Host(), WM_TIMER, bar->TimerId(), 0, 1); }
  void Wheel(int delta) {
    DispatchControlMessage(*kit, window->WindowIndex, Index(), Host(), WM_MOUSEWHEEL, WPARAM(MakeLong(0, delta)), 0, 0);
  }
  // True when the bar's own timer was running (and stops it).
  bool TimerWasRunning() { return KillTimer(Host(), bar->TimerId()) != FALSE; }

  DuiWindow* window = nullptr;
  std::unique_ptr<DuiScrollBar> bar;
  std::vector<int> notified;
};

TEST_F(ScrollBarTest, DefaultsAfterCreate) {
  EXPECT_EQ(bar->Position(), 1);
  EXPECT_EQ(bar->Minimum(), 1);
  EXPECT_EQ(bar->Maximum(), 100);
  EXPECT_EQ(bar->Step(), 1);
  EXPECT_EQ(bar->Tracking(), 1);
  EXPECT_FLOAT_EQ(bar->ThumbLength(), 30.0f);
  EXPECT_EQ(bar->TrackRect(), (KitRect{34, 101, 186, 14}));
  EXPECT_EQ(kit->Registry.ControlAt(window->WindowIndex, Index())->Kind, KindScrollOrTab);
}

TEST_F(ScrollBarTest, PixelsAndPositionsConvertBothWays) {
  struct Case {
    int minimum, maximum, thumb;  // thumb from SetExtent when non-zero
    const char* what;
    int position;  // PixelFromPosition(position) == pixel
    int pixel;
    float probe;  // PositionFromPixel(probe) == expected
    int expected;
  };
  const Case cases[] = {
      {1, 100, 0, "start", 1, 34, 34.0f, 1},
      {1, 100, 0, "middle", 50, 111, 111.0f, 49},  // scale 156 / 99
      {1, 100, 0, "before the track", 1, 34, 20.0f, 1},
      {1, 100, 0, "just past the last thumb place", 99, 188, 190.5f, 100},
      {0, 400, 86, "extent 400", 200, 84, 64.0f, 120},  // scale (186 - 86) / 400
      {0, 400, 86, "extent 400 end", 400, 134, 134.0f, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.thumb != 0) {
      ASSERT_TRUE(bar->SetExtent(window->WindowIndex, Index(), c.maximum));
      EXPECT_FLOAT_EQ(bar->ThumbLength(), float(c.thumb));
    }
    bar->Minimum(c.minimum);
    bar->Maximum(c.maximum);
    EXPECT_EQ(bar->PixelFromPosition(c.position), c.pixel);
    EXPECT_EQ(bar->PositionFromPixel(c.probe), c.expected);
  }
}

TEST_F(ScrollBarTest, SetExtentSizesTheThumbKeepsItAboveThirtyAndDisablesShortContent) {
  struct Case {
    int extent;
    bool ok;
    float thumb;
    int enabled;
  };
  const Case cases[] = {
      {400, true, 86, 1},   // trunc(186 / 400 * 186)
      {4000, true, 86, 1},  // 8 is below 30: the thumb keeps its length
      {300, true, 115, 1},
      {100, true, 115, 0},  // shorter than the track: the bar is disabled
  };
  bar->Position(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extent);
    EXPECT_EQ(bar->SetExtent(window->WindowIndex, Index(), c.extent), c.ok);
    EXPECT_EQ(bar->Minimum(), 0);
    EXPECT_EQ(bar->Maximum(), c.extent);
    EXPECT_FLOAT_EQ(bar->ThumbLength(), c.thumb);
    EXPECT_EQ(bar->Enabled(), c.enabled);
  }
  EXPECT_EQ(bar->Position(), 7);  // the position is left alone
  EXPECT_EQ(bar->Owner(), bar.get());

  // An invalid owner changes nothing.
  bar->Maximum(77);
  EXPECT_FALSE(bar->SetExtent(window->WindowIndex, 99, 50));
  EXPECT_FALSE(bar->SetExtent(42, 1, 50));
  EXPECT_EQ(bar->Maximum(), 77);
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsEveryTickClampsAndStopsTheTimer) {
  EXPECT_EQ(kit->KitTimerInterval, 80);
  bar->Minimum(0);
  bar->Position(5);
  bar->Step(2);
  PressMouse(Host(), 25, kBarMidY);  // the first arrow
  EXPECT_EQ(bar->CurrentPressState(), DuiScrollBar::PressFirstArrow);
  EXPECT_EQ(bar->Position(), 5);  // the press itself does not move
  EXPECT_TRUE(notified.empty());
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_EQ(notified, (std::vector<int>{3, 1, 0, 0}));  // -1 is clamped; the fourth tick stops
  EXPECT_FALSE(TimerWasRunning());
  ReleaseMouse(Host(), 25, kBarMidY);
  EXPECT_EQ(bar->CurrentPressState(), DuiScrollBar::PressNone);

  // The second arrow runs toward the maximum; the release ends the repeat at the next tick.
  notified.clear();
  bar->Position(97);
  PressMouse(Host(), 228, kBarMidY);
  EXPECT_EQ(bar->CurrentPressState(), DuiScrollBar::PressSecondArrow);
  EXPECT_TRUE(TimerWasRunning());
  Tick();
  Tick();
  EXPECT_EQ(notified, (std::vector<int>{99, 100}));
  ReleaseMouse(Host(), 228, kBarMidY);
  Tick();
  EXPECT_EQ(bar->Position(), 100);
  EXPECT_EQ(notified.size(), 2u);
}

TEST_F(ScrollBarTest, ThumbDragNotifiesPerChangeWithTrackingAndOnceAtReleaseWithout) {
  ASSERT_TRUE(bar->SetExtent(window->WindowIndex, Index(), 400));
  bar->Position(0);
  // Thumb at 34..120; grabbed 16 pixels after its leading edge.
  PressMouse(Host(), 50, kBarMidY);
  EXPECT_EQ(bar->CurrentPressState(), DuiScrollBar::PressThumb);
  MoveMouse(Host(), 80, kBarMidY);  // leading edge 64 -> (64 - 34) / 0.25
  MoveMouse(Host(), 80, kBarMidY);  // unchanged: no second call
  MoveMouse(Host(), 90, kBarMidY);
  ReleaseMouse(Host(), 90, kBarMidY);
  EXPECT_EQ(notified, (std::vector<int>{120, 160}));
  EXPECT_EQ(bar->Position(), 160);

  notified.clear();
  bar->Tracking(0);
  PressMouse(Host(), 90, kBarMidY);  // inside the thumb at 74..160
  MoveMouse(Host(), 60, kBarMidY);
  EXPECT_TRUE(notified.empty());
  ReleaseMouse(Host(), 60, kBarMidY);
  EXPECT_EQ(notified, (std::vector<int>{40}));
}

TEST_F(ScrollBarTest, WheelStepsOncePerMessageAndReportsEvenAtTheBound) {
  bar->Minimum(0);
  bar->Maximum(10);
  bar->Position(5);
  bar->Step(3);
  Wheel(120);
  Wheel(-720);  // one step whatever the size of the delta
  Wheel(-120);
  Wheel(-120);
  EXPECT_EQ(notified, (std::vector<int>{2, 5, 8, 10}));
  bar->Position(0);
  notified.clear();
  Wheel(120);
  EXPECT_EQ(notified, (std::vector<int>{0}));
}

TEST_F(ScrollBarTest, AnIdlePaintFadesInOverTwoTicksAndTheThirdStopsTheTimer) {
  window->Record()->AnimateControls = 1;
  bar->Redraw();
  EXPECT_TRUE(TimerWasRunning());
  bar->Redraw();
  Tick();  // 204
  Tick();  // 255
  EXPECT_TRUE(TimerWasRunning());
  bar->Redraw();
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_FALSE(TimerWasRunning());
  EXPECT_TRUE(notified.empty());
}

TEST_F(ScrollBarTest, ABarShorterThanItsThumbHasNoThumbToDrag) {
  DuiScrollBar small(*kit);
  small.Create(Host(), 300, 40, 28, 14, DuiScrollBar::Horizontal);
  EXPECT_FALSE(small.ThumbRect().has_value());
  PressMouse(Host(), 314, 47);  // between the arrow cells
  EXPECT_EQ(small.CurrentPressState(), DuiScrollBar::PressNone);
  ReleaseMouse(Host(), 314, 47);
  EXPECT_TRUE(bar->ThumbRect().has_value());
}

}  // namespace
