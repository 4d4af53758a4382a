// Mouse routing, focus and keyboard handling of a kit window, seen through the
// messages its controls receive and the callbacks it makes, in their order.
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include "control_input.h"
#include "kit_fixture.h"
#include "uikit/caption_button.h"

using namespace platform::win;
using namespace uikit;
using namespace kittest;

namespace {

// A key press or release as the window layer turns Qt key events into messages.
void Key(HWND hwnd, int qtKey, Qt::KeyboardModifiers modifiers, bool press, const QString& text = QString()) {
  // Sending a Qt event instead of a window message takes the window layer's translation along, so
  // one press can reach the kit both as a key and as a character. sendEvent delivers before it
  // returns, so the event can live on the stack.
  QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, modifiers, text);
  QCoreApplication::sendEvent(WidgetFromWindow(hwnd), &event);
}

// Both halves are needed: Enter and the mnemonics act on the press, but Tab moves the focus on the
// release.
void Tap(HWND hwnd, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
  Key(hwnd, qtKey, modifiers, true, text);
  Key(hwnd, qtKey, modifiers, false, text);
}

}  // namespace

// Gives each test a 400 x 300 window whose controls A to D are numbers 1 to 4, the numbers that
// HoverIndex, PressedIndex and FocusIndex then hold, with 0 for none. Tests feed it messages
// through Send, or Qt events through Key and Mouse, and compare the log. There "A:down" is a
// message control A received and "cb:mousedown A" a callback of the window, so one list shows the
// order of both.
class InputRoutingTest : public KitTest {
 protected:
  // A window without caption parts and controls A, B (focusable), C (not focusable), D (disabled).
  void SetUp() override {
    KitTest::SetUp();
    AttachOptions options;
    options.CaptionFlags = 0;
    window = &AttachedWindow(400, 300, options);
    hwnd = window->Record()->Hwnd;
    a = &AddControl(*window, "A", 20, 40, 50, 20);
    b = &AddControl(*window, "B", 80, 40, 50, 20);
    c = &AddControl(*window, "C", 140, 40, 50, 20, false);
    d = &AddControl(*window, "D", 200, 40, 50, 20);
    d->Enabled(0);
    RecordCallbacks(*window);
    // Comes last, so that entries from creating and disabling the controls do not end up in a
    // test's expected list.
    log.clear();
  }
  // Events without the paints of the controls' own drawing (paint(-1) of nested repaints).
  EventLog Events() const {
    EventLog out;
    for (const std::string& e : log)
      if (e.find(":paint(-1)") == std::string::npos) out.push_back(e);
    return out;
  }

  // Gives a control the kit focus by a left press and release on it.
  void FocusByPress(TestControl& control) {
    // The press goes through the normal hit test, so the control must be enabled, focusable and
    // uncovered two pixels in from its left top corner. It also writes to the log, which is why
    // callers clear it afterwards.
    const KitRect r = control.GetRect();
    const LPARAM at = Point(int(r.x) + 2, int(r.y) + 2);
    Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    Send(*window, WM_LBUTTONUP, 0, at);
  }

  DuiWindow* window = nullptr;
  HWND hwnd = nullptr;
  TestControl *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(InputRoutingTest, ClickOnAFocusableControl) {
  Send(*window, WM_MOUSEMOVE, 0, Point(25, 45));
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(25, 45));
  EXPECT_EQ(window->Capturing, 1);
  EXPECT_EQ(window->PressedIndex, 1);
  Send(*window, WM_MOUSEMOVE, MK_LBUTTON, Point(90, 45));  // while pressed only A hears of it
  Send(*window, WM_LBUTTONUP, 0, Point(30, 45));
  // The order is part of the contract. The focus callback comes before the press, each callback
  // follows the control's own message, and the click comes before the mouse-up callback.
  EXPECT_EQ(Events(), (EventLog{"A:move", "cb:enter A",                     //
                                "cb:gained A", "A:down", "cb:mousedown A",  //
                                "A:move",                                   //
                                "A:up", "A:click", "cb:click A", "cb:mouseup A"}));
  EXPECT_EQ(window->Capturing, 0);
  EXPECT_EQ(window->PressedIndex, 0);
  EXPECT_EQ(window->FocusIndex, 1);
  // A focus taken with the mouse leaves the marks off; moving it with Tab sets them to 1.
  EXPECT_EQ(window->FocusMarks, 0);
  EXPECT_TRUE(a->HasFocus());
}

