#include "platform/win/stacking_order.h"

#include <QWidget>
#include <algorithm>

#ifdef TAVRIN_HAVE_XCB
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/win/x11_connection.h"
#endif

namespace platform::win {

void SortByStacking(std::vector<QWidget*>& windows) {
#ifdef TAVRIN_HAVE_XCB
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return;
  const std::optional<xcb_atom_t> atom = InternAtom(c, "_NET_CLIENT_LIST_STACKING");
  if (!atom) return;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  constexpr std::uint32_t kMostWindows = 4096;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, *atom, XCB_ATOM_WINDOW, 0, kMostWindows), nullptr);
  if (reply == nullptr) return;
  std::vector<xcb_window_t> stacked;
  if (reply->format == 32) {
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    stacked.assign(ids, ids + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  if (stacked.empty()) return;
  const auto place = [&stacked](const QWidget* w) {
    const auto it = std::find(stacked.begin(), stacked.end(), xcb_window_t(w->internalWinId()));
    return it - stacked.begin();
  };
  std::stable_sort(windows.begin(), windows.end(),
                   [&place](const QWidget* a, const QWidget* b) { return place(a) < place(b); });
#else
  (void)windows;
#endif
}

}  // namespace platform::win
