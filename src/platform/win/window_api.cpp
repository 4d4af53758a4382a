// Window handles: classes, creation and destruction, procedures and
// subclassing, window words, properties, send and post.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/win/events_read.h"
#include "platform/win/framed_place.h"
#include "platform/win/window_bridge.h"
#include "platform/win/window_object.h"

namespace platform::win {
namespace {

// What windows take from their class. CreateWindowEx copies the style and procedure into the
// window, while the class icon and cursor are looked up by name each time they are asked for. A
// default-made ClassInfo also stands in for a class name nobody registered.
struct ClassInfo {
  UINT style = 0;
  WNDPROC proc = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
};

// Built on first use, so a class can be registered while other statics are still being
// constructed. Names are compared exactly, case included.
std::map<std::string, ClassInfo>& Classes() {
  static std::map<std::string, ClassInfo> classes;
  return classes;
}

// The live windows' objects, by object and by handle. Both are held until the
// process ends, never destroyed with the statics at exit: a window a static
// still holds may be asked about then.
std::unordered_set<WindowObject*>& LiveSet() {
  static auto* live = new std::unordered_set<WindowObject*>;
  return *live;
}

std::unordered_map<HWND, WindowObject*>& ByHandle() {
  static auto* byHandle = new std::unordered_map<HWND, WindowObject*>;
  return *byHandle;
}

// Handles are drawn from a counter that never goes back, so a stale handle (a
// record not yet told, a focus or capture remembered) names no window however
// many came and went after it. They start above the HWND_* constants.
HWND NextHandle() {
  static std::uintptr_t last = 0x10000;
  // The first handle is 0x10010 and the next 0x10020. The increment is a plain one, so windows are
  // to be made in one thread, as Qt asks of widgets anyway.
  last += 0x10;
  return reinterpret_cast<HWND>(last);
}

// The objects of destroyed windows, freed once no WindowCallScope is held (a
// procedure up the stack may still look at its window's object after the call
// that destroyed it) by an event posted for the purpose.
std::vector<WindowObject*>& Departed() {
  static auto* departed = new std::vector<WindowObject*>;
  return *departed;
}

// Window DCs of freed windows that GetDC handed out and ReleaseDC has not yet
// taken back: a record may still blit into one (a no-op) before releasing it.
std::unordered_set<DCObject*>& DepartedWindowDCs() {
  static auto* dcs = new std::unordered_set<DCObject*>;
  return *dcs;
}

// Counts the WindowCallScopes held, over all windows together. While it is above zero some
// procedure may be up the stack, and no departed object may be freed.
int g_callDepth = 0;
// Keeps at most one freeing event in the queue. It is cleared when the event arrives, even if the
// freeing is put off, or the scope's end could not post another.
bool g_freeingPosted = false;

// The key is only compared, never followed, so ForgetWindow can still clear entries when the
// widget is already being destroyed.
QHash<const QWidget*, WindowObject*>& ByWidget() {
  static QHash<const QWidget*, WindowObject*> map;
  return map;
}

// Posted messages travel as Qt events to one receiver, which keeps their order.
constexpr QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::User + 0x57A);
constexpr QEvent::Type kFreeDepartedEvent = static_cast<QEvent::Type>(QEvent::User + 0x57B);

// Qt's event queue owns the object once posted and deletes it after delivery. A pointer in lParam
// travels as a bare number, so what it points to must last until then.
struct PostedMessage : QEvent {
  PostedMessage(HWND h, UINT m, WPARAM w, LPARAM l)
      : QEvent(kPostedMessageEvent), hwnd(h), msg(m), wParam(w), lParam(l) {}
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// How many GetMessage calls are waiting inside processEvents, one within another. WM_QUIT counts
// only while this is above zero.
int g_getMessageDepth = 0;
// Set by PostReceiver and cleared by the GetMessage call that reports it. With nested loops that
// is the innermost one, so one quit ends one loop.
bool g_quitPending = false;
int g_quitCode = 0;

void FreeDeparted();

class PostReceiver : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == kFreeDepartedEvent) {
      g_freeingPosted = false;
      // Inside a procedure's own event loop: the scope's end posts again.
      if (g_callDepth == 0) FreeDeparted();
      return true;
    }
    // Other events, such as the thread change that moveToThread causes, belong to QObject.
    if (e->type() != kPostedMessageEvent) return QObject::event(e);
    auto* m = static_cast<PostedMessage*>(e);
    if (m->hwnd == nullptr) {
      // WM_QUIT ends the GetMessage loop that is waiting. With none waiting it
      // is dropped: the program itself ends through the form runtime, never
      // because a window's private loop quit a moment too late.
      if (m->msg == WM_QUIT && g_getMessageDepth > 0) {
        g_quitPending = true;
        g_quitCode = static_cast<int>(m->wParam);
      }
      // Any other message without a window has nobody to go to and ends here.
      return true;
    }
    // The procedure runs right here, during Qt's event delivery. SendMessage looks the handle up
    // again, so a message whose window went away after the post does nothing.
    SendMessage(m->hwnd, m->msg, m->wParam, m->lParam);
    return true;
  }
};

