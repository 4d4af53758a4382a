// Whether translucent (layered) windows can be shown: a compositing manager
// must run on X11; Wayland and the offscreen platform always compose. Whether
// a window manager runs, which keeps minimised windows.
#include <QGuiApplication>

#include "platform/win/window_manager.h"
#include "platform/win/window_object.h"

#ifdef TAVRIN_HAVE_XCB
#include <cstdlib>

#include "platform/win/x11_connection.h"
#endif

namespace platform::win {
namespace {

// Whether some X client owns the selection (a compositor owns "_NET_WM_CM_S0",
// a window manager "WM_S0"); true when X11 cannot be asked.
bool X11SelectionOwned(const char* selection) {
#ifdef TAVRIN_HAVE_XCB
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return true;
  const xcb_atom_t atom = CachedAtom(selection);
  if (atom == XCB_NONE) return false;
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom), nullptr);
  bool owned = owner != nullptr && owner->owner != XCB_NONE;
  std::free(owner);
  return owned;
#else
  (void)selection;
  return true;
#endif
}

}  // namespace

bool CompositionAvailable() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  return X11SelectionOwned("_NET_WM_CM_S0");
}

bool WindowManagerPresent() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
  if (platform != QLatin1String("xcb")) return true;
  return X11SelectionOwned("WM_S0");
}

HRESULT DwmIsCompositionEnabled(BOOL* enabled) {
  if (enabled == nullptr) return E_INVALIDARG;
  *enabled = CompositionAvailable() ? TRUE : FALSE;
  return S_OK;
}

}  // namespace platform::win
