// Procedures, subclassing, send/post order, timers, destruction, styles and
// widgets adopted as windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolTip>
#include <QWidget>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "recorder.h"
#include "support/event_waits.h"

using namespace wintest;

namespace {

void PumpFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class WindowProcedures : public ::testing::Test {
 protected:
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    QCoreApplication::processEvents();
  }
  HWND hwnd = nullptr;
};

// ---- subclassing -------------------------------------------------------------------

WNDPROC g_previous = nullptr;
std::vector<std::string> g_trace;

LRESULT Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == 0x2800) {
    g_trace.push_back("subclass");
    return CallWindowProc(g_previous, h, m, w, l) + 1;
  }
  if (m == 0x2801) return 77;  // answered here, never passed on
  return CallWindowProc(g_previous, h, m, w, l);
}

TEST_F(WindowProcedures, SubclassRunsFirstAndChainsToThePreviousProcedure) {
  hwnd = MakeWindow();
  g_trace.clear();
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
  EXPECT_EQ(g_previous, &RecordingProc);
  EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Subclass));
  EXPECT_EQ(SendMessage(hwnd, 0x2800, 5, 6), 1);  // DefWindowProc answers 0, the subclass adds 1
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0], (Message{0x2800, 5, 6})) << "private messages pass through untouched";
  EXPECT_EQ(SendMessage(hwnd, 0x2801, 0, 0), 77);
  EXPECT_EQ(Log().size(), 1u);
  // Restoring the old procedure ends the subclass.
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
  SendMessage(hwnd, 0x2800, 0, 0);
  EXPECT_EQ(g_trace.size(), 1u);
}

// ---- send and post ---------------------------------------------------------------------

std::vector<UINT> g_order;
LRESULT Poster(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= 0x2800 && m <= 0x2805) g_order.push_back(m);
  if (m == 0x2800) {
    PostMessage(h, 0x2802, 0, 0);
    PostMessage(h, 0x2803, 0, 0);
    SendMessage(h, 0x2801, 0, 0);
    g_order.push_back(0);  // the sender returns here
  }
  return DefWindowProc(h, m, w, l);
}

TEST_F(WindowProcedures, PostedMessagesRunLaterInOrderAfterTheSenderReturns) {
  hwnd = MakeWindow();
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Poster));
  g_order.clear();
  SendMessage(hwnd, 0x2800, 0, 0);
  EXPECT_EQ(g_order, (std::vector<UINT>{0x2800, 0x2801, 0}));
  QCoreApplication::processEvents();
  EXPECT_EQ(g_order, (std::vector<UINT>{0x2800, 0x2801, 0, 0x2802, 0x2803}));
}

TEST_F(WindowProcedures, MessagesPostedByAWorkerThreadRunInTheGuiThread) {
  hwnd = MakeWindow();
  static std::thread::id ranOn;
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                     if (m == 0x2805) ranOn = std::this_thread::get_id();
                     return DefWindowProc(h, m, w, l);
                   }));
  std::thread worker([h = hwnd] { PostMessage(h, 0x2805, 1, 2); });
  worker.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(WindowProcedures, PostToADestroyedWindowIsDropped) {
  hwnd = MakeWindow();
  EXPECT_TRUE(PostMessage(hwnd, 0x2805, 0, 0));
  DestroyWindow(hwnd);
  Log().clear();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(PostMessage(hwnd, 0x2805, 0, 0));
  EXPECT_EQ(SendMessage(hwnd, 0x2805, 0, 0), 0);
}

TEST_F(WindowProcedures, GetMessageLoopEndsOnQuit) {
  hwnd = MakeWindow();
  PostQuitMessage(9);  // no loop waits: dropped, not kept for the next loop
  QCoreApplication::processEvents();
  PostMessage(hwnd, 0x2804, 0, 0);
  PostQuitMessage(3);
  MSG msg;
  int rounds = 0;
  while (GetMessage(&msg, nullptr, 0, 0) && rounds < 100) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++rounds;
  }
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(Only({0x2804}).size(), 1u);
}

// ---- timers --------------------------------------------------------------------------

