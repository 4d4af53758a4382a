// Qt input becomes the Win32 message sequence a window procedure expects.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

#include "recorder.h"

using namespace wintest;

namespace {

class WindowMessages : public ::testing::Test {
 protected:
  // A test may have destroyed its window already, or never have made one and left hwnd null, so
  // the handle is checked first. Running the event loop afterwards lets events still queued finish
  // here and not in the next test.
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    QCoreApplication::processEvents();
  }
  // Looked up anew on each call, so it follows hwnd when a test replaces its window within a loop.
  QWidget* widget() const { return WidgetFromWindow(hwnd); }
  HWND hwnd = nullptr;
};

// Win32 sends the double-click message just to classes registered with CS_DBLCLKS. Other classes
// get a second plain button-down, so both kinds of class run through the same input and differ in
// one expected message.
TEST_F(WindowMessages, PressMoveReleaseAndDoubleClickGiveWin32Order) {
  struct Case {
    bool classHasDoubleClicks;
    UINT secondDown;
  } cases[] = {{true, WM_LBUTTONDBLCLK}, {false, WM_LBUTTONDOWN}};
  for (const Case& c : cases) {
    hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, c.classHasDoubleClicks);
    Press(widget(), Qt::LeftButton, QPoint(10, 20));
    Move(widget(), QPoint(15, 25), Qt::LeftButton);
    Release(widget(), Qt::LeftButton, QPoint(15, 25));
    // Qt delivers a double click in place of the second press, so no Press comes before it, and
    // the release that follows still has to give its own WM_LBUTTONUP.
    DoubleClick(widget(), Qt::LeftButton, QPoint(15, 25));
    Release(widget(), Qt::LeftButton, QPoint(15, 25));
    // wParam tells which buttons are down after the event: MK_LBUTTON while moving with the button
    // held, 0 once it is released. The position is packed with x in the low word and y in the high
    // word, so (10, 20) is 0x0014000A.
    std::vector<Message> expected = {{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)},
                                     {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(15, 25)},
                                     {WM_LBUTTONUP, 0, MAKELPARAM(15, 25)},
                                     {c.secondDown, MK_LBUTTON, MAKELPARAM(15, 25)},
                                     {WM_LBUTTONUP, 0, MAKELPARAM(15, 25)}};
    EXPECT_EQ(Only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE}), expected)
        << "class with CS_DBLCLKS: " << c.classHasDoubleClicks;
    DestroyWindow(hwnd);
  }
}

TEST_F(WindowMessages, RightButtonAndModifierFlagsAndNegativeCoordinates) {
  hwnd = MakeWindow();
  Press(widget(), Qt::RightButton, QPoint(3, 4), Qt::ShiftModifier | Qt::ControlModifier);
  // A drag can end left of or above the window, so both coordinates are negative here. In the
  // 16-bit halves of lParam, -2 is 0xFFFE and -7 is 0xFFF9.
  Release(widget(), Qt::RightButton, QPoint(-2, -7));
  std::vector<Message> expected = {{WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT | MK_CONTROL, MAKELPARAM(3, 4)},
                                   {WM_RBUTTONUP, 0, MAKELPARAM(-2, -7)}};
  EXPECT_EQ(Only({WM_RBUTTONDOWN, WM_RBUTTONUP}), expected);
  // The macros must sign-extend each half: reading the low word as unsigned would give 65534
  // instead of -2.
  EXPECT_EQ(GET_X_LPARAM(expected[1].lParam), -2);
  EXPECT_EQ(GET_Y_LPARAM(expected[1].lParam), -7);
}

