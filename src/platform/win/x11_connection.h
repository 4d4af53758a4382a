#pragma once
// Qt's own X connection and atoms, for the few conversations with the X server or the
// window manager that Qt does not hold for us. Only where the xcb platform is built in.
#ifdef TAVRIN_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>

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

// The atom of that name on Qt's X connection, asked of the server once (an atom stands as long
// as the server does); XCB_NONE off X11 or when the server gives no answer.
inline xcb_atom_t CachedAtom(const char* name) {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return XCB_NONE;
  static std::map<std::pair<xcb_connection_t*, std::string>, xcb_atom_t> known;
  const auto key = std::make_pair(c, std::string(name));
  if (const auto it = known.find(key); it != known.end()) return it->second;
  const std::optional<xcb_atom_t> atom = InternAtom(c, name);
  if (!atom) return XCB_NONE;
  known.emplace(key, *atom);
  return *atom;
}

// The window's parent on the server; none for a child of the root window (a top-level window
// without a manager, or a manager's frame), or when the server gives no answer.
inline xcb_window_t ParentOnServer(xcb_connection_t* c, xcb_window_t window) {
  xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
  if (reply == nullptr) return XCB_NONE;
  const xcb_window_t parent = reply->parent == reply->root ? xcb_window_t(XCB_NONE) : reply->parent;
  std::free(reply);
  return parent;
}

// Whether the server has the window mapped now: asked of the server itself, since its events
// about the window (a window manager's unmapping, say) may still be on their way to the program.
inline bool ServerHasMapped(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  if (reply == nullptr) return false;
  const bool mapped = reply->map_state != XCB_MAP_STATE_UNMAPPED;
  std::free(reply);
  return mapped;
}

// Whether the server has the keyboard focus in the window (or a window inside it) now.
inline bool ServerHasFocusIn(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  if (reply == nullptr) return false;
  // The focus may be on a window inside it; its parents are looked up to the root.
  xcb_window_t at = reply->focus;
  std::free(reply);
  for (int depth = 0; depth < 16 && at != XCB_NONE; ++depth, at = ParentOnServer(c, at))
    if (at == window) return true;
  return false;
}

// A request to the window manager about `window` (EWMH and ICCCM client messages of
// 32-bit fields), sent to the root window, where the manager redirects its substructure.
inline void SendToWindowManager(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type,
                                const std::array<std::uint32_t, 5>& data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  for (std::size_t i = 0; i < data.size(); ++i) message.data.data32[i] = data[i];
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
}

}  // namespace platform::win
#endif