TEST_F(WindowProcedures, TimersFireWithTheirIdAndTheSameIdReplaces) {
  hwnd = MakeWindow();
  EXPECT_EQ(SetTimer(hwnd, 7, 0, nullptr), 7u);  // 0 ms still fires (clamped)
  testsupport::PumpUntil([] { return !Only({WM_TIMER}).empty(); });
  std::vector<Message> ticks = Only({WM_TIMER});
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks[0].wParam, 7u);
  SetTimer(hwnd, 7, 60000, nullptr);  // same id: the fast timer is gone
  Log().clear();
  PumpFor(60);
  EXPECT_TRUE(Only({WM_TIMER}).empty());
  SetTimer(hwnd, 8, 10, nullptr);
  EXPECT_TRUE(KillTimer(hwnd, 8));
  EXPECT_FALSE(KillTimer(hwnd, 8));
  PumpFor(40);
  EXPECT_TRUE(Only({WM_TIMER}).empty());
}

// ---- destruction and close ------------------------------------------------------------

std::vector<std::pair<HWND, UINT>> g_destroyed;
LRESULT DestroyTracer(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_DESTROY || m == WM_NCDESTROY) g_destroyed.emplace_back(h, m);
  return DefWindowProc(h, m, w, l);
}

TEST_F(WindowProcedures, DestroyWindowNotifiesParentThenChildrenAndOwnedWindows) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = &DestroyTracer;
  wc.lpszClassName = "DestroyTracer";
  RegisterClassEx(&wc);
  EXPECT_EQ(RegisterClassEx(&wc), 0) << "a class name registers once";
  HWND parent = CreateWindowEx(0, "DestroyTracer", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowEx(0, "DestroyTracer", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  HWND owned = CreateWindowEx(0, "DestroyTracer", "", WS_POPUP, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_EQ(GetParent(owned), parent);
  g_destroyed.clear();
  EXPECT_TRUE(DestroyWindow(parent));
  ASSERT_GE(g_destroyed.size(), 3u);
  EXPECT_EQ(g_destroyed.front(), std::make_pair(parent, WM_DESTROY));
  EXPECT_EQ(g_destroyed.back(), std::make_pair(parent, WM_NCDESTROY));
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(owned));
  EXPECT_FALSE(DestroyWindow(parent));
}

// Destroyed windows' objects are freed when the event loop next runs, so later
// windows reuse their memory: the old handle must still name nothing.
TEST_F(WindowProcedures, ADestroyedWindowsHandleNamesNoLaterWindow) {
  HWND gone = MakeWindow();
  ASSERT_TRUE(DestroyWindow(gone));
  QCoreApplication::processEvents();
  std::set<HWND> given{gone};
  for (int i = 0; i < 300; ++i) {
    HWND later = MakeWindow();
    ASSERT_TRUE(given.insert(later).second) << "window " << i << " got a handle given before";
    SetWindowLongPtr(later, GWLP_USERDATA, 7);
    DestroyWindow(later);
    QCoreApplication::processEvents();
  }
  hwnd = MakeWindow();
  SetWindowLongPtr(hwnd, GWLP_USERDATA, 7);
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_EQ(WidgetFromWindow(gone), nullptr);
  EXPECT_EQ(GetWindowLongPtr(gone, GWLP_USERDATA), 0);
  EXPECT_FALSE(SetProp(gone, "k", reinterpret_cast<HANDLE>(1)));
  EXPECT_EQ(SendMessage(gone, 0x2800, 1, 2), 0);
  EXPECT_FALSE(PostMessage(gone, 0x2800, 1, 2));
  EXPECT_FALSE(DestroyWindow(gone));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Log().empty()) << "a message for the old handle reached a live window";
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(WindowProcedures, CloseGoesThroughWmCloseAndTheDefaultDestroys) {
  hwnd = MakeWindow();
  WidgetFromWindow(hwnd)->close();  // e.g. the window manager's close
  EXPECT_EQ(Only({WM_CLOSE, WM_DESTROY}), (std::vector<Message>{{WM_CLOSE, 0, 0}, {WM_DESTROY, 0, 0}}));
  EXPECT_FALSE(IsWindow(hwnd));
}

LRESULT RefuseClose(HWND h, UINT m, WPARAM w, LPARAM l) { return m == WM_CLOSE ? 0 : DefWindowProc(h, m, w, l); }

TEST_F(WindowProcedures, AdoptedWidgetGetsQtHandlingUnlessTheProcedureAnswers) {
  auto* form = new QWidget;
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  form->resize(80, 60);
  form->show();
  HWND h = WindowFromWidget(form);
  EXPECT_EQ(WindowFromWidget(form), h);
  EXPECT_EQ(WidgetFromWindow(h), form);
  // A procedure that keeps WM_CLOSE for itself keeps the form open.
  WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RefuseClose)));
  form->close();
  EXPECT_TRUE(form->isVisible());
  // The default procedure lets the form close as Qt does.
  SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  form->close();
  EXPECT_FALSE(form->isVisible());
  // So does a WM_CLOSE sent to it.
  form->show();
  SendMessage(h, WM_CLOSE, 0, 0);
  EXPECT_FALSE(form->isVisible());
  delete form;
  EXPECT_FALSE(IsWindow(h)) << "deleting the widget ends the handle";
}