// A notch is 120 units. 240 splits into two messages, the three 40s give one when their sum
// reaches 120, and -120 gives the fourth. That last one also shows no remainder was kept, since a
// leftover of 40 would have turned it into -80.
TEST_F(WindowMessages, WheelGivesOneMessagePerNotchInScreenCoordinates) {
  hwnd = MakeWindow();
  Wheel(widget(), 240);  // two notches at once
  Wheel(widget(), 40);   // a third of a notch on a fine device...
  Wheel(widget(), 40);
  Wheel(widget(), 40);  // ...adds up to one
  Wheel(widget(), -120);
  std::vector<Message> wheel = Only({WM_MOUSEWHEEL});
  ASSERT_EQ(wheel.size(), 4u);
  std::vector<int> deltas;
  for (const Message& m : wheel) deltas.push_back(GET_WHEEL_DELTA_WPARAM(m.wParam));
  EXPECT_EQ(deltas, (std::vector<int>{120, 120, 120, -120}));
  // Button messages carry client coordinates but WM_MOUSEWHEEL carries screen coordinates, so the
  // point is mapped to the screen before comparing.
  QPoint global = widget()->mapToGlobal(QPoint(5, 5));
  EXPECT_EQ(GET_X_LPARAM(wheel[0].lParam), global.x());
  EXPECT_EQ(GET_Y_LPARAM(wheel[0].lParam), global.y());
}

// Tracking is one-shot, as in Win32: the first leave comes before any request and gives nothing,
// the second uses the request up, and the third is silent again.
TEST_F(WindowMessages, MouseLeaveOnlyAfterTrackMouseEventAndOncePerCall) {
  hwnd = MakeWindow();
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(widget(), &leave);
  EXPECT_TRUE(Only({WM_MOUSELEAVE}).empty());
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = hwnd;
  ASSERT_TRUE(TrackMouseEvent(&tme));
  QCoreApplication::sendEvent(widget(), &leave);
  QCoreApplication::sendEvent(widget(), &leave);
  EXPECT_EQ(Only({WM_MOUSELEAVE}).size(), 1u);
}

// To Win32 a child control is a window of its own, so moving onto it leaves the parent. Qt sends
// the parent no Leave event in that case, so the message has to come from the child's Enter event.
TEST_F(WindowMessages, EnteringAChildWidgetLeavesTheWindow) {
  hwnd = MakeWindow();
  QWidget* control = new QWidget(widget());  // e.g. a form control over a drawn area
  control->setGeometry(10, 10, 20, 20);
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = hwnd;
  TrackMouseEvent(&tme);
  QEnterEvent enter(QPointF(1, 1), QPointF(11, 11), control->mapToGlobal(QPointF(1, 1)));
  QCoreApplication::sendEvent(control, &enter);
  EXPECT_EQ(Only({WM_MOUSELEAVE}).size(), 1u);
  QCoreApplication::sendEvent(control, &enter);  // not tracked any more
  // Still 1 because reading the log does not empty it: this is the message counted before, with
  // none added.
  EXPECT_EQ(Only({WM_MOUSELEAVE}).size(), 1u);
}

