#pragma once
// Qt's own X connection and atoms, for the few conversations with the X server or the
// window manager that Qt does not hold for us. Only where the xcb platform is built in.
#ifdef TAVRIN_HAVE_XCB
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace platform::win {

// Qt's X connection; null off X11 or before the application exists.
inline xcb_connection_t* X11Connection() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The atom of that name; nothing when the server gives no answer.
inline std::optional<xcb_atom_t> InternAtom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  if (reply == nullptr) return std::nullopt;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace platform::win
#endif