// ---- words, properties, styles -------------------------------------------------------

TEST_F(WindowProcedures, PropertiesAndUserData) {
  hwnd = MakeWindow();
  int value = 5;
  EXPECT_TRUE(SetProp(hwnd, "addr_wnd", &value));
  EXPECT_EQ(GetProp(hwnd, "addr_wnd"), &value);
  EXPECT_EQ(GetProp(hwnd, "msg_wnd"), nullptr);
  EXPECT_EQ(RemoveProp(hwnd, "addr_wnd"), &value);
  EXPECT_EQ(GetProp(hwnd, "addr_wnd"), nullptr);
  SetWindowLongPtr(hwnd, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_USERDATA), 1234);
}

TEST_F(WindowProcedures, CaptionAndLayeredBitsSwitchTheFrameAfterCreation) {
  hwnd = MakeWindow(WS_POPUP | WS_VISIBLE);
  QWidget* w = WidgetFromWindow(hwnd);
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE);
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(GetWindowLong(hwnd, GWL_STYLE) | WS_CAPTION));
  EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w->isVisible()) << "switching the frame keeps the window shown";
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(GetWindowLong(hwnd, GWL_STYLE) & ~WS_CAPTION));
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  SetWindowLong(hwnd, GWL_EXSTYLE, static_cast<LONG>(WS_EX_LAYERED | WS_EX_TOPMOST));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)), WS_EX_LAYERED | WS_EX_TOPMOST);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
}

LRESULT WholeWindowIsClient(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCCALCSIZE && w) return 0;  // rgrc[0] left whole
  return DefWindowProc(h, m, w, l);
}

