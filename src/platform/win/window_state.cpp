// Geometry, visibility, focus, capture, cursors, timers, texts and system
// metrics of windows.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/win/keyboard_place.h"
#include "platform/win/window_bridge.h"
#include "platform/win/window_manager.h"
#include "platform/win/window_object.h"
#include "platform/win/window_owners.h"

namespace platform::win {
namespace {

// These are kept as handles rather than object pointers because a window can be destroyed while it
// is named here; readers pass them through Live, so a dead window counts as none.
HWND g_capture = nullptr;
HWND g_mouseWindow = nullptr;
HCURSOR g_cursor = nullptr;

QScreen* ScreenOf(QWidget* widget) {
  if (widget && widget->screen()) return widget->screen();
  return QGuiApplication::primaryScreen();
}

// QRect::right() and bottom() name the last pixel inside, while a RECT's right and bottom lie one
// past it, so they are built from the size: a QRect at 10,20 of 100x50 becomes 10, 20, 110, 70.
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

void NoteMouseWindow(WindowObject* window) { g_mouseWindow = window ? window->handle : nullptr; }

namespace {
// Tells a mouse really seen at 0,0 from one not seen yet.
bool g_haveMousePosition = false;
QPoint g_mousePosition;
}  // namespace

void NoteMousePosition(QPoint global) {
  g_haveMousePosition = true;
  g_mousePosition = global;
}

// The position of the mouse event being handled, as Win32 code reading the
// cursor during a message expects; the live cursor only before any event
// (QCursor::pos() is unreliable on Wayland and fixed on the offscreen platform).
QPoint LastMousePosition() { return g_haveMousePosition ? g_mousePosition : QCursor::pos(); }

// Brings the buffer to the widget's size, at least 1x1 because a painter cannot work on an empty
// image. The old pixels are kept at the top left: growing from 100x50 to 120x50 leaves a
// transparent strip of 20 columns on the right. Replacing the image here means a painter must not
// be open on the old one.
void EnsureBackBuffer(WindowObject* window) {
  QWidget* w = window->widget;
  if (w == nullptr) return;
  QSize size = w->size().expandedTo(QSize(1, 1));
  if (window->backBuffer.size() == size) return;
  QImage buffer(size, QImage::Format_ARGB32_Premultiplied);
  buffer.fill(Qt::transparent);
  if (!window->backBuffer.isNull()) {
    QPainter p(&buffer);
    // Source mode copies the alpha as it is instead of blending it with the new buffer.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, window->backBuffer);
  }
  window->backBuffer = std::move(buffer);
}

// Lets the procedure adjust the size limits and carries only its changes over to the widget.
// Maximum size and position are filled in for it to read, but its answers to those two are not
// used here.
void SendMinMaxInfo(WindowObject* window) {
  QWidget* w = window->widget;
  if (w == nullptr) return;
  QRect work = ScreenOf(w)->availableGeometry();
  MINMAXINFO info;
  info.ptMaxSize = POINT{work.width(), work.height()};
  info.ptMaxPosition = POINT{work.left(), work.top()};
  info.ptMinTrackSize = POINT{w->minimumWidth(), w->minimumHeight()};
  info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  // The procedure writes into a copy, so that its answer can be compared with what was offered.
  MINMAXINFO asked = info;
  SendMessage(window->handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&asked));
  // The procedure may have destroyed the window while answering, and w would then dangle.
  if (!Live(window) || !window->widget) return;
  if (asked.ptMinTrackSize.x != info.ptMinTrackSize.x || asked.ptMinTrackSize.y != info.ptMinTrackSize.y)
    w->setMinimumSize(std::max<int>(0, asked.ptMinTrackSize.x), std::max<int>(0, asked.ptMinTrackSize.y));
  // Only a lower maximum is applied: with a virtual screen 1920 wide the offer is 1932, so an
  // answer of 800 caps the width and an untouched 1932 sets no limit.
  if (asked.ptMaxTrackSize.x < info.ptMaxTrackSize.x || asked.ptMaxTrackSize.y < info.ptMaxTrackSize.y)
    w->setMaximumSize(std::max<int>(1, asked.ptMaxTrackSize.x), std::max<int>(1, asked.ptMaxTrackSize.y));
}

// ---- geometry ------------------------------------------------------------------

// WM_SIZE and WM_MOVE as soon as the geometry changes, as Win32 sends them
// from MoveWindow and SetWindowPos, hidden windows included (Qt tells a hidden
// widget only when it shows). The Qt events that follow find nothing new.
void ReportGeometry(WindowObject* window) {
  QWidget* w = window->widget;
  if (w == nullptr) return;
  if (w->size() != window->lastSize) {
    // Noted before the message goes out, so that a procedure which asks for its geometry again, or
    // a Qt event that follows, does not send the same WM_SIZE twice. The starting value of -1,-1
    // matches no real size, so the first call reports.
    window->lastSize = w->size();
    // The buffer must fit before WM_SIZE, because the procedure may draw while handling it.
    EnsureBackBuffer(window);
    // The widgets Qt lays out inside the window (a form's client area under its menu
    // bar) take the new size first, so that the procedure lays its controls out within
    // them: Qt moves a window before it resizes it and holds a hidden one's layout
    // until it shows.
    if (QLayout* layout = w->layout()) {
      layout->invalidate();
      layout->activate();
    }
    WPARAM kind = w->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    window->toldMaximised = kind == SIZE_MAXIMIZED;
    SendMessage(window->handle, WM_SIZE, kind, MAKELPARAM(w->width(), w->height()));
    if (!Live(window) || !window->widget) return;
  }
  // The change is detected on pos(), which includes a top-level window's frame, but the message
  // carries the corner of the client area: a window at 100,100 under a caption 23 high and with no
  // side border reports 100,123.
  if (w->pos() != window->lastPos) {
    window->lastPos = w->pos();
    QPoint origin = w->isWindow() ? w->geometry().topLeft() : w->pos();
    SendMessage(window->handle, WM_MOVE, 0, MAKELPARAM(origin.x(), origin.y()));
  }
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  QWidget* w = LiveWidget(hwnd);
  if (w == nullptr || rect == nullptr) return FALSE;
  *rect = RECT{0, 0, w->width(), w->height()};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  QWidget* w = LiveWidget(hwnd);
  if (w == nullptr || rect == nullptr) return FALSE;
  // A top-level window answers with its frame included; a child has none, so its own area is
  // mapped to the screen.
  QRect r = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
  *rect = ToRect(r);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  QWidget* w = LiveWidget(hwnd);
  if (w == nullptr || point == nullptr) return FALSE;
  QPoint p = w->mapToGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  QWidget* w = LiveWidget(hwnd);
  if (w == nullptr || point == nullptr) return FALSE;
  QPoint p = w->mapFromGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return FALSE;
  QPoint p = LastMousePosition();
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  QWidget* w = LiveWidget(hwnd);
  if (w == nullptr) return FALSE;
  // For a top-level window move() places the frame's corner, whereas setGeometry() would put the
  // client area there and shift the frame up and left. Its size is held to at least 1x1, while a
  // child may shrink to nothing.
  if (w->isWindow()) {
    w->move(x, y);
    w->resize(std::max(width, 1), std::max(height, 1));
  } else {
    w->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  }
  ReportGeometry(Live(hwnd));
  // WM_SIZE or WM_MOVE may have destroyed the window, so the handle is looked up again before w is
  // used.
  if (repaint && LiveWidget(hwnd)) w->update();
  return TRUE;
}

// Works in a fixed order: stacking, style, geometry, the messages about the geometry, and
// visibility last, so that a window being shown appears already in its new place and size.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowObject* window = Live(hwnd);
  QWidget* w = LiveWidget(hwnd);
  if (w == nullptr) return FALSE;
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
      DWORD ex = window->exStyle;
      if (insertAfter == HWND_TOPMOST)
        ex |= WS_EX_TOPMOST;
      else
        ex &= ~WS_EX_TOPMOST;
      // Styles are applied again only when the topmost bit really changes, so repeating the same
      // request costs nothing.
      if (ex != window->exStyle) {
        window->exStyle = ex;
        ApplyStyles(window);
      }
    } else if (insertAfter == HWND_BOTTOM) {
      w->lower();
    } else if (insertAfter == HWND_TOP) {
      if (w->isWindow())
        RaiseWithOwned(w);
      else
        w->raise();
    }
  }
  if (flags & SWP_FRAMECHANGED) ApplyStyles(window);
  if (!Live(window)) return FALSE;
  if (!(flags & SWP_NOMOVE)) w->move(x, y);
  if (!(flags & SWP_NOSIZE)) w->resize(std::max(cx, w->isWindow() ? 1 : 0), std::max(cy, w->isWindow() ? 1 : 0));
  ReportGeometry(window);
  // The procedure destroyed the window while hearing of its geometry; the move itself was done, so
  // the answer is still TRUE.
  if (!Live(window)) return TRUE;
  // With both flags given the window ends up hidden, since the hide comes second.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

