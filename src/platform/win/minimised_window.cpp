#include "platform/win/minimised_window.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/win/window_manager.h"
#include "platform/win/window_object.h"

#ifdef TAVRIN_HAVE_XCB
#include "platform/win/x11_connection.h"
#include <cstdint>
#endif

namespace platform::win {
namespace {

// Qt's X11 layer takes a window it minimised for minimised until a window manager marks
// it normal (ICCCM WM_STATE), and says so again at the next change of the window's state
// properties, however often it is shown meanwhile. Without a window manager the program
// marks it itself, as one would on mapping the window.
void MarkNormalOnBareX(QWidget* window) {
#ifdef TAVRIN_HAVE_XCB
  if (QGuiApplication::platformName() != QLatin1String("xcb") || WindowManagerPresent()) return;
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return;
  const std::optional<xcb_atom_t> atom = InternAtom(c, "WM_STATE");
  if (!atom) return;
  constexpr std::uint32_t kNormalState = 1;
  const std::uint32_t state[2] = {kNormalState, XCB_NONE};  // the state, and no icon window
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), *atom, *atom, 32, 2, state);
  xcb_flush(c);
#else
  (void)window;
#endif
}

}  // namespace

void LeaveMinimised(QWidget* window) {
  if (window == nullptr || !window->isMinimized()) return;
  // Marked first: the state change that follows is then the one the window keeps.
  MarkNormalOnBareX(window);
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

}  // namespace platform::win