TEST_F(WindowProcedures, AProcedureThatKeepsTheWholeWindowAsClientDrawsItsOwnFrame) {
  QWidget form;  // a form window with a caption
  form.resize(120, 80);
  HWND h = WindowFromWidget(&form);
  EXPECT_FALSE(form.windowFlags() & Qt::FramelessWindowHint);
  WNDPROC old =
      reinterpret_cast<WNDPROC>(SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WholeWindowIsClient)));
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_CAPTION) << "the style keeps its caption bit";
  SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  EXPECT_FALSE(form.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(WindowProcedures, DisablingTheOwnerLeavesOwnedWindowsEnabled) {
  hwnd = MakeWindow();
  HWND box = CreateWindowEx(WS_EX_TOPMOST, "Recorder", "", WS_POPUP | WS_BORDER | WS_SYSMENU | WS_VISIBLE, 0, 0, 320,
                            150, hwnd, nullptr, nullptr, nullptr);
  EXPECT_FALSE(EnableWindow(hwnd, FALSE));
  EXPECT_FALSE(IsWindowEnabled(hwnd));
  EXPECT_TRUE(IsWindowEnabled(box));
  EXPECT_TRUE(EnableWindow(hwnd, TRUE));
  DestroyWindow(box);
}

TEST_F(WindowProcedures, CreateFailsWhenTheProcedureRefusesWmCreate) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    return m == WM_CREATE ? -1 : DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "Refuser";
  RegisterClassEx(&wc);
  EXPECT_EQ(CreateWindowEx(0, "Refuser", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateWindowEx(0, "Recorder", "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr)
      << "a child needs a parent";
}

// Where no window manager runs (the offscreen platform) the layer itself fits a maximised
// window to the work area and puts it back where it stood, however the command came: the
// procedure hears each new size (to lay the window out again).
TEST_F(WindowProcedures, MaximisedFillsTheWorkAreaAndRestoredGoesBack) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect place(120, 90, 300, 200);
  struct Way {
    const char* name;
    std::function<void(HWND)> maximise, restore;
  } ways[] = {
      {"system commands", [](HWND h) { SendMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0); },
       [](HWND h) { SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0); }},
      {"ShowWindow", [](HWND h) { ShowWindow(h, SW_SHOWMAXIMIZED); }, [](HWND h) { ShowWindow(h, SW_SHOWNORMAL); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    hwnd = MakeWindow(WS_POPUP | WS_VISIBLE);
    QWidget* w = WidgetFromWindow(hwnd);
    w->setGeometry(place);
    PumpFor(20);
    Log().clear();
    way.maximise(hwnd);
    testsupport::PumpUntil([&] { return w->frameGeometry() == area && !Only({WM_SIZE}).empty(); });
    EXPECT_TRUE(IsZoomed(hwnd));
    EXPECT_EQ(w->frameGeometry(), area);
    ASSERT_FALSE(Only({WM_SIZE}).empty()) << "the procedure hears of the new size";
    EXPECT_EQ(Only({WM_SIZE}).back().lParam, MAKELPARAM(area.width(), area.height()));
    way.maximise(hwnd);  // again: the place to go back to stays the one before the first
    PumpFor(20);
    Log().clear();
    way.restore(hwnd);
    testsupport::PumpUntil([&] { return w->geometry() == place && !Only({WM_SIZE}).empty(); });
    EXPECT_FALSE(IsZoomed(hwnd));
    EXPECT_EQ(w->geometry(), place);
    ASSERT_FALSE(Only({WM_SIZE}).empty());
    EXPECT_EQ(Only({WM_SIZE}).back(), (Message{WM_SIZE, SIZE_RESTORED, MAKELPARAM(place.width(), place.height())}));
    way.restore(hwnd);  // a normal window restored stays where it is
    PumpFor(20);
    EXPECT_EQ(w->geometry(), place);
    DestroyWindow(hwnd);
    Log().clear();
  }
}

TEST_F(WindowProcedures, SystemCommandsMaximiseRestoreAndMinimise) {
  hwnd = MakeWindow(WS_POPUP | WS_VISIBLE);
  SendMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(hwnd));
  SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(hwnd));
  SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(hwnd));
}

// The offscreen platform has no window manager: the layer keeps a minimised
// window off the screen itself, and only a restore brings it back, laid out.
TEST_F(WindowProcedures, MinimisedStaysMinimisedUntilRestored) {
  hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, true, 120, 90);
  QWidget* w = WidgetFromWindow(hwnd);
  SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  PumpFor(30);
  EXPECT_TRUE(IsIconic(hwnd)) << "minimising does not bring the window straight back";
  EXPECT_FALSE(w->isVisible()) << "nothing is left on the screen";
  EXPECT_TRUE(IsWindowVisible(hwnd)) << "a minimised window still counts as shown";
  EXPECT_EQ(Only({WM_SIZE}), (std::vector<Message>{{WM_SIZE, SIZE_MINIMIZED, 0}}));

  // Hidden and shown again (as when the operator is switched) it stays minimised.
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  ShowWindow(hwnd, SW_SHOW);
  PumpFor(30);
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_FALSE(w->isVisible());

  Log().clear();
  SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  PumpFor(30);
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Only({WM_SIZE}), (std::vector<Message>{{WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 90)}}))
      << "restoring sizes the window again so that its procedure lays it out";
}