// Call it only with g_callDepth at zero, as PostReceiver checks: it deletes objects that a
// procedure up the stack could still be using.
void FreeDeparted() {
  // The list is emptied before the loop, so a window forgotten while these are deleted lands in a
  // fresh list and does not disturb the iteration.
  for (WindowObject* window : std::exchange(Departed(), {})) {
    // A DC still handed out must outlive its window. Releasing it from the window first keeps the
    // delete below from taking it along; ReleaseDepartedWindowDC deletes it later.
    if (window->windowDC && window->windowDCTaken > 0) DepartedWindowDCs().insert(window->windowDC.release());
    delete window;
  }
}

PostReceiver* Poster() {
  // Lives in the GUI thread whoever posts first, so posts from worker
  // threads run in the GUI thread.
  static PostReceiver* poster = [] {
    // Runs once, at the first post. The application object must exist by then, for its thread is
    // asked for here.
    auto* p = new PostReceiver;
    p->moveToThread(QCoreApplication::instance()->thread());
    return p;
  }();
  return poster;
}

void PostFreeingOfDeparted() {
  // Without an application there is no queue to post to, and the objects simply stay in Departed.
  if (g_freeingPosted || Departed().empty() || QCoreApplication::instance() == nullptr) return;
  g_freeingPosted = true;
  QCoreApplication::postEvent(Poster(), new QEvent(kFreeDepartedEvent));
}

// Derives a first style for an adopted widget. A child gives WS_CHILD alone; a framed top-level
// widget with a minimize button gives WS_CAPTION, WS_SYSMENU, WS_THICKFRAME and WS_MINIMIZEBOX.
// Visible and disabled are left out because GetWindowLongPtr reads them from the widget.
DWORD StyleOfWidget(const QWidget* w) {
  DWORD style = 0;
  if (!w->isWindow()) {
    style |= WS_CHILD;
  } else {
    if (!(w->windowFlags() & Qt::FramelessWindowHint)) style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    if (w->windowFlags() & Qt::WindowMinimizeButtonHint) style |= WS_MINIMIZEBOX;
    if (w->windowFlags() & Qt::WindowMaximizeButtonHint) style |= WS_MAXIMIZEBOX;
  }
  return style;
}

// Makes the record for a widget and enters it in all three lookups before the bridge is made. The
// caller still has to fill in the class name, procedure and style. The adopted flag is true for a
// widget that existed already, false for one CreateWindowEx made.
WindowObject* NewWindow(QWidget* widget, bool adopted) {
  auto* window = new WindowObject;
  window->handle = NextHandle();
  window->widget = widget;
  window->adopted = adopted;
  LiveSet().insert(window);
  ByHandle().emplace(window->handle, window);
  ByWidget().insert(widget, window);
  window->bridge = new WindowBridge(window, widget);
  KeepFramedPlacesTrue();
  WatchEventsRead();  // before any window of the program maps: its mappings are read from then on
  // A widget deleted behind our back leaves a dead handle, not a dangling one.
  // (No context object: the bridge, a child, is gone before destroyed() fires.)
  QObject::connect(widget, &QObject::destroyed, [hwnd = window->handle] {
    // The handle is captured rather than the object, which may have been freed by now. If
    // DestroyWindow is under way, it does the forgetting itself.
    WindowObject* live = Live(hwnd);
    if (live && !live->destroying) ForgetWindow(live);
  });
  return window;
}

}  // namespace

