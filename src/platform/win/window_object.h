#pragma once
// What stands behind a window handle, a DC and a GDI object. Internal to
// platform_win.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace platform::win {

class WindowBridge;

struct Bitmap final : BitmapObject {
  QImage image;  // always Format_ARGB32_Premultiplied, top-down
};
inline Bitmap* AsBitmap(HBITMAP b) { return static_cast<Bitmap*>(b); }

struct Region final : RegionObject {
  QRegion region;
};
inline Region* AsRegion(HRGN r) { return static_cast<Region*>(r); }

struct CursorObject {
  int shape = 0;  // Qt::CursorShape
};

struct IconObject {
  QImage image;
};

struct DCObject {
  HWND window = nullptr;          // set for window DCs
  Bitmap* selected = nullptr;     // memory DCs
  std::unique_ptr<Bitmap> stock;  // the 1x1 bitmap a new memory DC holds
};

// One frame per Qt event being turned into a message: DefWindowProc marks it
// when the message reaches it, so the event gets Qt's own handling too.
struct PassOnFrame {
  UINT message = 0;
  bool passedOn = false;
};

struct WindowObject {
  HWND handle = nullptr;  // this window's handle, drawn once when it was made
  QPointer<QWidget> widget;
  bool adopted = false;  // an existing widget (WindowFromWidget), not made by CreateWindowEx
  bool alive = true;
  bool destroying = false;
  std::string className;
  UINT classStyle = 0;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR userData = 0;
  LONG_PTR id = 0;
  HWND owner = nullptr;
  std::map<std::string, HANDLE> props;
  std::map<UINT_PTR, QPointer<QTimer>> timers;
  QImage backBuffer;  // window DC target
  QImage layerImage;  // last UpdateLayeredWindow content
  std::unique_ptr<DCObject> windowDC;
  int windowDCTaken = 0;  // GetDC calls not yet matched by ReleaseDC
  std::unique_ptr<Region> region;
  std::unique_ptr<IconObject> icon;
  WindowBridge* bridge = nullptr;
  std::vector<PassOnFrame*> passOn;
  bool trackLeave = false;
  bool cursorSet = false;     // SetCursor changed the widget's cursor
  bool iconicHidden = false;  // minimised without a window manager: hidden, still "visible"
  int wheelRemainder = 0;
  bool closingByDefault = false;  // a Qt close started by DefWindowProc(WM_CLOSE)
  bool settingTitle = false;      // DefWindowProc(WM_SETTEXT) is changing the title
  bool backBufferUsed = false;    // a DC was handed out over the back buffer
  int offeredSysKey = 0;          // Alt+key already sent as WM_SYSKEYDOWN before Qt's shortcuts
  bool sysKeyTaken = false;       // ...and the procedure kept it
  QSize lastSize{-1, -1};
  bool toldMaximised = false;  // the last WM_SIZE said SIZE_MAXIMIZED
  QPoint lastPos{INT32_MIN, INT32_MIN};
  QRect paintRect;  // rectangle of the WM_PAINT being handled
  QRegion invalid;  // InvalidateRect not yet painted
  // Moving or sizing with the mouse by the program itself (no edges: a move);
  // the cursor, the top-level geometry and its frame's corner where it started.
  struct ManualDrag {
    bool active = false;
    Qt::Edges edges;
    QPoint cursor;
    QRect geometry;
    QPoint corner;
  } drag;
  // Where a top-level window stood before it was maximised (maximised_place.cpp); invalid when
  // it is not maximised or was never seen otherwise.
  QRect placeBeforeMaximised;
  // Sizing with the keyboard; the geometry to go back to on Esc.
  struct KeyboardSizing {
    bool active = false;
    QRect geometry;
  } keySizing;
};

