/*
 * Checks the buttons a window draws in its own caption: which sprite cell each look uses, how a
 * face fades in, and which command a click leads to. The window owns the buttons, and the tests
 * find them by style number, where 4 closes, 8 maximises or restores and 16 minimises. Most input
 * goes through the window as mouse messages; some goes straight to a button's HandleMessage to
 * leave the mouse out. Commands are collected by a hook that must be set before the click and are
 * read after pumping events.
 */
#include "uikit/caption_button.h"

#include <gtest/gtest.h>

#include "kit_fixture.h"

using namespace platform::win;
using namespace uikit;

namespace kittest {
namespace {

class CaptionButtonTest : public KitTest {
 protected:
  // Returns null when the window has no button of that style. Most callers dereference the result
  // at once, so the style must be among the window's caption flags. The window keeps ownership.
  DuiCaptionButton* ButtonOfStyle(DuiWindow& window, int style) {
    for (auto& button : window.CaptionButtons)
      if (button->Style() == style) return button.get();
    return nullptr;
  }
  // Reads the rectangle at each call, so the point follows a button that has moved.
  LPARAM Centre(DuiControl& control) {
    const KitRect r = control.GetRect();
    return MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
  }
  // WM_SYSCOMMAND and WM_CLOSE the window receives, as "close" or the command.
  void RecordCommands(DuiWindow& window) {
    window.SetMessageHook([this](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
      // In WM_SYSCOMMAND the low four bits of wParam are used by the system itself, so they are
      // masked off before the value can be compared with SC_MAXIMIZE and the like.
      if (message == WM_SYSCOMMAND) commands.push_back(int(wParam & 0xFFF0));
      if (message == WM_CLOSE) {
        // A masked command is never negative, so -1 cannot be taken for one.
        commands.push_back(-1);
        return 0;  // keep the window
      }
      return -1;
    });
  }
  void Click(DuiWindow& window, DuiControl& control) {
    Send(window, WM_MOUSEMOVE, 0, Centre(control));
    Send(window, WM_LBUTTONDOWN, MK_LBUTTON, Centre(control));
    Send(window, WM_LBUTTONUP, 0, Centre(control));
  }
  std::vector<int> commands;
};

// The close button's cells are 40 apart and start at 0; the others are 29 apart, and each group
// starts where the last one ends: 120 + 3 * 29 = 207. A maximised window has its own group for
// style 8, from 207.
TEST_F(CaptionButtonTest, SpriteCellsPerStyleAndLook) {
  using L = DuiCaptionButton::Look;
  const struct {
    int style;
    bool maximized;
    int normal, hover, pressed;
  } cases[] = {{4, false, 0, 40, 80},       {8, false, 120, 149, 178},  {8, true, 207, 236, 265},
               {16, false, 294, 323, 352},  {32, false, 381, 410, 439}, {64, false, 468, 497, 526},
               {128, false, 555, 584, 613}, {256, false, 642, 671, 700}};
  for (const auto& c : cases) {
    EXPECT_EQ(DuiCaptionButton::CellX(c.style, c.maximized, L::Normal), c.normal) << c.style;
    EXPECT_EQ(DuiCaptionButton::CellX(c.style, c.maximized, L::Hover), c.hover) << c.style;
    EXPECT_EQ(DuiCaptionButton::CellX(c.style, c.maximized, L::Pressed), c.pressed) << c.style;
  }
  // Style 2 has no cells in the sprite, which is reported as -1.
  EXPECT_EQ(DuiCaptionButton::CellX(2, false, L::Normal), -1);
}

// Hover starts at 102 and each tick adds 51, giving 153, 204 and 255; the fourth tick ends the
// fade and leaves 0. A press starts further on, at 153. The ticks are sent by hand, so no clock is
// involved.
TEST_F(CaptionButtonTest, HoverAndPressFadeInByFiftyOneAndStop) {
  DuiWindow& window = AttachedWindow();
  DuiCaptionButton& close = *ButtonOfStyle(window, 4);
  const HWND hwnd = window.Record()->Hwnd;
  Send(window, WM_MOUSEMOVE, 0, Centre(close));
  EXPECT_EQ(close.FadeAlpha(), 102);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    close.HandleMessage(hwnd, WM_TIMER, close.TimerId(), 0, window.WindowIndex, 1, 1);
    seen.push_back(close.FadeAlpha());
  }
  EXPECT_EQ(seen, (std::vector<int>{153, 204, 255, 0}));
  Send(window, WM_LBUTTONDOWN, MK_LBUTTON, Centre(close));
  EXPECT_EQ(close.FadeAlpha(), 153);
  close.HandleMessage(hwnd, WM_TIMER, close.TimerId(), 0, window.WindowIndex, 1, 1);
  EXPECT_EQ(close.FadeAlpha(), 204);
}

TEST_F(CaptionButtonTest, RepeatedMovesDrawOnceAndPressReleaseDrawPressedThenHover) {
  DuiWindow& window = AttachedWindow();
  DuiCaptionButton& minimise = *ButtonOfStyle(window, 16);
  const LPARAM at = Centre(minimise);
  const KitRect r = minimise.GetRect();
  // This is the image the window draws its frame into, so a pixel written here shows whether a
  // later message has painted over it.
  QImage* frame = DCImage(window.Record()->FrameDC);
  // A marker pixel in the button survives exactly when nothing is drawn over it.
  auto mark = [&] { frame->setPixel(int(r.x) + 2, int(r.y) + 2, qRgb(1, 2, 3)); };
  auto marked = [&] { return frame->pixel(int(r.x) + 2, int(r.y) + 2) == qRgb(1, 2, 3); };
  Send(window, WM_MOUSEMOVE, 0, at);
  EXPECT_EQ(minimise.FadeAlpha(), 102);
  mark();
  Send(window, WM_MOUSEMOVE, 0, at);
  EXPECT_TRUE(marked()) << "a second move draws nothing";
  Send(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  EXPECT_FALSE(marked());
  EXPECT_EQ(minimise.FadeAlpha(), 153) << "pressed face";
  mark();
  // The marker has to survive both this tick and the move after it, as neither may bring the hover
  // face back while the button is held.
  minimise.HandleMessage(window.Record()->Hwnd, WM_TIMER, minimise.TimerId(), 0, window.WindowIndex, 3, 1);
  Send(window, WM_MOUSEMOVE, 0, at);
  EXPECT_TRUE(marked()) << "moves while held keep the pressed face";
  Send(window, WM_LBUTTONUP, 0, at);
  EXPECT_FALSE(marked());
  // The release starts the hover fade from its own 102 instead of going on from the 153 of the
  // press.
  EXPECT_EQ(minimise.FadeAlpha(), 102) << "hover face again on release";
}

// The close click comes last, and the hook swallows WM_CLOSE, so the window still exists when the
// commands are checked.
TEST_F(CaptionButtonTest, DefaultActionsOfCloseMaximiseAndMinimise) {
  DuiWindow& window = AttachedWindow();
  const HWND hwnd = window.Record()->Hwnd;
  RecordCommands(window);
  ShowWindow(hwnd, SW_SHOW);
  Click(window, *ButtonOfStyle(window, 8));
  Click(window, *ButtonOfStyle(window, 16));
  Click(window, *ButtonOfStyle(window, 4));
  Pump(20);
  EXPECT_EQ(commands, (std::vector<int>{int(SC_MAXIMIZE), int(SC_MINIMIZE), -1}));
}

// A caption button takes no keyboard: after its click the focus is where it was, so Return and
// Space go to that control and never press the caption button again.
TEST_F(CaptionButtonTest, ACaptionButtonLeavesTheFocusWhereItWas) {
  DuiWindow& window = AttachedWindow();
  const HWND hwnd = window.Record()->Hwnd;
  RecordCommands(window);
  ShowWindow(hwnd, SW_SHOW);
  TestControl& field = AddControl(window, "field", 20, 60, 80, 20);
  Click(window, field);
  const int fieldIndex = window.FocusIndex;
  // An index of 0 would mean that the click gave the field no focus, and the comparisons below
  // would then prove nothing.
  ASSERT_NE(fieldIndex, 0);
  for (const int style : {16, 8}) {
    Click(window, *ButtonOfStyle(window, style));
    EXPECT_EQ(window.FocusIndex, fieldIndex) << "style " << style;
  }
  Pump(20);
  // Drops the commands of the two clicks, after pumping has delivered them, so that anything found
  // later can only come from the keys.
  commands.clear();
  for (const WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_SPACE)}) {
    Send(window, WM_KEYDOWN, key, 0);
    Send(window, WM_KEYUP, key, 0);
  }
  Pump(20);
  EXPECT_TRUE(commands.empty()) << "a key reached a caption button";
}