TEST_F(InputRoutingTest, ReleaseElsewhereIsNoClickAndFocusMovesWithThePress) {
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(25, 45));
  Send(*window, WM_LBUTTONUP, 0, Point(25, 45));
  // Moves the hover to B before the log is cleared, so that its leave and enter entries stay out
  // of the list below.
  Send(*window, WM_MOUSEMOVE, 0, Point(85, 45));
  log.clear();
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(85, 45));
  Send(*window, WM_LBUTTONUP, 0, Point(300, 200));  // released over the background
  // B still hears of the release, since it held the press, but there is no click, and no mouse-up
  // callback because no control lies under the mouse.
  EXPECT_EQ(Events(), (EventLog{"A:paint(2)", "cb:lost A", "cb:gained B", "B:down", "cb:mousedown B", "B:up"}));
  EXPECT_EQ(window->FocusIndex, 2);

  // Release over another control: that control gets OnMouseUp, nobody a click.
  log.clear();
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(85, 45));
  Send(*window, WM_LBUTTONUP, 0, Point(25, 45));
  // B had the focus already, yet a press reports it as gained again without a loss in between. A
  // handler must not count on the two callbacks coming in pairs.
  EXPECT_EQ(Events(), (EventLog{"cb:gained B", "B:down", "cb:mousedown B", "B:up", "cb:mouseup A"}));
}

// A click whose handler runs a nested event loop (a modal window): input that
// the loop delivers once that window has gone, before the handler returns, is
// routed as at any other time, so a click on another control is not lost.
TEST_F(InputRoutingTest, AClickWhileAClickHandlerRunsIsNotLost) {
  std::vector<std::string> clicked;
  window->SetOnClick([&](const KitControlEvent& event) {
    clicked.push_back(NameOf(event.Control));
    // The nested click enters this handler again. Without the return each click would send another
    // one without end.
    if (clicked.size() > 1) return;
    // The capture has to end before the click callback runs. While a control is held, mouse input
    // goes to it alone, so the nested press would reach A instead of B.
    EXPECT_EQ(window->Capturing, 0);
    Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(85, 45));
    Send(*window, WM_LBUTTONUP, 0, Point(85, 45));
  });
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(25, 45));
  Send(*window, WM_LBUTTONUP, 0, Point(25, 45));
  EXPECT_EQ(clicked, (std::vector<std::string>{"A", "B"}));
  // Checked after the outer release has finished as well: it must not bring back the press state
  // it began with.
  EXPECT_EQ(window->Capturing, 0);
  EXPECT_EQ(window->PressedIndex, 0);
}

TEST_F(InputRoutingTest, HoverMovesFromControlToControlAndOffTheWindow) {
  Send(*window, WM_MOUSEMOVE, 0, Point(25, 45));
  Send(*window, WM_MOUSEMOVE, 0, Point(26, 45));  // no second enter
  Send(*window, WM_MOUSEMOVE, 0, Point(85, 45));  // straight onto B
  Send(*window, WM_MOUSEMOVE, 0, Point(300, 200));
  Send(*window, WM_MOUSEMOVE, 0, Point(25, 45));
  Send(*window, WM_MOUSELEAVE, 0, 0);                              // leaving the window: repaint, no callback
  // The old control is repainted and left before the new one gets its move, and the enter callback
  // follows that move. A handler therefore sees the leave of A before the enter of B.
  EXPECT_EQ(Events(), (EventLog{"A:move", "cb:enter A", "A:move",  //
                                "A:paint(1)", "cb:leave A", "B:move", "cb:enter B",  //
                                "B:paint(1)", "cb:leave B",                          //
                                "A:move", "cb:enter A", "A:paint(1)"}));
  EXPECT_EQ(window->HoverIndex, 0);
}