WindowObject* Live(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  auto it = ByHandle().find(hwnd);
  return it != ByHandle().end() && it->second->alive ? it->second : nullptr;
}

// The address is only looked up until the set confirms it, so a pointer to a forgotten window can
// be passed in without being followed.
WindowObject* Live(WindowObject* window) {
  if (window == nullptr || !LiveSet().count(window)) return nullptr;
  return window->alive ? window : nullptr;
}

WindowCallScope::WindowCallScope() { ++g_callDepth; }

WindowCallScope::~WindowCallScope() {
  // Inner scopes just count down. Even the outermost one only posts, so the freeing waits until
  // control is back in the event loop.
  if (--g_callDepth == 0) PostFreeingOfDeparted();
}

// False means the DC is not one of a freed window and is still the caller's to deal with. On true
// it has been deleted and must not be used again.
bool ReleaseDepartedWindowDC(HDC hdc) {
  if (DepartedWindowDCs().erase(hdc) == 0) return false;
  delete hdc;
  return true;
}

QWidget* LiveWidget(HWND hwnd) {
  WindowObject* w = Live(hwnd);
  return w ? w->widget.data() : nullptr;
}

HWND FindWindowOf(const QWidget* widget) {
  auto it = ByWidget().constFind(widget);
  if (it == ByWidget().constEnd()) return nullptr;
  WindowObject* window = Live(it.value());
  return window ? window->handle : nullptr;
}

// Ends a window's record, either from DestroyWindow or when its widget is deleted by other code.
// From here on Live no longer finds it, though the memory stays until FreeDeparted.
void ForgetWindow(WindowObject* window) {
  window->alive = false;
  StopTimers(window);
  ByWidget().remove(window->widget.data());
  // When the widget's own destruction leads here, the QPointer is already null and the removal
  // above finds nothing, so the entry is searched for by its value.
  for (auto it = ByWidget().begin(); it != ByWidget().end();) {
    if (it.value() == window)
      it = ByWidget().erase(it);
    else
      ++it;
  }
  LiveSet().erase(window);
  ByHandle().erase(window->handle);
  // The object goes later (see Departed); its images and properties now.
  window->backBuffer = QImage();
  window->layerImage = QImage();
  window->props.clear();
  Departed().push_back(window);
  // Inside a procedure call nothing is posted here, since the end of the outermost scope does it.
  if (g_callDepth == 0) PostFreeingOfDeparted();
}

// ---- classes ----------------------------------------------------------------

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr) return 0;
  std::string name = wc->lpszClassName;
  // A second registration under the same name fails and leaves the first as it was.
  if (Classes().count(name)) return 0;
  HICON small = wc->hIconSm ? wc->hIconSm : wc->hIcon;
  Classes()[name] = ClassInfo{wc->style, wc->lpfnWndProc, wc->hIcon, small, wc->hCursor};
  // The class is already in the map when it is counted, so the first one registered gets 0xC001.
  return static_cast<ATOM>(0xC000 + Classes().size());
}

HICON GetClassIcon(const std::string& className, bool small) {
  auto it = Classes().find(className);
  if (it == Classes().end()) return nullptr;
  return small ? it->second.smallIcon : it->second.icon;
}

HCURSOR ClassCursorOf(const WindowObject* window) {
  auto it = Classes().find(window->className);
  return it == Classes().end() ? nullptr : it->second.cursor;
}

HICON GetClassIcon(HWND hwnd, bool small) {
  WindowObject* w = Live(hwnd);
  return w ? GetClassIcon(w->className, small) : nullptr;
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
  return className && Classes().erase(className) ? TRUE : FALSE;
}

std::string GetClassName(HWND hwnd) {
  WindowObject* w = Live(hwnd);
  return w ? w->className : std::string();
}