TEST_F(WindowProcedures, CaptionDragMovesTheWindowWhereTheSystemCannot) {
  // The offscreen platform has no window manager move: the layer drags itself.
  hwnd = MakeWindow(WS_POPUP | WS_VISIBLE);
  QWidget* w = WidgetFromWindow(hwnd);
  w->move(100, 100);
  RECT before;
  GetWindowRect(hwnd, &before);
  Press(w, Qt::LeftButton, QPoint(10, 10));
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, before.left + 10) << "the cursor as of the last mouse message";
  SendMessage(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  Move(w, QPoint(40, 30), Qt::LeftButton);
  Release(w, Qt::LeftButton, QPoint(10, 10));
  RECT after;
  GetWindowRect(hwnd, &after);
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);
  EXPECT_EQ(Only({WM_EXITSIZEMOVE}).size(), 1u);
}

// A press on the caption asks for a move; it starts only at a motion past the drag distance
// with the button still down, never at the press: a quick click (press and release together)
// and a tremor under the drag distance move nothing, nor does a motion after the release.
TEST_F(WindowProcedures, ACaptionPressMovesOnlyOnceTheHeldButtonMoves) {
  struct Step {
    enum { Motion, HeldMotion, Up } kind;
    QPoint at;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    QPoint moved;
  } cases[] = {
      {"a quick click", {{Step::Up, {10, 10}}, {Step::Motion, {60, 50}}}, {0, 0}},
      {"a tremor", {{Step::HeldMotion, {11, 11}}, {Step::Up, {11, 11}}, {Step::Motion, {60, 50}}}, {0, 0}},
      {"a drag", {{Step::HeldMotion, {12, 11}}, {Step::HeldMotion, {40, 30}}, {Step::Up, {40, 30}}}, {30, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hwnd = MakeWindow(WS_POPUP | WS_VISIBLE);
    QWidget* w = WidgetFromWindow(hwnd);
    w->move(100, 100);
    Press(w, Qt::LeftButton, QPoint(10, 10));
    SendMessage(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    for (const Step& step : c.steps) {
      if (step.kind == Step::Up)
        Release(w, Qt::LeftButton, step.at);
      else
        Move(w, step.at, step.kind == Step::HeldMotion ? Qt::LeftButton : Qt::NoButton);
    }
    EXPECT_EQ(w->pos() - QPoint(100, 100), c.moved);
    DestroyWindow(hwnd);
    Log().clear();
  }
}

// A drag belongs to its own button, however it started: a caption press (armed until the
// held button moves) or a press on a sizing border (which sizes at once). A press or release
// elsewhere, or the window losing activation to another one (a window the press opened),
// ends it or leaves nothing that a later held motion over the window (a press on a control
// dragged along) would take as a move or size; the window hears one WM_EXITSIZEMOVE for a
// drag that ran. A move or size started by a held press ends with that button, wherever its
// release lands.
TEST_F(WindowProcedures, ADragEndsWithItsOwnButtonWhereverItWent) {
  enum class Then { ReleaseElsewhere, PressElsewhere, Deactivated, DragThenReleaseElsewhere, DragThenDeactivated };
  struct Start {
    const char* name;
    bool border;      // a press on the left sizing border, else on the caption
    QRect afterDrag;  // the geometry from (100, 100, 200, 150) after the held motion by (20, 15)
  } starts[] = {
      {"caption", false, {120, 115, 200, 150}},
      {"left border", true, {120, 100, 180, 150}},
  };
  struct Case {
    const char* name;
    Then then;
    bool dragged;  // the held motion ran before the button went elsewhere
  } cases[] = {
      {"its release reaches another window", Then::ReleaseElsewhere, false},
      {"another window takes a press", Then::PressElsewhere, false},
      {"another window takes the activation", Then::Deactivated, false},
      {"a drag's release reaches another window", Then::DragThenReleaseElsewhere, true},
      {"another window takes the activation during a drag", Then::DragThenDeactivated, true},
  };
  const QRect before(100, 100, 200, 150);
  for (const Start& start : starts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(start.name) + ": " + c.name);
      hwnd = MakeWindow(WS_POPUP | WS_VISIBLE);
      QWidget* w = WidgetFromWindow(hwnd);
      w->setMinimumSize(50, 60);
      w->setGeometry(before);
      QWidget other;
      other.setGeometry(400, 100, 50, 50);
      other.show();
      Press(w, Qt::LeftButton, QPoint(10, 10));
      if (start.border)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | WMSZ_LEFT, 0);
      else
        SendMessage(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      if (c.dragged) Move(w, QPoint(30, 25), Qt::LeftButton);
      switch (c.then) {
        case Then::ReleaseElsewhere:
        case Then::DragThenReleaseElsewhere: Release(&other, Qt::LeftButton, QPoint(5, 5)); break;
        case Then::PressElsewhere:
          Press(&other, Qt::LeftButton, QPoint(5, 5));
          Release(&other, Qt::LeftButton, QPoint(5, 5));
          break;
        case Then::Deactivated:
        case Then::DragThenDeactivated: {
          QEvent deactivated(QEvent::WindowDeactivate);
          QCoreApplication::sendEvent(w, &deactivated);
          break;
        }
      }
      const QRect expected = c.dragged ? start.afterDrag : before;
      EXPECT_EQ(w->geometry(), expected);
      EXPECT_EQ(Only({WM_EXITSIZEMOVE}).size(), c.dragged || start.border ? 1u : 0u)
          << "a drag that ran ends once, when its button went elsewhere";
      Log().clear();
      // A later press on a control of the window, dragged along, and a motion without a button.
      Move(w, QPoint(70, 60), Qt::LeftButton);
      Move(w, QPoint(80, 70), Qt::NoButton);
      EXPECT_EQ(w->geometry(), expected) << "the window moved by a press that was over";
      EXPECT_EQ(Only({WM_MOUSEMOVE}).size(), 2u) << "the motions reach the window as motions";
      EXPECT_TRUE(Only({WM_EXITSIZEMOVE}).empty());
      DestroyWindow(hwnd);
      Log().clear();
    }
  }
}

// A sizing border's press sizes the window from that press, whatever the mouse did before
// elsewhere: a window opened and closed in between (a press, a drag and a release on
// another window) leaves no older pointer place for the next size to start from.
TEST_F(WindowProcedures, ASizingBorderPressSizesFromItself) {
  hwnd = MakeWindow(WS_POPUP | WS_VISIBLE);
  QWidget* w = WidgetFromWindow(hwnd);
  w->setMinimumSize(50, 60);
  w->setGeometry(300, 100, 200, 150);
  {
    QWidget other;
    other.setGeometry(20, 20, 100, 100);
    other.show();
    Press(&other, Qt::LeftButton, QPoint(5, 5));
    Move(&other, QPoint(60, 50), Qt::LeftButton);
    Release(&other, Qt::LeftButton, QPoint(60, 50));
  }
  Press(w, Qt::LeftButton, QPoint(2, 40));
  SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | WMSZ_LEFT, 0);
  Move(w, QPoint(-8, 40), Qt::LeftButton);
  EXPECT_EQ(w->geometry(), QRect(290, 100, 210, 150)) << "a 10 pixel pull, the right edge staying";
  Release(w, Qt::LeftButton, QPoint(-8, 40));
  EXPECT_EQ(Only({WM_EXITSIZEMOVE}).size(), 1u);
}

