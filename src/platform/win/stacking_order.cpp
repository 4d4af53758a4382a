#include "platform/win/stacking_order.h"

#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <utility>

#ifdef TAVRIN_HAVE_XCB
#include <cstdlib>

#include "platform/win/x11_connection.h"
#endif

namespace platform::win {

#ifdef TAVRIN_HAVE_XCB
namespace {

// The child of the root window holding `window`: the window itself without a window manager,
// else the frame the manager put it in.
xcb_window_t TopOf(xcb_connection_t* c, xcb_window_t window) {
  for (int depth = 0; depth < 16 && window != XCB_NONE; ++depth) {
    const xcb_window_t parent = ParentOnServer(c, window);
    if (parent == XCB_NONE) return window;
    window = parent;
  }
  return XCB_NONE;
}

}  // namespace
#endif

void SortByStacking(std::vector<QWidget*>& windows) {
#ifdef TAVRIN_HAVE_XCB
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || windows.size() < 2) return;
  // The root's children as the server stacks them, lowest first: the order on the screen,
  // which a manager's own list (_NET_CLIENT_LIST_STACKING) may tell late.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (reply == nullptr) return;
  const xcb_window_t* children = xcb_query_tree_children(reply);
  const std::vector<xcb_window_t> stacked(children, children + xcb_query_tree_children_length(reply));
  std::free(reply);
  std::vector<std::pair<QWidget*, std::ptrdiff_t>> placed;
  for (QWidget* w : windows) {
    const xcb_window_t top = w->internalWinId() != 0 ? TopOf(c, xcb_window_t(w->internalWinId())) : XCB_NONE;
    placed.emplace_back(w, std::find(stacked.begin(), stacked.end(), top) - stacked.begin());
  }
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  for (std::size_t i = 0; i < windows.size(); ++i) windows[i] = placed[i].first;
#else
  (void)windows;
#endif
}

}  // namespace platform::win