// Returns whether the window was visible before the call, not whether the call succeeded. The
// command first changes the Qt state, then the minimised state is settled for displays without a
// window manager, and only then may the window ask for the keyboard.
BOOL ShowWindow(HWND hwnd, int command) {
  WindowObject* window = Live(hwnd);
  QWidget* w = LiveWidget(hwnd);
  if (w == nullptr) return FALSE;
  BOOL wasVisible = IsWindowVisible(hwnd);
  bool noActivate = command == SW_SHOWNA || command == SW_SHOWNOACTIVATE || command == SW_SHOWMINNOACTIVE;
  // Set on every call, so that a quiet showing does not leave the next ordinary one without
  // activation.
  w->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
  switch (command) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      if (w->isWindow())
        ShowNormalAtFormerPlace(window);
      else
        w->show();
      break;
    case SW_SHOWMAXIMIZED:
      if (w->isWindow()) {
        // The procedure gets to state its size limits before the window grows; it may also destroy
        // the window in doing so, hence the check that follows.
        SendMinMaxInfo(window);
        if (Live(window)) ShowMaximisedInWorkArea(window);
      } else {
        w->show();
      }
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      if (w->isWindow()) w->showMinimized();
      break;
    default:
      // A minimised window stays minimised (and, without a window manager, hidden).
      if (!(window->iconicHidden && w->isMinimized())) w->show();
      break;
  }
  // Showing or hiding can run the procedure, so nothing below may touch w until the window is
  // known to live.
  if (!Live(window)) return wasVisible;
  // Without a window manager nothing would take a minimised window off the
  // screen: the window layer hides it and still counts it as shown.
  if (w->isWindow()) {
    // On a bare server SW_MINIMIZE on a shown window makes iconic true, sets iconicHidden and
    // hides the widget. A later SW_SHOW finds the widget hidden but iconicHidden set, so iconic
    // stays true and the window stays down. SW_HIDE makes it false, after which IsWindowVisible
    // answers FALSE.
    const bool iconic = command != SW_HIDE && w->isMinimized() && (w->isVisible() || window->iconicHidden);
    window->iconicHidden = iconic && !ManagerKeepsMinimisedWindows();
    if (window->iconicHidden && w->isVisible()) w->hide();
  }
  // Activating a minimised window would bring it back at once. The keyboard goes by its one
  // rule: the newest asker wins, once it is on the screen.
  if (Live(window) && w->isWindow() && w->isVisible() && !w->isMinimized() && !noActivate && command != SW_HIDE)
    TakeKeyboard(w);
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  WindowObject* window = Live(hwnd);
  QWidget* w = LiveWidget(hwnd);
  // A window hidden only because it is minimised still counts as visible, as Win32 programs expect
  // of WS_VISIBLE.
  return w && (w->isVisible() || window->iconicHidden) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  QWidget* w = LiveWidget(hwnd);
  return w && w->isMinimized() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  QWidget* w = LiveWidget(hwnd);
  return w && w->isMaximized() ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  QWidget* w = LiveWidget(hwnd);
  if (w == nullptr) return FALSE;
  BOOL wasDisabled = w->isEnabled() ? FALSE : TRUE;
  // WM_ENABLE goes out only on a change and after it, so a procedure that asks IsWindowEnabled
  // while handling it reads the new state.
  if (w->isEnabled() != (enable != FALSE)) {
    w->setEnabled(enable != FALSE);
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  QWidget* w = LiveWidget(hwnd);
  return w && w->isEnabled() ? TRUE : FALSE;
}