// ---- creation and destruction ---------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                    int height, HWND hParent, HMENU hMenu, HINSTANCE hInstance, void* param) {
  std::string cls = className ? className : "";
  ClassInfo info;
  // An unknown class name does not stop the creation: info keeps its defaults and the window gets
  // DefWindowProc.
  if (auto it = Classes().find(cls); it != Classes().end()) info = it->second;
  WindowObject* parent = Live(hParent);
  bool child = (style & WS_CHILD) != 0;
  // A child cannot exist without a living parent widget. Failing here, before anything is made,
  // leaves nothing to undo.
  if (child && (parent == nullptr || !parent->widget)) return nullptr;

  QWidget* widget = new HostWidget(child ? parent->widget.data() : nullptr);
  WindowObject* window = NewWindow(widget, false);
  window->className = cls;
  window->classStyle = info.style;
  window->proc = info.proc ? info.proc : &DefWindowProc;
  // Visibility and enabled state are kept by the widget, not in this word. Both bits are applied
  // at the end, after WM_CREATE.
  window->style = style & ~(WS_VISIBLE | WS_DISABLED);
  window->exStyle = exStyle;
  // As in Win32, the menu argument carries the control's id for a child window.
  window->id = reinterpret_cast<LONG_PTR>(hMenu);
  // For a window that is not a child, hParent names an owner. It is kept as a handle, so an owner
  // that has gone is simply not found.
  if (!child && parent) window->owner = parent->handle;
  if (windowName) widget->setWindowTitle(QString::fromUtf8(windowName));
  if (info.icon || info.smallIcon) {
    // The desktop shows the class icon for the window, as for any window without one of its own.
    QIcon icon;
    for (HICON h : {info.smallIcon, info.icon})
      if (h) icon.addPixmap(QPixmap::fromImage(h->image));
    widget->setWindowIcon(icon);
  }

  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT) width = 640;
  if (height == CW_USEDEFAULT) height = 480;
  if (child) {
    widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  } else {
    widget->setAttribute(Qt::WA_TranslucentBackground);  // layering can be switched on later
    // This can send WM_NCCALCSIZE to the procedure, so the procedure and both style words must be
    // set by now. The procedure may thus run before it has seen WM_CREATE.
    ApplyStyles(window);
    widget->resize(std::max(width, 1), std::max(height, 1));
    widget->move(x, y);
    SetOwnerTransient(window);
  }
  EnsureBackBuffer(window);

  // The procedure gets the values after defaulting, so a CW_USEDEFAULT width arrives as 640, but
  // the style as the caller gave it, WS_VISIBLE included. The structure is on the stack and valid
  // only during WM_CREATE.
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = hInstance;
  cs.hMenu = hMenu;
  cs.hwndParent = hParent;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  const HWND hwnd = window->handle;
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // The procedure may have destroyed its window during any of these calls, so the window is looked
  // up again after each one that can run it.
  if (!Live(window)) return nullptr;
  ReportGeometry(window);  // WM_SIZE, WM_MOVE
  if (!Live(window)) return nullptr;
  if (style & WS_DISABLED) widget->setEnabled(false);
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return Live(hwnd) ? hwnd : nullptr;
}

// Gives a widget a handle the first time it is asked for and the same one afterwards. No WM_CREATE
// is sent, and DefWindowProc serves until SetWindowLongPtr puts in another procedure.
HWND WindowFromWidget(QWidget* widget) {
  if (widget == nullptr) return nullptr;
  if (HWND existing = FindWindowOf(widget)) return existing;
  WindowObject* window = NewWindow(widget, true);
  window->className = widget->metaObject()->className();
  window->classStyle = CS_DBLCLKS;
  window->proc = &DefWindowProc;
  window->style = StyleOfWidget(widget);
  window->lastSize = widget->size();
  window->lastPos = widget->pos();
  EnsureBackBuffer(window);
  return window->handle;
}

QWidget* WidgetFromWindow(HWND hwnd) { return LiveWidget(hwnd); }

