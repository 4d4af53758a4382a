// The control base operations and the control paint protocol.
#include "kit_fixture.h"
#include "uikit/control_paint.h"

using namespace platform::win;
using namespace uikit;
using namespace kittest;

class ControlBaseTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    AttachOptions options;
    options.CaptionFlags = 0;
    options.ThemeColour = 0x00404040;
    window = &AttachedWindow(400, 300, options);
    window->Record()->AnimateControls = 0;
    a = &AddControl(*window, "A", 60, 60, 80, 40);
    b = &AddControl(*window, "B", 100, 80, 80, 40);  // overlaps A, above it
    log.clear();
  }
  EventLog Paints() const {
    EventLog out;
    for (const std::string& e : log)
      if (e.find(":paint") != std::string::npos) out.push_back(e);
    return out;
  }
  void FocusByPressAt(int x, int y) {
    Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    Send(*window, WM_LBUTTONUP, 0, Point(x, y));
  }
  DuiWindow* window = nullptr;
  TestControl *a = nullptr, *b = nullptr;
};

TEST_F(ControlBaseTest, EnablingNotifiesAndRepaintsDisablingAgainDoesNothing) {
  EXPECT_EQ(a->Enabled(0), 0);
  EXPECT_EQ(Filtered({"A:"}), (EventLog{"A:disabled"}));  // then the area is repainted without it
  EXPECT_EQ(Filtered({"B:paint"}), (EventLog{"B:paint(-1)"}));
  log.clear();
  EXPECT_EQ(a->Enabled(0), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(a->Enabled(1), 1);
  EXPECT_EQ(a->Enabled(1), 1);  // enabling an enabled control repeats the notification
  EXPECT_EQ(Filtered({"A:enabled", "A:paint"}), (EventLog{"A:enabled", "A:paint(-1)", "A:enabled", "A:paint(-1)"}));
  EXPECT_EQ(a->Enabled(), 1);
}

TEST_F(ControlBaseTest, PrimaryPaintRepaintsOverlappingControlsBelowAndAbove) {
  a->Redraw();
  EXPECT_EQ(Paints(), (EventLog{"A:paint(-1)", "B:paint(-1)"}));  // B lies above A
  log.clear();
  b->Redraw();
  EXPECT_EQ(Paints(), (EventLog{"B:paint(-1)", "A:paint(-1)"}));  // A is repainted below B first

  // A disabled control under the repainted one is left out.
  a->Enabled(0);
  log.clear();
  b->Redraw();
  EXPECT_EQ(Paints(), (EventLog{"B:paint(-1)"}));
  EXPECT_EQ(FrameImage(*window).pixel(70, 70), BackImage(*window).pixel(70, 70));
}

TEST_F(ControlBaseTest, HiddenControlsGetNoMessagesUnlessForced) {
  a->Hide();
  EXPECT_EQ(a->Visible(), 0);
  a->Redraw();
  EXPECT_TRUE(log.empty());  // neither Hide nor Redraw of a hidden control paints
  EXPECT_EQ(DispatchControlMessage(*kit, window->WindowIndex, 1, window->Record()->Hwnd, KitNotifyClick, 0, 0, 1, 1),
            0);
  EXPECT_EQ(log, (EventLog{"A:click"}));
  a->Show();
  EXPECT_EQ(log.size(), 1u);  // Show does not repaint either
}

TEST_F(ControlBaseTest, PaintWhileComposingSkipsTheBackgroundAndLowerControls) {
  window->Composing = 1;
  b->Redraw();
  EXPECT_EQ(Paints(), (EventLog{"B:paint(-1)"}));
  window->Composing = 0;
}

TEST_F(ControlBaseTest, FocusFrameAppearsOnlyAfterKeyboardFocus) {
  FocusByPressAt(65, 65);
  const QRgb plain = FrameImage(*window).pixel(60, 80);
  window->FocusMarks = 1;
  a->Redraw();
  const QRgb framed = FrameImage(*window).pixel(60, 80);
  EXPECT_NE(plain, framed);  // the dashed frame runs along the left edge
  EXPECT_TRUE(a->HasFocus());
  EXPECT_FALSE(b->HasFocus());
}

TEST_F(ControlBaseTest, SettersAndGetters) {
  a->Move(61, 62, 83, 44);
  EXPECT_EQ(a->Left(), 61);
  EXPECT_EQ(a->Top(), 62);
  EXPECT_EQ(a->Width(), 83);
  EXPECT_EQ(a->Height(), 44);
  EXPECT_EQ(a->Left(10), 10);
  EXPECT_EQ(window->Record()->Controls[0].Rect, a->GetRect());  // host copy follows
  EXPECT_EQ(a->Focusable(), 1);
  EXPECT_EQ(a->Focusable(0), 0);
  EXPECT_EQ(a->Cursor(), IDC_ARROW);
  EXPECT_EQ(a->Cursor(IDC_HAND), IDC_HAND);
  EXPECT_EQ(a->Tag("7"), "7");
  EXPECT_EQ(a->UserData(1), 1);
  EXPECT_EQ(a->Tooltip("提示"), "提示");
  EXPECT_FALSE(a->ToolRegistered());  // not applied yet
  a->Remove();
  EXPECT_EQ(a->Enabled(), 0);
  EXPECT_EQ(a->Focusable(), 0);
  EXPECT_EQ(a->GetRect(), KitRect{});
}

TEST_F(ControlBaseTest, PresentNowAndAnimatedPaintsReachTheScreenDifferently) {
  window->Record()->AnimateControls = 1;
  a->Redraw();  // fades: the screen waits for the timer
  const QRgb screenBefore = DCImage(window->Record()->WindowDC)->pixel(70, 70);
  EXPECT_NE(screenBefore, FrameImage(*window).pixel(70, 70));
  // A paint that asks to be shown now presents at once.
  const KitRect r = a->GetRect();
  PaintControlsBelow(*kit, 1, 1, r, 0, 1);
  CompleteControlPaint(*kit, 1, 1, r, 0, 1, 1);
  EXPECT_EQ(DCImage(window->Record()->WindowDC)->pixel(70, 70), FrameImage(*window).pixel(70, 70));
}

TEST_F(ControlBaseTest, FadeInShowsTheWindowOverFiveTicks) {
  EXPECT_TRUE(window->Compose(nullptr, {}, true));
  EXPECT_EQ(window->Composing, 1);
  Send(*window, WM_MOUSEMOVE, 0, Point(65, 65));
  EXPECT_EQ(window->HoverIndex, 0);  // mouse routing waits for the fade
  EXPECT_TRUE(PumpUntil([&] { return window->Composing == 0; }));
  EXPECT_EQ(window->FadeAlpha, 0);
  EXPECT_EQ(DCImage(window->Record()->WindowDC)->pixel(200, 150), FrameImage(*window).pixel(200, 150));
}

TEST_F(ControlBaseTest, ZeroSizeMessageChangesNothingButTheHookSeesIt) {
  int seen = 0;
  window->SetMessageHook([&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_SIZE) ++seen;
    return -1;
  });
  EXPECT_EQ(Send(*window, WM_SIZE, SIZE_MINIMIZED, 0), 0);
  EXPECT_EQ(window->Width, 400);
  EXPECT_EQ(seen, 1);
  window->SetMessageHook();
}

TEST_F(ControlBaseTest, TooltipIsRegisteredOnceAndUpdatedAfterwards) {
  a->ApplyTooltip("第一");
  EXPECT_TRUE(a->ToolRegistered());
  a->ApplyTooltip("第二");
  EXPECT_TRUE(a->ToolRegistered());
  a->ApplyTooltip("");  // hides the tip, keeps the tool
  // A control with tooltip text applies it when the mouse enters it.
  b->Tooltip("按钮");
  Send(*window, WM_MOUSEMOVE, 0, Point(170, 110));
  EXPECT_TRUE(b->ToolRegistered());
  EXPECT_TRUE(a->Remove());
}