// The same button sends a different command by window state: style 8 restores once the window is
// maximised, and style 16 does nothing once it is minimised.
TEST_F(CaptionButtonTest, MaximisedWindowRestoresAndIconicWindowIgnoresMinimise) {
  DuiWindow& window = AttachedWindow();
  const HWND hwnd = window.Record()->Hwnd;
  RecordCommands(window);
  ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  Pump(20);
  ASSERT_TRUE(IsZoomed(hwnd));
  DuiCaptionButton& maximise = *ButtonOfStyle(window, 8);
  // The click notice goes straight to the button, so the test does not depend on where the caption
  // puts it in a maximised window.
  maximise.HandleMessage(hwnd, KitNotifyClick, 0, 0, window.WindowIndex, 2, 1);
  Pump(20);
  EXPECT_EQ(commands, (std::vector<int>{int(SC_RESTORE)}));
  commands.clear();
  ShowWindow(hwnd, SW_MINIMIZE);
  Pump(20);
  // Without this check, an empty command list below could be read wrongly if the window had not
  // really been minimised.
  ASSERT_TRUE(IsIconic(hwnd));
  ButtonOfStyle(window, 16)->HandleMessage(hwnd, KitNotifyClick, 0, 0, window.WindowIndex, 3, 1);
  Pump(20);
  EXPECT_TRUE(commands.empty());
}