TEST_F(WindowProcedures, SizingBorderDragResizesWhereTheSystemCannot) {
  struct Case {
    WPARAM command;
    QPoint drag;
    QRect expected;  // from (100, 100, 200, 150)
  } cases[] = {
      {SC_SIZE | WMSZ_BOTTOMRIGHT, QPoint(30, 20), QRect(100, 100, 230, 170)},
      {SC_SIZE | WMSZ_LEFT, QPoint(-10, 50), QRect(90, 100, 210, 150)},
      {SC_SIZE | WMSZ_TOP, QPoint(0, 140), QRect(100, 190, 200, 60)},  // stops at the minimum height
  };
  for (const Case& c : cases) {
    hwnd = MakeWindow(WS_POPUP | WS_VISIBLE);
    QWidget* w = WidgetFromWindow(hwnd);
    w->setMinimumSize(50, 60);
    w->setGeometry(100, 100, 200, 150);
    Press(w, Qt::LeftButton, QPoint(5, 5));
    SendMessage(hwnd, WM_SYSCOMMAND, c.command, 0);
    Move(w, QPoint(5, 5) + c.drag, Qt::LeftButton);
    Release(w, Qt::LeftButton, QPoint(5, 5) + c.drag);
    EXPECT_EQ(w->geometry(), c.expected) << c.command;
    EXPECT_EQ(Only({WM_SIZE}).back().lParam, MAKELPARAM(c.expected.width(), c.expected.height()));
    DestroyWindow(hwnd);
    Log().clear();
  }
}

