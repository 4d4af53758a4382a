/*
 * Rewrites the owner property of an X11 window from Qt's transient parent, after checking that
 * both native windows exist; every unmet condition ends the call without effect.
 */
#include "platform/win/transient_owner.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/win/window_manager.h"

#ifdef TAVRIN_HAVE_XCB
#include "platform/win/x11_connection.h"
#endif

namespace platform::win {

void AnnounceOwnerAgain(QWidget* window) {
#ifdef TAVRIN_HAVE_XCB
  if (window == nullptr || QGuiApplication::platformName() != QLatin1String("xcb") || !ManagerKeepsOwnedWindows())
    return;
  const QWindow* handle = window->windowHandle();
  const QWindow* owner = handle ? handle->transientParent() : nullptr;
  if (owner == nullptr || handle->winId() == 0 || owner->winId() == 0) return;
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return;
  const auto ownerId = xcb_window_t(owner->winId());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(handle->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                      XCB_ATOM_WINDOW, 32, 1, &ownerId);
  // xcb only queues the request; without the flush the manager might hear of the owner much later.
  xcb_flush(c);
#else
  (void)window;
#endif
}

}  // namespace platform::win