TEST_F(CaptionButtonTest, ExtraButtonsReportClicksAndCustomUseDropsActionAndLooks) {
  AttachOptions options;
  options.CaptionFlags = CaptionIcon | CaptionTitle | CaptionClose | 32 | 64 | 128;
  DuiWindow& window = AttachedWindow(400, 300, options);
  const HWND hwnd = window.Record()->Hwnd;
  RecordCommands(window);
  std::vector<int> clicked;
  window.SetOnClick([&](const KitControlEvent& event) {
    EXPECT_EQ(event.Kind, KindCaptionButton);
    // The event carries the control's id; CaptionButtonId turns it into the style number that the
    // expected list uses.
    clicked.push_back(window.CaptionButtonId(event.ControlId));
  });
  for (int style : {32, 64, 128}) Click(window, *ButtonOfStyle(window, style));
  Pump(20);
  EXPECT_EQ(clicked, (std::vector<int>{32, 64, 128}));
  EXPECT_TRUE(commands.empty()) << "extra buttons have no action of their own";

  // Operation 1 with the value 1 puts the close button into custom use, which drops both its looks
  // and its default action.
  window.CaptionButtonOp(4, 1, 1);
  DuiCaptionButton& close = *ButtonOfStyle(window, 4);
  const UINT before = close.LastMessage();
  Send(window, WM_MOUSEMOVE, 0, Centre(close));
  EXPECT_EQ(close.LastMessage(), before) << "moves are ignored entirely";
  // Sent directly, since the button now ignores the mouse; this shows that the action itself is
  // off and not just the way to it.
  close.HandleMessage(hwnd, KitNotifyClick, 0, 0, window.WindowIndex, 1, 1);
  Pump(20);
  EXPECT_TRUE(commands.empty()) << "no close in custom use";
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(CaptionButtonTest, CaptionButtonOpsAndIds) {
  DuiWindow& window = AttachedWindow();
  TestControl& plain = AddControl(window, "A", 40, 80, 60, 20);
  EXPECT_EQ(window.CaptionButtonId(ButtonOfStyle(window, 4)->GetId()), 4);
  // An ordinary control on the same window gives 0, so 0 means "not a caption button".
  EXPECT_EQ(window.CaptionButtonId(plain.GetId()), 0);
  EXPECT_EQ(window.CaptionButtonOp(64, 1, 1), 0);  // no such button: nothing
  window.CaptionButtonOp(16, 2, std::string("最小化"));
  DuiCaptionButton& minimise = *ButtonOfStyle(window, 16);
  EXPECT_EQ(minimise.TooltipText(), "最小化");
  EXPECT_FALSE(minimise.ToolRegistered()) << "applied only when the mouse enters";
  Send(window, WM_MOUSEMOVE, 0, Centre(minimise));
  EXPECT_TRUE(minimise.ToolRegistered());
  // The fractions are cut off, not rounded: 10.9 becomes 10 and 19.7 becomes 19.
  window.CaptionButtonOp(16, 3, KitRect{10.9f, 20.5f, 30.2f, 19.7f});
  EXPECT_EQ(ButtonOfStyle(window, 16)->GetRect(), (KitRect{10, 20, 30, 19}));
  // A nonzero value is stored as 1, so the 7 does not survive.
  window.CaptionButtonOp(8, 1, 7);
  EXPECT_EQ(ButtonOfStyle(window, 8)->UserData(), 1);
}

}  // namespace
}  // namespace kittest