BOOL DestroyWindow(HWND hwnd) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr || window->destroying) return FALSE;
  // Stops a second DestroyWindow from within the messages below, and keeps the widget's deletion
  // from forgetting the window, so the object stays usable down to ForgetWindow.
  window->destroying = true;
  if (GetCapture() == hwnd) ReleaseCapture();
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  // Child windows, then windows this one owns.
  std::vector<HWND> dependents;
  // Handles are gathered first because destroying a window changes LiveSet. Descendants of every
  // depth are included; one that already went with its own parent just gives FALSE in the second
  // loop.
  for (WindowObject* other : LiveSet()) {
    if (other == window || !other->alive || other->destroying) continue;
    QWidget* w = other->widget.data();
    bool isChild = w && window->widget && !w->isWindow() && window->widget->isAncestorOf(w);
    if (isChild || other->owner == hwnd) dependents.push_back(other->handle);
  }
  for (HWND d : dependents) DestroyWindow(d);
  // Comes after the dependents are gone. For a parent P with a child C the order is P WM_DESTROY,
  // C WM_DESTROY, C WM_NCDESTROY, P WM_NCDESTROY.
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  QPointer<QWidget> widget = window->widget;
  ForgetWindow(window);
  if (widget) {
    widget->hide();
    // Deferred because one of this widget's own event handlers may be up the stack.
    widget->deleteLater();
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Live(hwnd) && LiveWidget(hwnd) ? TRUE : FALSE; }

// ---- procedures and messages -------------------------------------------------------

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr) return 0;
  // Keeps the window's object in memory until the procedure returns, even if the procedure
  // destroys the window.
  WindowCallScope scope;
  return CallWindowProc(window->proc, hwnd, msg, wParam, lParam);
}

// Sends a Qt event's message and reports whether it reached DefWindowProc and was passed on there.
// The procedure's return value goes out through result, which may be null.
bool DispatchFromEvent(WindowObject* window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  WindowCallScope scope;
  PassOnFrame frame{msg, false};
  window->passOn.push_back(&frame);
  LRESULT r = SendMessage(window->handle, msg, wParam, lParam);
  // If the procedure destroyed the window, its stack is left alone. The scope above keeps the
  // memory, and the frame is a local that nobody consults after this.
  if (LiveSet().count(window)) {
    auto& stack = window->passOn;
    if (!stack.empty() && stack.back() == &frame) stack.pop_back();
  }
  if (result) *result = r;
  return frame.passedOn;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // From a worker thread the handle is checked on delivery, in the GUI thread.
  bool guiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
  // A null handle is let through, since PostQuitMessage posts with one.
  if (guiThread && hwnd != nullptr && !Live(hwnd)) return FALSE;
  QCoreApplication::postEvent(Poster(), new PostedMessage(hwnd, msg, wParam, lParam));
  return TRUE;
}

// Goes through the same queue as other posts, so messages posted earlier are delivered first.
void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

// Runs one round of Qt events instead of fetching a message; posted messages reach their
// procedures during that round. The caller gets an empty WM_NULL message and TRUE, which
// DispatchMessage ignores, or FALSE with WM_QUIT and its exit code.
BOOL GetMessage(MSG* msg, HWND, UINT, UINT) {
  if (!g_quitPending) {
    ++g_getMessageDepth;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    --g_getMessageDepth;
  }
  if (msg) *msg = MSG{};
  if (g_quitPending) {
    g_quitPending = false;
    if (msg) {
      msg->message = WM_QUIT;
      msg->wParam = static_cast<WPARAM>(g_quitCode);
    }
    return FALSE;
  }
  return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr || msg->message == WM_NULL || msg->hwnd == nullptr) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// ---- the default procedure ---------------------------------------------------------