TEST_F(WindowProcedures, TooltipShowsTheToolUnderTheMouseAfterTheDelay) {
  hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, true, 200, 100);
  HWND tip = CreateToolTip(hwnd);
  ASSERT_TRUE(IsWindow(tip));
  ToolTipSetDelayTime(tip, 10);
  ASSERT_TRUE(ToolTipAddTool(tip, hwnd, 1, RECT{0, 0, 50, 50}, "保存"));
  EXPECT_TRUE(ToolTipUpdateTipText(tip, hwnd, 1, "保存凭证"));
  EXPECT_FALSE(ToolTipUpdateTipText(tip, hwnd, 2, "x"));
  Move(WidgetFromWindow(hwnd), QPoint(20, 20), Qt::NoButton);
  PumpFor(80);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8("保存凭证"));
  ToolTipPop(tip);
  EXPECT_TRUE(ToolTipDelTool(tip, hwnd, 1));
  EXPECT_FALSE(ToolTipDelTool(tip, hwnd, 1));
  DestroyWindow(tip);
}

TEST_F(WindowProcedures, SystemMenuOffersTheCommandsTheWindowAllowsAndPostsTheChoice) {
  hwnd = MakeWindow(WS_POPUP | WS_VISIBLE | WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
  std::vector<UINT_PTR> offered;
  UINT_PTR answer = SC_MAXIMIZE;
  PopupMenuHook previous = SetPopupMenuHook([&](HWND owner, const std::vector<MenuChoice>& items) -> UINT_PTR {
    EXPECT_EQ(owner, hwnd);
    offered.clear();
    for (const MenuChoice& c : items) offered.push_back(c.id);
    return answer;
  });
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  EXPECT_EQ(GetSystemMenu(hwnd, FALSE), menu);
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, hwnd, nullptr));
  // No sizing frame, not maximised: no 还原 and no 大小.
  EXPECT_EQ(offered, (std::vector<UINT_PTR>{SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}));
  EXPECT_TRUE(Only({WM_COMMAND}).empty()) << "the choice is posted, not sent";
  QCoreApplication::processEvents();
  EXPECT_EQ(Only({WM_COMMAND}), (std::vector<Message>{{WM_COMMAND, SC_MAXIMIZE, 0}}));

  ShowWindow(hwnd, SW_MAXIMIZE);
  answer = SC_MAXIMIZE;  // no longer offered: counts as no choice
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, hwnd, nullptr), 0);
  EXPECT_EQ(offered, (std::vector<UINT_PTR>{SC_RESTORE, SC_MINIMIZE, SC_CLOSE}));

  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 101, "复制");
  AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenu(popup, MF_GRAYED, 102, "粘贴");
  answer = 101;
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, hwnd, nullptr), 101);
  EXPECT_EQ(offered, (std::vector<UINT_PTR>{101}));
  EXPECT_TRUE(DestroyMenu(popup));
  EXPECT_FALSE(DestroyMenu(menu)) << "the system menu belongs to the window";
  SetPopupMenuHook(previous);
}

TEST_F(WindowProcedures, WorkAreaAndScreenSizeComeFromTheScreen) {
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_GT(work.right - work.left, 0);
  EXPECT_GE(GetSystemMetrics(SM_CXSCREEN), work.right - work.left);
  EXPECT_GT(GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CXSCREEN) - 1);
}

}  // namespace