TEST_F(WindowMessages, KeysGiveVirtualKeysAndCharacters) {
  struct Case {
    const char* what;
    int qtKey;
    QString text;
    Qt::KeyboardModifiers mods;
    std::vector<Message> expected;
  };
  // The low word is the repeat count, 1, and the high word holds the virtual key in the scan
  // code's place: 0x00410001 for 'A'.
  const LPARAM downA = MAKELPARAM(1, 'A');
  // Ctrl+C comes without text, so its character is worked out from the key: 'C' is 0x43, and its
  // low five bits are 3. Delete does bring text, 0x7F, which must not become a WM_CHAR. For Alt
  // keys, 0x2000 in the high word is bit 29 of lParam, the Alt-down flag.
  std::vector<Case> cases = {
      {"letter", Qt::Key_A, "a", {}, {{WM_KEYDOWN, 'A', downA}, {WM_CHAR, 'a', 1}}},
      {"tab reaches the window", Qt::Key_Tab, "\t", {}, {{WM_KEYDOWN, VK_TAB, MAKELPARAM(1, VK_TAB)}, {WM_CHAR, 9, 1}}},
      {"return", Qt::Key_Return, "\r", {}, {{WM_KEYDOWN, VK_RETURN, MAKELPARAM(1, VK_RETURN)}, {WM_CHAR, 13, 1}}},
      {"ctrl+c without text",
       Qt::Key_C,
       "",
       Qt::ControlModifier,
       {{WM_KEYDOWN, 'C', MAKELPARAM(1, 'C')}, {WM_CHAR, 3, 1}}},
      {"arrow has no character", Qt::Key_Left, "", {}, {{WM_KEYDOWN, VK_LEFT, MAKELPARAM(1, VK_LEFT)}}},
      {"delete has no character", Qt::Key_Delete, "\x7f", {}, {{WM_KEYDOWN, VK_DELETE, MAKELPARAM(1, VK_DELETE)}}},
      {"alt+letter is a system key",
       Qt::Key_F,
       "f",
       Qt::AltModifier,
       {{WM_SYSKEYDOWN, 'F', MAKELPARAM(1, 'F' | 0x2000)}, {WM_SYSCHAR, 'f', 1}}},
  };
  hwnd = MakeWindow();
  for (const Case& c : cases) {
    Log().clear();
    Key(widget(), true, c.qtKey, c.text, c.mods);
    EXPECT_EQ(Only({WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR}), c.expected) << c.what;
  }
}

// It replaces the recording procedure, so it has to write to the log itself. Returning 0 for Alt+S
// keeps the key; what goes on to DefWindowProc is still free for a shortcut.
LRESULT KeepAltS(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log().push_back(Message{m, w, l});
  if (m == WM_SYSKEYDOWN && w == 'S') return 0;  // the window's own access key
  return DefWindowProc(h, m, w, l);
}

TEST_F(WindowMessages, AltKeysGoToTheWindowBeforeMenuShortcuts) {
  QWidget form;
  form.resize(100, 60);
  form.show();
  QApplication::setActiveWindow(&form);  // shortcuts only work in the active window
  ASSERT_TRUE(form.isActiveWindow());
  int altS = 0, altF = 0;
  QShortcut shortcutS(QKeySequence("Alt+S"), &form, [&] { ++altS; });
  QShortcut shortcutF(QKeySequence("Alt+F"), &form, [&] { ++altF; });
  // With application-wide context the shortcuts do not depend on which widget of the form has the
  // focus.
  shortcutS.setContext(Qt::ApplicationShortcut);
  shortcutF.setContext(Qt::ApplicationShortcut);
  HWND h = WindowFromWidget(&form);
  SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepAltS));
  // Showing and activating the form may have logged messages already; just the two keys should be
  // counted.
  Log().clear();
  Key(&form, true, Qt::Key_S, "s", Qt::AltModifier);  // kept by the procedure: the shortcut stays quiet
  Key(&form, true, Qt::Key_F, "f", Qt::AltModifier);  // passed on: the shortcut (a menu's access key) takes it
  EXPECT_EQ(altS, 0);
  EXPECT_EQ(altF, 1);
  std::vector<Message> sys = Only({WM_SYSKEYDOWN});
  // Qt can show a widget the same key twice, as ShortcutOverride and then as KeyPress, and the
  // procedure must hear of it once.
  ASSERT_EQ(sys.size(), 2u) << "each key offered once";
  EXPECT_EQ(sys[0].wParam, static_cast<WPARAM>('S'));
  EXPECT_EQ(sys[1].wParam, static_cast<WPARAM>('F'));
}