TEST_F(InputRoutingTest, HitTestTakesTheTopmostEnabledControl) {
  TestControl& top = AddControl(*window, "T", 40, 45, 50, 20);
  const int wi = window->WindowIndex;
  int id = 0;
  // T covers x from 40 to 90 and y from 45 to 65, so this point lies in both A and T. T was added
  // last and is on top, so its place 5 is returned; the id comes back through the optional
  // pointer.
  EXPECT_EQ(HitTestControl(*kit, wi, Point(45, 50), &id), 5);
  EXPECT_EQ(id, top.GetId());
  EXPECT_EQ(HitTestControl(*kit, wi, Point(25, 45)), 1);
  EXPECT_EQ(HitTestControl(*kit, wi, Point(70, 45)), 5);   // right edge of A is outside A
  EXPECT_EQ(HitTestControl(*kit, wi, Point(20, 40)), 1);   // left/top edge inside
  EXPECT_EQ(HitTestControl(*kit, wi, Point(205, 45)), 0);  // D is disabled: transparent
  top.Enabled(0);
  // With T disabled the same point reaches A beneath it.
  EXPECT_EQ(HitTestControl(*kit, wi, Point(45, 50)), 1);
}

TEST_F(InputRoutingTest, DoubleClickBecomesMarkedPressAndDoubleClickMessage) {
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(25, 45));
  Send(*window, WM_LBUTTONUP, 0, Point(25, 45));
  log.clear();
  EXPECT_EQ(Send(*window, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(25, 45)), 0);
  Send(*window, WM_LBUTTONUP, 0, Point(25, 45));
  // The star marks the press that was made from a double click. The release after it counts as a
  // click of its own, so a handler sees click, double click, click in all.
  EXPECT_EQ(Events(), (EventLog{"cb:gained A", "A:down*", "A:dblclk", "cb:dblclick A",  //
                                "A:up", "A:click", "cb:click A", "cb:mouseup A"}));
}

TEST_F(InputRoutingTest, RightButtonTakesNoFocusOrCapture) {
  Send(*window, WM_RBUTTONDOWN, MK_RBUTTON, Point(85, 45));
  Send(*window, WM_RBUTTONUP, 0, Point(85, 45));
  EXPECT_EQ(Events(), (EventLog{"B:rdown", "cb:rightdown B", "B:rup", "cb:rightup B"}));
  EXPECT_EQ(window->FocusIndex, 0);
  EXPECT_EQ(window->Capturing, 0);

  // While the left button holds A, a right press goes to A only and names no control.
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(25, 45));
  log.clear();
  Send(*window, WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, Point(85, 45));
  EXPECT_EQ(Events(), (EventLog{"A:rdown"}));
}

TEST_F(InputRoutingTest, UnfocusableControlGetsThePressWithoutFocus) {
  AttachOptions options;
  options.CaptionFlags = 0;
  options.NoBackgroundDrag = true;
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(145, 45));  // C
  Send(*window, WM_LBUTTONUP, 0, Point(145, 45));
  // The control gets press and release, but no click follows, as it took neither focus nor
  // capture.
  EXPECT_EQ(Events(), (EventLog{"C:down", "cb:mousedown C", "C:up", "cb:mouseup C"}));
  EXPECT_EQ(window->FocusIndex, 0);
  EXPECT_EQ(window->Capturing, 0);

  // A focusable control switched to custom use (UserData 1) behaves the same.
  a->UserData(1);
  log.clear();
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(25, 45));
  Send(*window, WM_LBUTTONUP, 0, Point(25, 45));
  // C is left here although it was never reported as entered: the press and release on it made it
  // the hovered control without a callback.
  EXPECT_EQ(Events(), (EventLog{"C:paint(1)", "cb:leave C", "A:down", "cb:mousedown A", "A:up", "cb:mouseup A"}));
  EXPECT_EQ(window->FocusIndex, 0);
}