// ---- focus, activation, capture ----------------------------------------------------

namespace {
// Climbs from a widget to the first one that already has a handle, so a plain Qt widget inside a
// window, such as an editor's inner part, is answered for by the window around it. It creates no
// handles.
HWND NearestWindow(QWidget* w) {
  for (; w != nullptr; w = w->parentWidget()) {
    if (HWND h = FindWindowOf(w)) return h;
  }
  return nullptr;
}
}  // namespace

HWND SetFocus(HWND hwnd) {
  // Read before the focus moves, because the caller is owed the former holder.
  HWND previous = GetFocus();
  if (QWidget* w = LiveWidget(hwnd)) {
    // A widget on the screen takes the keyboard by the one rule (its window asks for it); a
    // hidden one has the focus in its window once that shows.
    if (w->isVisible() && w->isEnabled())
      KeyboardTo(w);
    else
      w->setFocus(Qt::OtherFocusReason);
  }
  return previous;
}

HWND GetFocus() { return NearestWindow(QApplication::focusWidget()); }

HWND GetActiveWindow() {
  QWidget* active = QApplication::activeWindow();
  return active ? WindowFromWidget(active) : nullptr;
}

// TRUE means the window exists and the keyboard was asked for, not that it is already in front.
BOOL SetForegroundWindow(HWND hwnd) {
  QWidget* w = LiveWidget(hwnd);
  if (w == nullptr) return FALSE;
  TakeKeyboard(w);
  return TRUE;
}

