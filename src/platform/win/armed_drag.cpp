// A move or size by the mouse starts only while the button is held. A press
// and its release can reach the program together (a quick tap): a window
// manager asked to move the window at the press would find the button already
// up and move it with the pointer until the next click.
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <optional>

#include "platform/win/window_object.h"

#ifdef TAVRIN_HAVE_XCB
#include "platform/win/x11_connection.h"

#include <cstdlib>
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

}  // namespace

void ArmDrag(WindowObject* window, int hitTest) {
  if (window == nullptr) return;
  if (hitTest != HTCAPTION && !EdgesFromHitTest(hitTest)) return;
  window->armedDrag = WindowObject::ArmedDrag{true, hitTest, LastMousePosition()};
}

bool FollowArmedDrag(WindowObject* window, QPoint cursor, Qt::MouseButtons buttons) {
  WindowObject::ArmedDrag& armed = window->armedDrag;
  if (!armed.armed) return false;
  if (!(buttons & Qt::LeftButton)) {
    armed.armed = false;
    return false;
  }
  if ((cursor - armed.press).manhattanLength() < QApplication::startDragDistance()) return false;
  armed.armed = false;
  if (!LeftButtonHeldNow().value_or(true)) return false;  // released already: a quick click
  StartSystemDrag(window, armed.hitTest == HTCAPTION ? Qt::Edges{} : EdgesFromHitTest(armed.hitTest), armed.press);
  return true;
}

void DisarmDrag(WindowObject* window) {
  if (window) window->armedDrag.armed = false;
}

}  // namespace platform::win