TEST_F(InputRoutingTest, MessagesWhileComposingChangeNothing) {
  // Set by hand to stand for messages that arrive in the middle of composing. They are dropped
  // rather than kept for later, as nothing has happened once the flag is back at 0.
  window->Composing = 1;
  Send(*window, WM_MOUSEMOVE, 0, Point(25, 45));
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(25, 45));
  Send(*window, WM_LBUTTONUP, 0, Point(25, 45));
  window->Composing = 0;
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(window->HoverIndex, 0);
  EXPECT_EQ(window->FocusIndex, 0);
}

TEST_F(InputRoutingTest, TabMovesFocusOnReleaseWrappingAndSkippingControls) {
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(25, 45));
  Send(*window, WM_LBUTTONUP, 0, Point(25, 45));
  log.clear();
  // Press and release are sent apart to show that the press leaves the focus where it is. A thus
  // receives the whole key press before it loses the focus.
  Key(hwnd, Qt::Key_Tab, Qt::NoModifier, true);
  // The press (and the character the window layer makes of it) goes to the focused control.
  EXPECT_EQ(Events(), (EventLog{"A:keydown 9", "A:char 9"}));
  EXPECT_EQ(window->FocusIndex, 1);
  Key(hwnd, Qt::Key_Tab, Qt::NoModifier, false);
  EXPECT_EQ(window->FocusIndex, 2);
  EXPECT_EQ(window->FocusMarks, 1);
  // C is not focusable and D is disabled: the next Tab wraps to A.
  Tap(hwnd, Qt::Key_Tab);
  EXPECT_EQ(window->FocusIndex, 1);
  // The second Tab's key messages go to B, which shows that the focus really moved and not just
  // the index. At each change the loser is repainted and told before the other one gains.
  EXPECT_EQ(Events(), (EventLog{"A:keydown 9", "A:char 9", "A:paint(2)", "cb:lost A", "cb:gained B",  //
                                "B:keydown 9", "B:char 9", "B:paint(2)", "cb:lost B", "cb:gained A"}));
  // With Ctrl held the release does nothing.
  Tap(hwnd, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(window->FocusIndex, 1);
}

TEST_F(InputRoutingTest, TabWithOneQualifyingControlComesBackToIt) {
  // Now A alone qualifies. The search has to go round the list and stop at its starting point
  // instead of running on or ending with no focus.
  b->Enabled(0);
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(25, 45));
  Send(*window, WM_LBUTTONUP, 0, Point(25, 45));
  log.clear();
  Tap(hwnd, Qt::Key_Tab);
  EXPECT_EQ(window->FocusIndex, 1);
  // The change is reported in full even though the focus ends where it began.
  EXPECT_EQ(Filtered({"cb:"}), (EventLog{"cb:lost A", "cb:gained A"}));
}

TEST_F(InputRoutingTest, EnterAndSpaceClickTheFocusedControl) {
  FocusByPress(*a);
  log.clear();
  Tap(hwnd, Qt::Key_Return);
  Tap(hwnd, Qt::Key_Space, Qt::NoModifier, " ");
  // The kit clicks before it hands the key to the control, so the click stands ahead of the
  // keydown. The filter names no "A:char", so this list says nothing about characters; the one for
  // custom use below takes in everything of A.
  EXPECT_EQ(Filtered({"cb:", "A:click", "A:key", "A:paint(-1)"}),
            (EventLog{"A:click", "cb:click A", "A:paint(-1)", "A:keydown 13", "A:keyup 13",  //
                      "A:click", "cb:click A", "A:paint(-1)", "A:keydown 32", "A:keyup 32"}));

  // Custom use: Enter neither clicks nor repaints.
  a->UserData(1);
  log.clear();
  Tap(hwnd, Qt::Key_Return);
  EXPECT_EQ(Filtered({"cb:", "A:"}), (EventLog{"A:keydown 13", "A:char 13", "A:keyup 13"}));
}