HWND SetCapture(HWND hwnd) {
  // A capture whose window has since been destroyed is reported as none.
  HWND previous = Live(g_capture) ? g_capture : nullptr;
  g_capture = Live(hwnd) ? hwnd : nullptr;
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous = Live(g_capture) ? g_capture : nullptr;
  // Cleared before the message, so that GetCapture inside the WM_CAPTURECHANGED handler already
  // answers null, and a capture taken there is not wiped out afterwards.
  g_capture = nullptr;
  if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return Live(g_capture) ? g_capture : nullptr; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (track == nullptr) return FALSE;
  WindowObject* window = Live(track->hwndTrack);
  if (window == nullptr) return FALSE;
  // TME_LEAVE alone arms the notice and TME_LEAVE with TME_CANCEL disarms it; a call without
  // TME_LEAVE leaves the request as it was.
  if (track->dwFlags & TME_LEAVE) window->trackLeave = !(track->dwFlags & TME_CANCEL);
  if (window->trackLeave && window->bridge) window->bridge->WatchChildrenForEnter();
  return TRUE;
}

// ---- cursors -----------------------------------------------------------------------

HCURSOR LoadCursor(HINSTANCE, int cursorId) {
  // The cursors are static, so a handle stays valid for the whole run, the same id gives the same
  // handle each time, and nobody has to free it. An unknown id gives null, which SetCursor would
  // show as no cursor at all.
  static CursorObject arrow{Qt::ArrowCursor}, ibeam{Qt::IBeamCursor}, wait{Qt::WaitCursor}, cross{Qt::CrossCursor},
      nwse{Qt::SizeFDiagCursor}, nesw{Qt::SizeBDiagCursor}, we{Qt::SizeHorCursor}, ns{Qt::SizeVerCursor},
      all{Qt::SizeAllCursor}, no{Qt::ForbiddenCursor}, hand{Qt::PointingHandCursor};
  switch (cursorId) {
    case IDC_ARROW: return &arrow;
    case IDC_IBEAM: return &ibeam;
    case IDC_WAIT: return &wait;
    case IDC_CROSS: return &cross;
    case IDC_SIZENWSE: return &nwse;
    case IDC_SIZENESW: return &nesw;
    case IDC_SIZEWE: return &we;
    case IDC_SIZENS: return &ns;
    case IDC_SIZEALL: return &all;
    case IDC_NO: return &no;
    case IDC_HAND: return &hand;
    default: return nullptr;
  }
}

