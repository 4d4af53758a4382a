// A move or size by the mouse belongs to one press of the left button: it moves
// or sizes the window by the pointer's motion from that press, and ends with
// that button. A move asked for by a press on a caption starts only at a motion
// past the drag distance while the press is still held. A press and its
// release can reach the program together (a quick tap), and the release of a
// press that opened another window reaches that window (or none, behind a modal
// one): neither may leave a move waiting for the next drag. A maximised or
// minimised window stays put: no press moves or sizes it, as its system menu
// offers neither.
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "platform/win/window_object.h"

#ifdef TAVRIN_HAVE_XCB
#include <cstdlib>

#include "platform/win/x11_connection.h"
#endif

namespace platform::win {
namespace {

// The left button as the X server has it now, not as the events handled so far
// say; nothing where the window system cannot be asked.
std::optional<bool> LeftButtonHeldNow() {
#ifdef TAVRIN_HAVE_XCB
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
  xcb_connection_t* c = X11Connection();
  const xcb_setup_t* setup = c ? xcb_get_setup(c) : nullptr;
  if (setup == nullptr) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
  xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
  if (pointer == nullptr) return std::nullopt;
  const bool held = (pointer->mask & XCB_KEY_BUT_MASK_BUTTON_1) != 0;
  std::free(pointer);
  return held;
#else
  return std::nullopt;
#endif
}

// Where the program places its own windows (X11, with or without a window
// manager, and the offscreen platform), it moves and sizes them itself: the
// press point stays under the pointer from the first motion on, whatever older
// pointer place the manager would take as the drag's start. Elsewhere only the
// window system can move or size a window.
bool ProgramMovesWindows() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform == QLatin1String("offscreen");
}

// The one press that asked for a move, until it starts, is released or another press comes.
struct Armed {
  HWND window = nullptr;
  int hitTest = 0;
  QPoint press;  // screen point of the press
};
Armed g_armed;

// The window a held drag moves or sizes, until its button goes up wherever the release lands.
HWND g_dragged = nullptr;

// The work area holds a maximised window (or a full-screen one) and a minimised one is off the
// screen: a drag of its edge rows would end that state, leaving the window hanging below the
// task bar.
bool StaysPut(const WindowObject* window) {
  const QWidget* top = window->widget != nullptr ? window->widget->window() : nullptr;
  return top == nullptr || (top->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

bool IsTopLevelOf(HWND hwnd, const QObject* watched) {
  const QWidget* widget = LiveWidget(hwnd);
  return widget != nullptr && watched == widget->window();
}

// Sees every press and release of the left button in the program before the
// window it reaches does, and the armed or dragged window losing the keyboard
// or the screen: a drag never outlives its button, nor its window's activation.
class PressWatch final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          g_armed = {};
          if (event->type() == QEvent::MouseButtonRelease) EndDrag();
        }
        break;
      case QEvent::WindowDeactivate:
      case QEvent::Hide:
        if (IsTopLevelOf(g_armed.window, watched)) g_armed = {};
        if (IsTopLevelOf(g_dragged, watched)) EndDrag();
        break;
      default: break;
    }
    return false;
  }
};

void WatchPresses() {
  static PressWatch* watch = nullptr;
  if (watch != nullptr || QCoreApplication::instance() == nullptr) return;
  watch = new PressWatch;
  watch->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(watch);
}

}  // namespace

void ArmDrag(WindowObject* window, int hitTest) {
  if (window == nullptr) return;
  if (hitTest != HTCAPTION && !EdgesFromHitTest(hitTest)) return;
  if (StaysPut(window)) return;
  WatchPresses();
  g_armed = Armed{window->handle, hitTest, LastMousePosition()};
}

bool FollowArmedDrag(WindowObject* window, QPoint cursor, Qt::MouseButtons buttons) {
  if (window == nullptr || g_armed.window != window->handle) return false;
  const QWidget* widget = window->widget;
  if (!(buttons & Qt::LeftButton) || widget == nullptr || !widget->isEnabled()) {
    g_armed = {};
    return false;
  }
  if ((cursor - g_armed.press).manhattanLength() < QApplication::startDragDistance()) return false;
  const Armed armed = g_armed;
  g_armed = {};
  if (!LeftButtonHeldNow().value_or(true)) return false;  // released already: a quick click
  StartDrag(window, armed.hitTest == HTCAPTION ? Qt::Edges{} : EdgesFromHitTest(armed.hitTest), armed.press);
  return true;
}

void StartDrag(WindowObject* window, Qt::Edges edges, QPoint from) {
  QWidget* top = window != nullptr && window->widget != nullptr ? window->widget->window() : nullptr;
  if (top == nullptr || StaysPut(window)) return;
  if (!ProgramMovesWindows()) {
    // Only the window system can move a window here; what it does not take, the program follows.
    QWindow* handle = top->windowHandle();
    if (handle && (edges ? handle->startSystemResize(edges) : handle->startSystemMove())) return;
  }
  EndDrag();
  if (!Live(window)) return;
  WatchPresses();
  window->drag = WindowObject::ManualDrag{true, edges, from, top->geometry(), top->pos()};
  g_dragged = window->handle;
}

void EndDrag() {
  WindowObject* window = Live(g_dragged);
  g_dragged = nullptr;
  if (window == nullptr || !window->drag.active) return;
  window->drag.active = false;
  DispatchFromEvent(window, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace platform::win