TEST_F(InputRoutingTest, KeyFilterAnsweringSomethingStopsTheKitHandling) {
  FocusByPress(*a);
  std::vector<int> seen;
  window->SetOnKeyDown([&](const KitKeyEvent& event) {
    // Packs both values into one number, so control 1 with Enter (13) gives 1013.
    seen.push_back(event.FocusedControlId * 1000 + event.Key);
    return event.Key == VK_RETURN;
  });
  log.clear();
  Tap(hwnd, Qt::Key_Return);
  EXPECT_EQ(seen, (std::vector<int>{1000 + VK_RETURN}));
  // Neither the click nor the control's own key message may appear: an answer of true ends the
  // handling before both.
  EXPECT_EQ(Filtered({"cb:", "A:click", "A:keydown"}), EventLog{});
}

TEST_F(InputRoutingTest, TextBoxGetsEditingKeysAsMarkedCharacters) {
  // Built by hand because Create has to be given the kind. The controls vector owns it, so the
  // reference stays good for the test.
  TestControl& edit = *controls.emplace_back(std::make_unique<TestControl>(*kit, "E", log));
  edit.Create(hwnd, 20, 100, 100, 20, true, KindEdit);
  FocusByPress(edit);
  log.clear();
  Tap(hwnd, Qt::Key_Home);
  Tap(hwnd, Qt::Key_C, Qt::ControlModifier);
  Tap(hwnd, Qt::Key_Return);
  // Home (36) and Ctrl+C (67) arrive first as characters with a star, then as keys. The star keeps
  // them apart from typed text, where character 36 would be a dollar sign. Ctrl+C also makes the
  // control character 3, and Enter does not click a text box as it does other controls.
  EXPECT_EQ(Filtered({"E:char", "E:keydown", "E:click", "cb:"}),
            (EventLog{"E:char 36*", "E:keydown 36", "E:char 67*", "E:keydown 67", "E:char 3",  // Ctrl+C's own character
                      "E:keydown 13", "E:char 13"}));
}

TEST_F(InputRoutingTest, CtrlTabOnATabStripAsksForTheNextPage) {
  TestControl& strip = *controls.emplace_back(std::make_unique<TestControl>(*kit, "S", log));
  strip.Create(hwnd, 20, 100, 100, 20, true, KindScrollOrTab);
  FocusByPress(strip);
  log.clear();
  // The press alone is enough. The page request comes on the press and ahead of the key message,
  // unlike the focus change of a plain Tab, which waits for the release.
  Key(hwnd, Qt::Key_Tab, Qt::ControlModifier, true);
  EXPECT_EQ(Filtered({"S:nextpage", "S:keydown"}), (EventLog{"S:nextpage", "S:keydown 9"}));
}

