// Whether translucent (layered) windows can be shown: a compositing manager
// must run on X11; Wayland and the offscreen platform always compose.
#include <QGuiApplication>

#include "platform/win/window_object.h"

#ifdef TAVRIN_HAVE_XCB
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#endif

namespace platform::win {
namespace {

bool X11HasCompositor() {
#ifdef TAVRIN_HAVE_XCB
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return true;
  xcb_connection_t* c = x11->connection();
  static const char kAtom[] = "_NET_WM_CM_S0";  // the compositor owns this selection
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(kAtom) - 1, kAtom), nullptr);
  if (atom == nullptr) return false;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
  bool composited = owner != nullptr && owner->owner != XCB_NONE;
  std::free(owner);
  std::free(atom);
  return composited;
#else
  return true;
#endif
}

}  // namespace

bool CompositionAvailable() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  return X11HasCompositor();
}

HRESULT DwmIsCompositionEnabled(BOOL* enabled) {
  if (enabled == nullptr) return E_INVALIDARG;
  *enabled = CompositionAvailable() ? TRUE : FALSE;
  return S_OK;
}

}  // namespace platform::win