namespace {

// Marks the innermost frame only if it carries the same message. A WM_SETTEXT sent while a key
// message is being dispatched therefore leaves the key's frame unmarked.
void MarkPassedOn(WindowObject* window, UINT msg) {
  if (!window->passOn.empty() && window->passOn.back()->message == msg) window->passOn.back()->passedOn = true;
}

// Tells a message that came from a Qt event from the same message sent by the program.
bool InQtEvent(WindowObject* window, UINT msg) {
  return !window->passOn.empty() && window->passOn.back()->message == msg;
}

Qt::Edges EdgesFromSizeCode(int code) {
  switch (code) {
    case WMSZ_LEFT: return Qt::LeftEdge;
    case WMSZ_RIGHT: return Qt::RightEdge;
    case WMSZ_TOP: return Qt::TopEdge;
    case WMSZ_TOPLEFT: return Qt::TopEdge | Qt::LeftEdge;
    case WMSZ_TOPRIGHT: return Qt::TopEdge | Qt::RightEdge;
    case WMSZ_BOTTOM: return Qt::BottomEdge;
    case WMSZ_BOTTOMLEFT: return Qt::BottomEdge | Qt::LeftEdge;
    case WMSZ_BOTTOMRIGHT: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
  }
}

int SizeCodeFromHitTest(int ht) {
  switch (ht) {
    case HTLEFT: return WMSZ_LEFT;
    case HTRIGHT: return WMSZ_RIGHT;
    case HTTOP: return WMSZ_TOP;
    case HTTOPLEFT: return WMSZ_TOPLEFT;
    case HTTOPRIGHT: return WMSZ_TOPRIGHT;
    case HTBOTTOM: return WMSZ_BOTTOM;
    case HTBOTTOMLEFT: return WMSZ_BOTTOMLEFT;
    case HTBOTTOMRIGHT: return WMSZ_BOTTOMRIGHT;
    default: return 0;
  }
}

void MoveByMouse(WindowObject* window) { StartDrag(window, {}, LastMousePosition()); }

// Code 0 (the system menu's "大小") sizes with the keyboard.
void SizeByMouseOrKeys(WindowObject* window, int sizeCode) {
  // Codes that are neither an edge nor 0, such as 9, do nothing.
  if (Qt::Edges edges = EdgesFromSizeCode(sizeCode))
    StartDrag(window, edges, LastMousePosition());
  else if (sizeCode == 0)
    StartKeyboardSizing(window);
}

}  // namespace

// HTTOPLEFT becomes WMSZ_TOPLEFT and then the top and left edges. A hit that is no border, such as
// HTCAPTION, becomes 0 and gives no edges.
Qt::Edges EdgesFromHitTest(int hitTest) { return EdgesFromSizeCode(SizeCodeFromHitTest(hitTest)); }

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr) return 0;
  switch (msg) {
    case WM_CLOSE:
      // An adopted widget closes by Qt's rules. If a Qt close event brought the message, it is
      // handed back to that event; calling close() then would start a second close inside the
      // first.
      if (window->adopted) {
        if (InQtEvent(window, WM_CLOSE)) {
          MarkPassedOn(window, msg);
        } else if (window->widget) {
          window->closingByDefault = true;
          window->widget->close();
          // Closing may have ended the window, so the flag is cleared only if it is still live.
          if (Live(window)) window->closingByDefault = false;
        }
      } else {
        DestroyWindow(hwnd);
      }
      return 0;
    case WM_SETTEXT:
      if (window->widget && lParam) {
        window->settingTitle = true;
        window->widget->setWindowTitle(QString::fromUtf8(reinterpret_cast<const char*>(lParam)));
        window->settingTitle = false;
      }
      MarkPassedOn(window, msg);
      return TRUE;
    case WM_SYSCOMMAND: {
      // The low four bits hold the sizing code. 0xF004 splits into SC_SIZE (0xF000) and 4, the top
      // left corner.
      WPARAM command = wParam & 0xFFF0;
      int code = static_cast<int>(wParam & 0x000F);
      if (command == SC_MAXIMIZE || command == SC_RESTORE) {
        ShowWindow(hwnd, command == SC_MAXIMIZE ? SW_MAXIMIZE : SW_RESTORE);
      } else if (command == SC_MINIMIZE) {
        ShowWindow(hwnd, SW_MINIMIZE);
      } else if (command == SC_CLOSE) {
        // Posted, so the window is not destroyed while this command is still being handled.
        PostMessage(hwnd, WM_CLOSE, 0, 0);
      } else if (command == SC_MOVE) {
        MoveByMouse(window);
      } else if (command == SC_SIZE) {
        SizeByMouseOrKeys(window, code);
      }
      return 0;
    }
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the window through its system menu's close.
      if (wParam == VK_F4) {
        HWND top = hwnd;
        // The key may arrive at a child, but the close is meant for its top-level window. If that
        // one has no handle nothing is posted, and the key still counts as handled.
        if (window->widget && !window->widget->isWindow()) top = FindWindowOf(window->widget->window());
        if (top) PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      }
      MarkPassedOn(window, msg);
      return 0;
    case WM_NCLBUTTONDOWN:
      // The move or size starts once the mouse moves with the button still down.
      ArmDrag(window, static_cast<int>(wParam));
      return 0;
    case WM_GETICON: {
      if (window->widget == nullptr) return 0;
      QIcon qicon = window->widget->windowIcon();
      if (qicon.isNull()) return 0;
      // The window owns this one icon object and refills it on each request. The returned handle
      // stays the same, shows the size last asked for, and is not the caller's to free.
      if (!window->icon) window->icon = std::make_unique<IconObject>();
      int side = wParam == ICON_SMALL ? 16 : 32;
      window->icon->image = qicon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
      return reinterpret_cast<LRESULT>(window->icon.get());
    }
    case WM_SETICON: {
      auto* icon = reinterpret_cast<IconObject*>(lParam);
      if (window->widget && icon) window->widget->setWindowIcon(QIcon(QPixmap::fromImage(icon->image)));
      return 0;
    }
    case WM_NCHITTEST: return HTCLIENT;
    case WM_NCCALCSIZE:
      // The system frame keeps a caption at the top of the window.
      if (wParam && lParam && (window->style & WS_CAPTION) == WS_CAPTION)
        reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0].top += GetSystemMetrics(SM_CYCAPTION);
      return 0;
    default: MarkPassedOn(window, msg); return 0;
  }
}

