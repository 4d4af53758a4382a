#include "platform/win/minimised_window.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/win/window_manager.h"
#include "platform/win/window_object.h"

#ifdef TAVRIN_HAVE_XCB
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/win/x11_connection.h"
#endif

namespace platform::win {
namespace {

// Qt's X11 layer takes a window it minimised for minimised until a window manager marks
// it normal (ICCCM WM_STATE), and says so again at the next change of the window's state
// properties, however often it is shown meanwhile. Without a window manager the program
// marks it itself, as one would on mapping the window.
void MarkNormalOnBareX(QWidget* window) {
#ifdef TAVRIN_HAVE_XCB
  if (QGuiApplication::platformName() != QLatin1String("xcb") || ManagerKeepsMinimisedWindows()) return;
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return;
  const xcb_atom_t atom = CachedAtom("WM_STATE");
  if (atom == XCB_NONE) return;
  constexpr std::uint32_t kNormalState = 1;
  const std::uint32_t state[2] = {kNormalState, XCB_NONE};  // the state, and no icon window
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom, atom, 32, 2, state);
  xcb_flush(c);
#else
  (void)window;
#endif
}

}  // namespace

void StartNormalWhenShown(QWidget* window) {
#ifdef TAVRIN_HAVE_XCB
  if (window == nullptr || !window->isWindow() || window->isMinimized() || window->internalWinId() == 0) return;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return;
  const auto id = xcb_window_t(window->internalWinId());
  // WM_HINTS: flags, input, initial state, ... (nine 32-bit fields).
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
  if (reply == nullptr) return;
  constexpr std::uint32_t kStateHint = 1u << 1, kNormalState = 1, kIconicState = 3;
  std::uint32_t hints[9] = {};
  const std::size_t fields =
      reply->format == 32 ? std::min<std::size_t>(std::size_t(xcb_get_property_value_length(reply)) / 4, 9) : 0;
  if (fields > 0) std::memcpy(hints, xcb_get_property_value(reply), fields * 4);
  std::free(reply);
  if (fields < 3 || !(hints[0] & kStateHint) || hints[2] != kIconicState) return;
  hints[2] = kNormalState;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, std::uint32_t(fields),
                      hints);
  xcb_flush(c);
#else
  (void)window;
#endif
}

void LeaveMinimised(QWidget* window) {
  if (window == nullptr || !window->isMinimized()) return;
  // Marked first: the state change that follows is then the one the window keeps.
  MarkNormalOnBareX(window);
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

void LeaveMinimised(QWidget* window, Qt::WindowStates former) {
  if (window == nullptr) return;
  former &= ~(Qt::WindowMinimized | Qt::WindowActive);
  if (!window->isMinimized() && (window->windowState() & ~Qt::WindowActive) == former) return;
  if (window->isMinimized()) MarkNormalOnBareX(window);
  window->setWindowState(former);
}

}  // namespace platform::win