namespace {
std::uint64_t g_cursorSerial = 0;
}  // namespace

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_cursor;
  g_cursor = cursor;
  // Counted even when the cursor is the same as before: what matters is whether the procedure
  // called SetCursor, not whether the shape changed.
  ++g_cursorSerial;
  // The capturing window comes first, because it receives the mouse even when the pointer is over
  // another window.
  WindowObject* target = Live(g_capture);
  if (target == nullptr) target = Live(g_mouseWindow);
  if (target && target->widget) {
    if (cursor)
      target->widget->setCursor(static_cast<Qt::CursorShape>(cursor->shape));
    else
      target->widget->setCursor(Qt::BlankCursor);
    target->cursorSet = true;
  }
  return previous;
}

std::uint64_t CursorSerial() { return g_cursorSerial; }

void RestoreClassCursor(WindowObject* window) {
  // Does nothing unless SetCursor changed this window's cursor, and waits while any live window
  // holds the capture, so that the shape chosen for a drag lasts until the drag ends.
  if (!window->cursorSet || !window->widget || Live(g_capture)) return;
  window->cursorSet = false;
  if (HCURSOR cursor = ClassCursorOf(window))
    window->widget->setCursor(static_cast<Qt::CursorShape>(cursor->shape));
  else
    window->widget->unsetCursor();
}

// ---- timers ------------------------------------------------------------------------

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr || window->widget == nullptr) return 0;
  // One timer per id: setting an id again reuses its QTimer and restarts it with the new interval
  // and callback. The QPointer turns null by itself if the bridge, the timer's parent, is deleted
  // first.
  QPointer<QTimer>& timer = window->timers[id];
  if (timer.isNull()) timer = new QTimer(window->bridge);
  // Drops the connection made by an earlier SetTimer; otherwise both callbacks would run at each
  // timeout.
  timer->disconnect();
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(static_cast<int>(std::max<UINT>(elapseMs, 10)));  // Win32's minimum
  // The handle is captured instead of the object, so a timeout that comes after the window's end
  // finds nothing alive and returns. The scope keeps the object from being freed while the
  // callback runs, even if that destroys the window.
  QObject::connect(timer, &QTimer::timeout, [hwnd, id, timerProc] {
    if (!Live(hwnd)) return;
    WindowCallScope scope;
    if (timerProc)
      timerProc(hwnd, WM_TIMER, id, 0);
    else
      SendMessage(hwnd, WM_TIMER, id, 0);
  });
  timer->start();
  return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr) return FALSE;
  auto it = window->timers.find(id);
  if (it == window->timers.end()) return FALSE;
  if (!it->second.isNull()) {
    it->second->stop();
    // A procedure may kill the timer from within its own timeout, so the object must outlive the
    // signal still being delivered.
    it->second->deleteLater();
  }
  window->timers.erase(it);
  return TRUE;
}

void StopTimers(WindowObject* window) {
  for (auto& [id, timer] : window->timers) {
    if (timer.isNull()) continue;
    timer->stop();
    timer->deleteLater();
  }
  // Emptied after the loop, since erasing entries within it would invalidate the iterator.
  window->timers.clear();
}

// ---- caret -------------------------------------------------------------------------

namespace {
// The program has one caret; creating it for another window takes it from the first, whose
// CaretRectOf is empty from then on.
HWND g_caretWindow = nullptr;
QRect g_caret;
void CaretMoved() {
  // Has the input method ask again for the caret's rectangle, so that its candidate window follows
  // the text.
  if (QInputMethod* im = QGuiApplication::inputMethod()) im->update(Qt::ImCursorRectangle);
}
}  // namespace