// ---- window words -------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_USERDATA: return window->userData;
    case GWLP_ID: return window->id;
    case GWL_STYLE: {
      DWORD style = window->style;
      if (QWidget* w = window->widget) {
        // The state bits are read from the widget at each call, so they follow changes made
        // through Qt too.
        if (w->isVisible() || window->iconicHidden) style |= WS_VISIBLE;
        if (!w->isEnabled()) style |= WS_DISABLED;
        if (w->isMaximized()) style |= WS_MAXIMIZE;
        if (w->isMinimized()) style |= WS_MINIMIZE;
      }
      // Going through LONG extends the sign, as a 32-bit style does in Win32: a style with the top
      // bit set comes back negative.
      return static_cast<LONG_PTR>(static_cast<LONG>(style));
    }
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(window->exStyle));
    default: return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr) return 0;
  LONG_PTR previous = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      window->proc = value ? reinterpret_cast<WNDPROC>(value) : &DefWindowProc;
      ApplyStyles(window);  // the new procedure may draw the frame itself
      // ApplyStyles may have run the new procedure, and that may have destroyed the window.
      if (!Live(window)) return previous;
      if (window->adopted && window->widget) {
        // A procedure of its own means it wants keys, input-method text and
        // mouse moves without a button.
        window->widget->setAttribute(Qt::WA_InputMethodEnabled);
        window->widget->setMouseTracking(true);
        if (window->widget->focusPolicy() == Qt::NoFocus) window->widget->setFocusPolicy(Qt::StrongFocus);
      }
      break;
    case GWLP_USERDATA: window->userData = value; break;
    case GWLP_ID: window->id = value; break;
    case GWL_STYLE: {
      DWORD style = static_cast<DWORD>(value);
      // The state bits are not stored. Disabled and visible are applied to the widget below; the
      // maximize and minimize bits have no effect here.
      window->style = style & ~(WS_VISIBLE | WS_DISABLED | WS_MAXIMIZE | WS_MINIMIZE);
      ApplyStyles(window);
      if (window->widget) {
        window->widget->setEnabled(!(style & WS_DISABLED));
        if ((style & WS_VISIBLE) && !window->widget->isVisible())
          window->widget->show();
        else if (!(style & WS_VISIBLE) && window->widget->isVisible())
          window->widget->hide();
      }
      break;
    }
    case GWL_EXSTYLE:
      window->exStyle = static_cast<DWORD>(value);
      ApplyStyles(window);
      break;
    default: return 0;
  }
  return previous;
}

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  // Styles are widened without sign, so a value with the top bit set stays 0x80000000 instead of
  // filling the upper half with ones.
  LONG_PTR v = (index == GWL_STYLE || index == GWL_EXSTYLE) ? static_cast<LONG_PTR>(static_cast<DWORD>(value)) : value;
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, v));
}