TEST_F(InputRoutingTest, AltLetterMnemonicsClickWithoutMovingFocus) {
  FocusByPress(*a);
  EXPECT_EQ(window->SetMnemonic(b->GetId(), 's'), 1);
  EXPECT_EQ(window->SetMnemonic(99, 0), 0);  // nothing to remove
  log.clear();
  // The mnemonic was set as a small s while the key arrives as a capital, so the comparison must
  // ignore case.
  Tap(hwnd, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(Filtered({"B:click", "cb:", "B:paint(-1)"}), (EventLog{"B:click", "cb:click B", "B:paint(-1)"}));
  EXPECT_EQ(window->FocusIndex, 1);

  // A matching entry whose control is disabled falls through to later entries.
  TestControl& e = AddControl(*window, "E", 20, 100, 50, 20);
  // E now shares the letter with B. Entries are tried in the order they were set, so E is reached
  // only because B is disabled.
  window->SetMnemonic(e.GetId(), 'S');
  b->Enabled(0);
  log.clear();
  Tap(hwnd, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(Filtered({"cb:"}), (EventLog{"cb:click E"}));

  // Through the kit message, and removal by character 0.
  EXPECT_EQ(Send(*window, KitMsgSetMnemonic, e.GetId(), 0), 1);
  // The entry left is B's; a disabled control keeps its mnemonic.
  EXPECT_EQ(window->Mnemonics.size(), 1u);
}

TEST_F(InputRoutingTest, ActivationRepaintsTheFocusedControl) {
  FocusByPress(*b);
  log.clear();
  Send(*window, WM_ACTIVATE, WA_INACTIVE, 0);
  Send(*window, WM_ACTIVATE, WA_ACTIVE, 0);
  // Losing the activation reports the focus as lost, but the window remembers B and gives it back
  // when it becomes active again.
  EXPECT_EQ(Events(), (EventLog{"B:paint(2)", "cb:lost B", "cb:gained B"}));
}

TEST_F(InputRoutingTest, DoubleClickOnTheTopBandTogglesMaximiseOnlyWithAMaximiseButton) {
  // This window has no caption buttons: nothing happens.
  Send(*window, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(200, 10));
  Pump(20);
  EXPECT_FALSE(IsZoomed(hwnd));

  DuiWindow& captioned = AttachedWindow(400, 300);
  const HWND h = captioned.Record()->Hwnd;
  ShowWindow(h, SW_SHOW);
  // The band ends between y = 24 and y = 25. At x = 200 the mouse is clear of the icon, which ends
  // at 27, and of the buttons, which start at 297, so the height alone decides.
  Send(captioned, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(200, 25));  // below the band
  Pump(20);
  EXPECT_FALSE(IsZoomed(h));
  Send(captioned, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(200, 24));
  // Lets queued events run before the window is asked for its state.
  Pump(20);
  EXPECT_TRUE(IsZoomed(h));
  Send(captioned, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(200, 10));
  Pump(20);
  EXPECT_FALSE(IsZoomed(h));
}

TEST_F(InputRoutingTest, SizingBorderRepaintsHoverAndIsOffWhenFixed) {
  Send(*window, WM_MOUSEMOVE, 0, Point(25, 45));
  log.clear();
  Send(*window, WM_MOUSEMOVE, 0, Point(395, 150));  // right border
  // Over the border A is redrawn without its hover look but gets no leave callback, and HoverIndex
  // goes on naming it.
  EXPECT_EQ(Events(), (EventLog{"A:paint(0)"}));
  EXPECT_EQ(window->HoverIndex, 1);  // unchanged over the border
  // 395 lies in the right band, which starts at 391 for a width of 400. The answer 1 says that the
  // border took the message. A release is not taken, and a fixed size switches the whole border
  // off.
  EXPECT_EQ(window->HandleSizingBorder(hwnd, WM_MOUSEMOVE, Point(395, 150)), 1);
  EXPECT_EQ(window->HandleSizingBorder(hwnd, WM_LBUTTONUP, Point(395, 150)), 0);
  window->FixedSize = 1;
  EXPECT_EQ(window->HandleSizingBorder(hwnd, WM_MOUSEMOVE, Point(395, 150)), 0);
}

// A cursor set for a text box or a sizing border lasts only while the mouse is there.
TEST_F(InputRoutingTest, TheArrowComesBackAfterATextBoxOrABorder) {
  // A plays the text box here: the cursor goes with the control that set it, whatever its kind.
  a->Cursor(IDC_IBEAM);
  QWidget* widget = WidgetFromWindow(hwnd);
  const struct {
    int x, y;
    Qt::CursorShape shape;
  } steps[] = {{30, 45, Qt::IBeamCursor},   {95, 45, Qt::ArrowCursor},     {30, 45, Qt::IBeamCursor},
               {300, 150, Qt::ArrowCursor}, {395, 150, Qt::SizeHorCursor}, {300, 150, Qt::ArrowCursor}};
  // The I-beam point comes twice, so the control's cursor must also return after the arrow and not
  // just be shown once.
  for (const auto& step : steps) {
    MoveMouse(hwnd, step.x, step.y);
    EXPECT_EQ(widget->cursor().shape(), step.shape) << step.x << "," << step.y;
  }
}

TEST_F(InputRoutingTest, WheelGoesToTheControlUnderTheMouse) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  // The wheel message carries screen coordinates, unlike the other mouse messages here, hence the
  // window's corner is added. No control has the focus, so B can only have been found by the mouse
  // position.
  Send(*window, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(r.left + 85, r.top + 45));
  EXPECT_EQ(Events(), (EventLog{"B:wheel"}));
}

TEST_F(InputRoutingTest, MessageHookSeesPassedMessagesAndCanAnswerThem) {
  FocusByPress(*a);
  std::vector<UINT> hooked;
  window->SetMessageHook([&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    hooked.push_back(message);
    // -1 means the hook has no answer and the kit's own result stands; any other value, such as 7,
    // becomes the result of the message.
    return message == WM_KEYDOWN ? 7 : -1;
  });
  log.clear();
  EXPECT_EQ(Send(*window, WM_KEYDOWN, VK_RETURN, 0), 7);
  EXPECT_EQ(Filtered({"cb:click"}), (EventLog{"cb:click A"}));  // the kit handled the key first
  EXPECT_EQ(Send(*window, WM_SIZE, 0, 0), -1 + 1);              // answered 0; the hook saw it
  EXPECT_EQ(hooked, (std::vector<UINT>{WM_KEYDOWN, WM_SIZE}));
  EXPECT_EQ(Send(*window, KitMsgGetThemeColour, 0, 0), LRESULT(window->ThemeColour));  // private: no hook
  EXPECT_EQ(hooked.size(), 2u);
  window->SetMessageHook();  // the hook refers to this test's locals
}

TEST_F(InputRoutingTest, MessageCallbacksRunAfterTheHandlerOncePerMessage) {
  std::vector<std::string> calls;
  a->SetMessageCallback(WM_LBUTTONDOWN, [&](int, int, WPARAM, LPARAM, int) { calls.push_back("first"); });
  a->SetMessageCallback(WM_LBUTTONDOWN, [&](int wi, int ci, WPARAM, LPARAM, int pf) {
    calls.push_back("second " + std::to_string(wi) + "," + std::to_string(ci) + "," + std::to_string(pf));
    log.push_back("hook");
  });
  a->SetMessageCallback(WM_LBUTTONUP, [&](int, int, WPARAM, LPARAM, int) { calls.push_back("up"); });
  a->SetMessageCallback(WM_PAINT, [&](int, int, WPARAM, LPARAM, int) {});
  // Four calls leave three entries: a second callback for the same message replaces the first
  // instead of joining it.
  EXPECT_EQ(a->MessageCallbacks().size(), 3u);
  Send(*window, WM_LBUTTONDOWN, MK_LBUTTON, Point(25, 45));
  Send(*window, WM_LBUTTONUP, 0, Point(25, 45));
  EXPECT_EQ(calls, (std::vector<std::string>{"second 1,1,1", "up"}));
  // The control's own handling comes first, so a callback finds the control already in its new
  // state.
  EXPECT_EQ(Filtered({"A:down", "hook"}), (EventLog{"A:down", "hook"}));
}

namespace {

void Mouse(HWND hwnd, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
  QWidget* widget = WidgetFromWindow(hwnd);
  const QPoint global = widget->mapToGlobal(local);
  // Moves the real cursor too, so that code asking the system for the position gets the same point
  // as the event carries.
  QCursor::setPos(global);
  // Qt describes a move with no button of its own and lists the held ones in buttons. On a release
  // the released button is already missing from that list, so callers pass NoButton there.
  QMouseEvent event(type, QPointF(local), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

TEST_F(InputRoutingTest, DraggingTheBackgroundMovesTheWindowUnlessSwitchedOff) {
  ShowWindow(hwnd, SW_SHOW);
  RECT before{}, after{};
  GetWindowRect(hwnd, &before);
  Mouse(hwnd, QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton);
  Mouse(hwnd, QEvent::MouseMove, QPoint(230, 170), Qt::LeftButton);
  Mouse(hwnd, QEvent::MouseButtonRelease, QPoint(230, 170), Qt::NoButton);
  GetWindowRect(hwnd, &after);
  // The window follows the mouse one to one: 230 - 200 = 30 across and 170 - 150 = 20 down.
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);

  // Changed on an attached window, so the field has to be read at each press and not just at
  // set-up.
  window->NoBackgroundDrag = 1;
  GetWindowRect(hwnd, &before);
  Mouse(hwnd, QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton);
  Mouse(hwnd, QEvent::MouseMove, QPoint(230, 170), Qt::LeftButton);
  Mouse(hwnd, QEvent::MouseButtonRelease, QPoint(230, 170), Qt::NoButton);
  GetWindowRect(hwnd, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
}

TEST_F(InputRoutingTest, LosingTheSystemFocusWhileActiveDropsTheKitFocus) {
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  WidgetFromWindow(hwnd)->activateWindow();
  Pump(20);
  FocusByPress(*b);
  log.clear();
  // The kit drops its focus only if the window is the active one, so the test makes no sense
  // without this.
  ASSERT_EQ(GetActiveWindow(), hwnd);
  Send(*window, WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(window->FocusIndex, 0);
  // There is a repaint but no lost callback, unlike with a deactivation, which reports the loss
  // and later restores the focus.
  EXPECT_EQ(Events(), (EventLog{"B:paint(2)"}));
}

TEST_F(InputRoutingTest, RightPressOrLeftClickOnTheCaptionIconOpensTheSystemMenu) {
  for (const bool leftClick : {false, true}) {
    SCOPED_TRACE(leftClick ? "left click" : "right press");
    DuiWindow& captioned = AttachedWindow(400, 300);
    const HWND h = captioned.Record()->Hwnd;
    ShowWindow(h, SW_SHOW);
    if (leftClick) {
      Send(captioned, WM_LBUTTONDOWN, MK_LBUTTON, Point(15, 15));
      // The left button needs the release to open the menu; the right one opens it on the press.
      Send(captioned, WM_LBUTTONUP, 0, Point(15, 15));
    } else {
      Send(captioned, WM_RBUTTONDOWN, MK_RBUTTON, Point(15, 15));
    }
    Pump(20);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // The menu is still open here although Send has returned, so opening it must not block the
    // caller.
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    QStringList enabled;
    for (QAction* action : actions)
      if (!action->isSeparator() && action->isEnabled()) enabled << action->text();
    // The texts mean move, size, minimise, maximise and close. Entries that are disabled are left
    // out of the comparison, as are separators.
    EXPECT_EQ(enabled, (QStringList{"移动(&M)", "大小(&S)", "最小化(&N)", "最大化(&X)", "关闭(&C)"}));
    for (QAction* action : actions)
      if (action->text() == "最大化(&X)") action->trigger();
    // Triggering an action from code does not close its menu. Left open, it would still be the
    // active popup in the next round.
    menu->close();
    Pump(30);
    // The chosen entry must take effect on the window, not just appear in the menu.
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(captioned.FocusIndex, 0) << "the icon takes no focus";
  }
}