QRect CaretRectOf(HWND hwnd) { return hwnd == g_caretWindow && Live(hwnd) ? g_caret : QRect(); }

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!Live(hwnd)) return FALSE;
  g_caretWindow = hwnd;
  // A new caret starts at 0,0, and a zero width or height becomes 1, since an empty rectangle
  // stands for no caret.
  g_caret = QRect(0, 0, std::max(width, 1), std::max(height, 1));
  CaretMoved();
  return TRUE;
}

BOOL DestroyCaret() {
  if (g_caretWindow == nullptr) return FALSE;
  g_caretWindow = nullptr;
  g_caret = QRect();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!Live(g_caretWindow)) return FALSE;
  g_caret.moveTo(x, y);
  CaretMoved();
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  if (point == nullptr || !Live(g_caretWindow)) return FALSE;
  *point = POINT{g_caret.x(), g_caret.y()};
  return TRUE;
}

// ---- texts and misc ---------------------------------------------------------------

BOOL SetWindowText(HWND hwnd, const std::string& text) {
  if (!Live(hwnd)) return FALSE;
  // The text goes through the procedure, which may handle or refuse WM_SETTEXT. The pointer is
  // valid only during this synchronous call, so a procedure that wants the text later must copy
  // it.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) ? TRUE : FALSE;
}

std::string GetWindowText(HWND hwnd) {
  QWidget* w = LiveWidget(hwnd);
  return w ? w->windowTitle().toStdString() : std::string();
}

int GetWindowText(HWND hwnd, char* buffer, int maxCount) {
  if (buffer == nullptr || maxCount <= 0) return 0;
  std::string text = GetWindowText(hwnd);
  // One byte is kept for the closing zero: a buffer of 4 given "Hello" receives "Hel" and the call
  // returns 3.
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(maxCount - 1));
  text.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

HWND GetParent(HWND hwnd) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr || window->widget == nullptr) return nullptr;
  // A child answers with the nearest ancestor that has a handle, passing over plain Qt widgets
  // between them; a top-level window answers with its owner while that lives.
  if (!window->widget->isWindow()) return NearestWindow(window->widget->parentWidget());
  return Live(window->owner) ? window->owner : nullptr;
}

BOOL MessageBeep(UINT) {
  QApplication::beep();
  return TRUE;
}

// All figures come from the primary screen and are read anew at each call. On a 1920x1080 screen
// with a bar 40 high at the bottom, SM_CYSCREEN gives 1080 and SM_CYFULLSCREEN 1040. An unknown
// index and a missing screen both give 0.
int GetSystemMetrics(int index) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 0;
  QSize full = screen->size();
  QSize virt = screen->virtualSize();
  QRect work = screen->availableGeometry();
  switch (index) {
    case SM_CXSCREEN: return full.width();
    case SM_CYSCREEN: return full.height();
    case SM_CYCAPTION: return 23;
    case SM_CXFULLSCREEN: return work.width();
    case SM_CYFULLSCREEN: return work.height();
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    // The virtual size spans all the joined screens, so two of 1920 side by side allow a window
    // 3852 wide.
    case SM_CXMAXTRACK: return virt.width() + 12;
    case SM_CYMAXTRACK: return virt.height() + 12;
    case SM_CXMAXIMIZED: return work.width();
    case SM_CYMAXIMIZED: return work.height();
    case SM_CXVIRTUALSCREEN: return virt.width();
    case SM_CYVIRTUALSCREEN: return virt.height();
    default: return 0;
  }
}

BOOL SystemParametersInfo(UINT action, UINT, void* pvParam, UINT) {
  // Only the work area is answered; any other action returns FALSE and leaves the caller's memory
  // untouched.
  if (action != SPI_GETWORKAREA || pvParam == nullptr) return FALSE;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return FALSE;
  *static_cast<RECT*>(pvParam) = ToRect(screen->availableGeometry());
  return TRUE;
}

}  // namespace platform::win