namespace {
// Asks the procedure for the client area: a window that keeps all of it
// (or has no full caption) draws its own frame.
bool WantsSystemFrame(WindowObject* window) {
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together. A window with only one of them has
  // no full caption.
  if ((window->style & WS_CAPTION) != WS_CAPTION) return false;
  QRect r = window->widget->geometry();
  NCCALCSIZE_PARAMS params;
  // A window at 100,50 sized 800 by 600 gives 100,50,900,650. DefWindowProc moves the top down by
  // the caption height, so the rectangles differ and the system frame stays; a procedure that
  // leaves it untouched gets a frameless window.
  params.rgrc[0] = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  params.rgrc[1] = params.rgrc[0];
  params.rgrc[2] = params.rgrc[0];
  RECT before = params.rgrc[0];
  SendMessage(window->handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
  const RECT& after = params.rgrc[0];
  return after.left != before.left || after.top != before.top || after.right != before.right ||
         after.bottom != before.bottom;
}
}  // namespace

void ApplyStyles(WindowObject* window) {
  QWidget* w = window->widget;
  if (w == nullptr || !w->isWindow()) return;
  Qt::WindowFlags flags = w->windowFlags();
  Qt::WindowFlags wanted = flags;
  wanted.setFlag(Qt::FramelessWindowHint, !WantsSystemFrame(window));
  // Asking for the client area ran the procedure, which may have ended the window or its widget.
  if (!Live(window) || !window->widget) return;
  wanted.setFlag(Qt::WindowStaysOnTopHint, (window->exStyle & WS_EX_TOPMOST) != 0);
  if (window->exStyle & WS_EX_TOOLWINDOW) wanted |= Qt::Tool;
  bool layered = (window->exStyle & WS_EX_LAYERED) != 0;
  bool translucencyChange = layered && !w->testAttribute(Qt::WA_TranslucentBackground);
  // Stops here when nothing changes, sparing the window a needless re-creation.
  if (wanted == flags && !translucencyChange) return;
  // Read beforehand because setWindowFlags hides the widget and may lose its place.
  bool visible = w->isVisible();
  QRect geometry = w->geometry();
  if (translucencyChange) w->setAttribute(Qt::WA_TranslucentBackground);
  // Changing flags re-creates the native window, which also picks up translucency.
  w->setWindowFlags(wanted);
  w->setGeometry(geometry);
  SetOwnerTransient(window);
  if (visible) w->show();
}

void SetOwnerTransient(WindowObject* window) {
  QWidget* w = window->widget;
  WindowObject* owner = Live(window->owner);
  if (w == nullptr || owner == nullptr || owner->widget == nullptr) return;
  QWidget* ownerTop = owner->widget->window();
  // Asking for winId makes Qt create the native window; without one windowHandle() can be null.
  // The owner may be a child widget, so its top-level window is used.
  ownerTop->winId();
  w->winId();
  if (QWindow* handle = w->windowHandle()) handle->setTransientParent(ownerTop->windowHandle());
}

// ---- properties ------------------------------------------------------------------------

BOOL SetProp(HWND hwnd, const char* name, HANDLE value) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr || name == nullptr) return FALSE;
  // Setting a name again replaces the earlier value.
  window->props[name] = value;
  return TRUE;
}

HANDLE GetProp(HWND hwnd, const char* name) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr || name == nullptr) return nullptr;
  auto it = window->props.find(name);
  return it == window->props.end() ? nullptr : it->second;
}

// Hands the value back as it takes the entry out, so the caller can still dispose of what it
// stands for. Null means there was no such entry, or that null was stored.
HANDLE RemoveProp(HWND hwnd, const char* name) {
  WindowObject* window = Live(hwnd);
  if (window == nullptr || name == nullptr) return nullptr;
  auto it = window->props.find(name);
  if (it == window->props.end()) return nullptr;
  HANDLE value = it->second;
  window->props.erase(it);
  return value;
}

}  // namespace platform::win