// X11 reports a held key as release and press pairs, while Win32 sends repeated WM_KEYDOWN and a
// single WM_KEYUP. Four inputs therefore give three messages.
TEST_F(WindowMessages, KeyUpSetsTransitionBitsAndAutoRepeatReleasesAreDropped) {
  hwnd = MakeWindow();
  Key(widget(), true, Qt::Key_A, "a");
  Key(widget(), false, Qt::Key_A, "a", {}, true);  // X11 auto-repeat pair
  Key(widget(), true, Qt::Key_A, "a", {}, true);
  Key(widget(), false, Qt::Key_A, "a");
  std::vector<Message> keys = Only({WM_KEYDOWN, WM_KEYUP});
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].lParam & (1 << 30), 0);
  EXPECT_NE(keys[1].lParam & (1 << 30), 0) << "a repeat says the key was down";
  EXPECT_EQ(keys[2].msg, WM_KEYUP);
  // Bit 30 says the key was down before and bit 31 that it is being released; a key-up has both,
  // so shifting right by 30 leaves 3. The unsigned cast keeps the sign bit from being spread by
  // the shift.
  EXPECT_EQ(static_cast<std::uint32_t>(keys[2].lParam) >> 30, 3u);
}

TEST_F(WindowMessages, KeyStateFollowsKeysAndTheModifiersOfTheLastInput) {
  hwnd = MakeWindow();
  Key(widget(), true, Qt::Key_Shift, "");
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  Key(widget(), false, Qt::Key_Shift, "");
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  // No Ctrl key event was sent: the state comes from the modifiers of the click. The release below
  // carries none, and that clears it again.
  Press(widget(), Qt::LeftButton, QPoint(1, 1), Qt::ControlModifier);
  EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0) << "ctrl+click";
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  Release(widget(), Qt::LeftButton, QPoint(1, 1));
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
}

TEST_F(WindowMessages, TabDoesNotMoveQtFocus) {
  hwnd = MakeWindow();
  // A child gives Qt somewhere to move the focus to; without one, the focus would stay put
  // whatever the window did with Tab.
  HWND child = CreateWindowEx(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwnd, nullptr, nullptr, nullptr);
  SetFocus(hwnd);
  QWidget* before = QApplication::focusWidget();
  Key(widget(), true, Qt::Key_Tab, "\t");
  EXPECT_EQ(QApplication::focusWidget(), before);
  EXPECT_EQ(Only({WM_KEYDOWN}).size(), 1u);
  DestroyWindow(child);
}

TEST_F(WindowMessages, ChineseTextArrivesAsGbkLeadAndTrailBytes) {
  hwnd = MakeWindow();
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("中a"));
  QCoreApplication::sendEvent(widget(), &commit);
  // In GBK 中 is D6 D0, so it takes two WM_CHAR messages, lead byte first, while an ASCII letter
  // takes one.
  std::vector<Message> expected = {{WM_CHAR, 0xD6, 1}, {WM_CHAR, 0xD0, 1}, {WM_CHAR, 'a', 1}};
  EXPECT_EQ(Only({WM_CHAR}), expected);
  Log().clear();
  Key(widget(), true, 0, QString::fromUtf8("文"));  // a typed character without a key code
  EXPECT_EQ(Only({WM_CHAR}), (std::vector<Message>{{WM_CHAR, 0xCE, 1}, {WM_CHAR, 0xC4, 1}}));
  Log().clear();
  QInputMethodEvent emoji;
  emoji.setCommitString(QString::fromUtf8("😀"));  // nothing in GBK: dropped
  QCoreApplication::sendEvent(widget(), &emoji);
  EXPECT_TRUE(Only({WM_CHAR}).empty());
}

TEST_F(WindowMessages, InputMethodsAreToldWhereTheCaretIs) {
  hwnd = MakeWindow();
  ASSERT_TRUE(CreateCaret(hwnd, nullptr, 1, 14));
  ASSERT_TRUE(SetCaretPos(30, 12));
  POINT at;
  ASSERT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at.x, 30);
  QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImCursorRectangle);
  QCoreApplication::sendEvent(widget(), &query);
  EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
  // The rectangle joins both calls: position (30, 12) from SetCaretPos, width 1 and height 14 from
  // CreateCaret.
  EXPECT_EQ(query.value(Qt::ImCursorRectangle).toRect(), QRect(30, 12, 1, 14));
  EXPECT_TRUE(DestroyCaret());
  EXPECT_FALSE(SetCaretPos(1, 1));
}