// Live handle check and lookup helpers. The object of a destroyed window is
// freed only once no procedure runs and no Qt event is on its way to a window
// (WindowCallScope), so a frame that held it may still ask Live(window).
WindowObject* Live(HWND hwnd);
WindowObject* Live(WindowObject* window);
QWidget* LiveWidget(HWND hwnd);
HWND FindWindowOf(const QWidget* widget);  // existing handle or nullptr
void ForgetWindow(WindowObject* window);
// Held while a procedure runs or a Qt event reaches a window: frames further up
// may hold the object of a window destroyed meanwhile.
class WindowCallScope {
 public:
  WindowCallScope();
  ~WindowCallScope();
  WindowCallScope(const WindowCallScope&) = delete;
  WindowCallScope& operator=(const WindowCallScope&) = delete;
};
// The window DC of a destroyed window that GetDC handed out and ReleaseDC has
// not taken back stays until it does; true when hdc was one (now freed).
bool ReleaseDepartedWindowDC(HDC hdc);
void EnsureBackBuffer(WindowObject* window);
// Re-applies the frame, stacking and translucency that the style bits ask for.
void ApplyStyles(WindowObject* window);
// Keeps an owned top-level window above its owner (without Qt parenthood,
// so disabling the owner leaves it enabled).
void SetOwnerTransient(WindowObject* window);
// Sends a message that was produced from a Qt event; true when the procedure
// passed it on to DefWindowProc.
bool DispatchFromEvent(WindowObject* window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);
void SendMinMaxInfo(WindowObject* window);
// Sends WM_SIZE / WM_MOVE for a geometry the procedure has not heard of yet.
void ReportGeometry(WindowObject* window);
void StopTimers(WindowObject* window);
// The window the mouse was last over (SetCursor applies to it) and where the
// mouse was, in screen coordinates, at the last mouse event.
void NoteMouseWindow(WindowObject* window);
// Win32 sets a window's class cursor at every mouse move and the procedure
// may change it for that move only; a Qt cursor stays until changed. A move
// the procedure answered without SetCursor gets the class cursor back
// (CursorSerial counts the SetCursor calls).
std::uint64_t CursorSerial();
void RestoreClassCursor(WindowObject* window);
HCURSOR ClassCursorOf(const WindowObject* window);
void NoteMousePosition(QPoint global);
QPoint LastMousePosition();

// The caret rectangle of a window (empty when it has none), for input methods.
QRect CaretRectOf(HWND hwnd);

// True unless X11 runs without a compositing manager (composition.cpp).
bool CompositionAvailable();

// A move or size by the mouse (armed_drag.cpp; no edges: a move). ArmDrag keeps
// what a press asked for (WM_NCLBUTTONDOWN) until any other press or release of
// the left button, or the window's deactivation; FollowArmedDrag starts it at a
// motion of the left button past the drag distance while the button is really
// down (true then: the motion is taken). StartDrag is every drag's one start,
// from the press point `from` (the armed press, a sizing border's press): where
// the program places its windows (X11, offscreen) it moves them itself, else the
// window system does. EndDrag is the one end: at the release of the left button
// wherever it lands, at a motion without it, or when the window is deactivated
// or hidden; the window hears WM_EXITSIZEMOVE.
void ArmDrag(WindowObject* window, int hitTest);
bool FollowArmedDrag(WindowObject* window, QPoint cursor, Qt::MouseButtons buttons);
void StartDrag(WindowObject* window, Qt::Edges edges, QPoint from);
void EndDrag();
Qt::Edges EdgesFromHitTest(int hitTest);

// A top-level window maximised to its screen's work area and restored to the
// place it had before (maximised_place.cpp), also where no window manager does it.
void ShowMaximisedInWorkArea(WindowObject* window);
void ShowNormalAtFormerPlace(WindowObject* window);

// Sizing with the arrow keys (keyboard_sizing.cpp): a key handled while
// sizing answers true; a mouse press ends the sizing, keeping the size.
void StartKeyboardSizing(WindowObject* window);
bool KeyboardSizingKey(WindowObject* window, int qtKey);
void EndKeyboardSizing(WindowObject* window);

// Keyboard helpers (keys.cpp).
int VirtualKeyFromQt(int qtKey, const QString& text);
void SetKeyDown(int virtualKey, bool down);
void NoteModifiers(Qt::KeyboardModifiers modifiers);

}  // namespace platform::win