TEST_F(WindowMessages, HiddenWindowsHearOfNewGeometryAtOnce) {
  hwnd = MakeWindow(WS_POPUP);  // not shown
  // Qt puts off resize and move events for hidden widgets until they show. The messages are
  // checked without running the event loop, so they must be sent from within the call.
  MoveWindow(hwnd, 30, 40, 556, 150, FALSE);
  EXPECT_EQ(Only({WM_SIZE, WM_MOVE}),
            (std::vector<Message>{{WM_SIZE, SIZE_RESTORED, MAKELPARAM(556, 150)}, {WM_MOVE, 0, MAKELPARAM(30, 40)}}));
  Log().clear();
  ShowWindow(hwnd, SW_SHOW);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Only({WM_SIZE}).empty()) << "nothing new when it shows";
  // SWP_NOMOVE makes the two zeros count for nothing: just the size changes.
  SetWindowPos(hwnd, nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Only({WM_SIZE}), (std::vector<Message>{{WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 100)}}));
}

TEST_F(WindowMessages, SizeMoveAndTitleMessages) {
  hwnd = MakeWindow();
  MoveWindow(hwnd, 30, 40, 120, 90, TRUE);
  QCoreApplication::processEvents();
  std::vector<Message> size = Only({WM_SIZE});
  ASSERT_FALSE(size.empty());
  // The last message is checked because more than one may arrive on the way; it must carry the
  // final size.
  EXPECT_EQ(size.back().lParam, MAKELPARAM(120, 90));
  RECT rc;
  GetClientRect(hwnd, &rc);
  EXPECT_EQ(rc.right, 120);
  EXPECT_EQ(rc.bottom, 90);
  Log().clear();
  ASSERT_TRUE(SetWindowText(hwnd, "凭证"));
  ASSERT_EQ(Only({WM_SETTEXT}).size(), 1u) << "one WM_SETTEXT, not one more from the Qt title change";
  EXPECT_EQ(GetWindowText(hwnd), "凭证");
  char small[4];
  // Four bytes hold three of the text and the terminating zero, and the result does not count the
  // zero.
  EXPECT_EQ(GetWindowText(hwnd, small, 4), 3);
}

TEST_F(WindowMessages, ShowingActivatesAndFocusesAndMaximisingReportsIt) {
  hwnd = MakeWindow(WS_POPUP);
  ShowWindow(hwnd, SW_SHOW);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Only({WM_ACTIVATE}).empty());
  EXPECT_EQ(Only({WM_ACTIVATE}).front().wParam, WA_ACTIVE);
  EXPECT_FALSE(Only({WM_SETFOCUS}).empty());
  EXPECT_EQ(GetActiveWindow(), hwnd);
  EXPECT_EQ(GetFocus(), hwnd);
  // Showing has logged sizes of its own; without this, the checks below could pass on those.
  Log().clear();
  ShowWindow(hwnd, SW_MAXIMIZE);
  QCoreApplication::processEvents();
  std::vector<Message> sizes = Only({WM_SIZE});
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().wParam, SIZE_MAXIMIZED);
  EXPECT_FALSE(Only({WM_GETMINMAXINFO}).empty()) << "asked before maximising";
}

TEST_F(WindowMessages, MinMaxInfoFromTheProcedureLimitsTheWindow) {
  static const WNDPROC limitProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GETMINMAXINFO) {
      auto* info = reinterpret_cast<MINMAXINFO*>(l);
      // Just the minimum is changed; the other limits stay as the caller filled them in.
      info->ptMinTrackSize = POINT{150, 60};
      return 0;
    }
    return DefWindowProc(h, m, w, l);
  };
  hwnd = MakeWindow(WS_POPUP);
  // The procedure must be in place before the window shows, because the limit is checked straight
  // after ShowWindow, without running the event loop.
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(limitProc));
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_EQ(widget()->minimumSize(), QSize(150, 60));
}

}  // namespace
