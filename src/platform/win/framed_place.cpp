#include "platform/win/framed_place.h"

#ifdef TAVRIN_HAVE_XCB
#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "platform/win/events_read.h"
#include "platform/win/x11_connection.h"
#endif

namespace platform::win {
namespace {

#ifdef TAVRIN_HAVE_XCB

// A window manager puts each top-level window into a frame of its own and may move that frame
// without a word to the window: the synthetic ConfigureNotify that tells a window its place on
// the screen is owed when the window itself is moved or resized, and a manager that places a new
// frame where the window asked to be sends none. Qt asks the X server for a window's place
// whenever it handles a real ConfigureNotify (one the server sent for a move the program made
// before the window was mapped, say); handled while the manager has framed the window but not
// yet moved the frame, the answer is where the frame stood a moment. The program would then
// take its window to be elsewhere than the user sees it (where it opens a drop list over a box,
// where it centres a window over it) until the window is moved again.
//
// So each frame holding a window of the program is watched, and once the events read with a
// frame's move (or a window's framing or mapping) are handled, a window the server has
// elsewhere than Qt believes hears its place as a manager tells it: a synthetic ConfigureNotify
// in root coordinates. Only a frame standing whole around its window counts: one the manager
// shrinks or grows to draw a minimise or a restore passes places the window never stands at.
class FramedPlaces : public QObject {
 public:
  explicit FramedPlaces(QCoreApplication* app) : QObject(app) {
    watch_ = WatchX([this](const XNews& news) {
      Heard(news);
      return false;
    });
  }
  ~FramedPlaces() override { StopWatchingX(watch_); }

  void Heard(const XNews& news) {
    const auto id = xcb_window_t(news.window);
    switch (news.kind) {
      case XNews::Kind::Reparented: Framed(id); break;
      case XNews::Kind::Mapped:
        if (WindowOf(id)) CheckSoon(id);
        break;
      case XNews::Kind::Configured:
        if (const auto frame = frames_.find(id); frame != frames_.end()) CheckSoon(frame->second);
        break;
      case XNews::Kind::Destroyed: frames_.erase(id); break;
      default: break;
    }
  }

 private:
  // A top-level window of the program, by its native window; null for any other.
  static QWindow* WindowOf(xcb_window_t id) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
      if (window->handle() != nullptr && xcb_window_t(window->winId()) == id) return window;
    return nullptr;
  }

  // The manager's outermost frame around the window: a child of the root window; none for a
  // window that is one itself.
  static xcb_window_t OutermostFrame(xcb_connection_t* c, xcb_window_t window) {
    xcb_window_t frame = ParentOnServer(c, window);
    for (int depth = 0; depth < 8 && frame != XCB_NONE; ++depth) {
      const xcb_window_t up = ParentOnServer(c, frame);
      if (up == XCB_NONE) break;
      frame = up;
    }
    return frame;
  }

  // Whether the frame stands whole around the window: as large as the window and the borders the
  // manager says it draws (_NET_FRAME_EXTENTS; none said, none drawn). A manager drawing a
  // minimise or a restore shrinks or grows the frame as it moves it, and the window's place
  // in such a frame is no place the window stands.
  static bool Whole(xcb_connection_t* c, xcb_window_t frame, xcb_window_t window,
                    const xcb_get_geometry_reply_t& inside) {
    xcb_get_geometry_reply_t* outer = xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr);
    if (outer == nullptr) return false;
    std::uint32_t extents[4] = {0, 0, 0, 0};  // left, right, top, bottom
    if (const xcb_atom_t atom = CachedAtom("_NET_FRAME_EXTENTS"); atom != XCB_NONE) {
      xcb_get_property_reply_t* property =
          xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
      if (property != nullptr && property->format == 32 && xcb_get_property_value_length(property) == 16)
        std::memcpy(extents, xcb_get_property_value(property), sizeof extents);
      std::free(property);
    }
    const long width = long(inside.width) + 2L * inside.border_width + extents[0] + extents[1];
    const long height = long(inside.height) + 2L * inside.border_width + extents[2] + extents[3];
    // The extents may count the frame's own border or leave it out.
    const long border = 2L * outer->border_width;
    const bool whole = (outer->width == width || outer->width + border == width) &&
                       (outer->height == height || outer->height + border == height);
    std::free(outer);
    return whole;
  }

  // The window went into a frame, or back to the root window: the frame's moves are heard from
  // now on, and the window's place is checked once, for a frame moved before that.
  void Framed(xcb_window_t window) {
    xcb_connection_t* c = X11Connection();
    if (c == nullptr || WindowOf(window) == nullptr) return;
    for (auto it = frames_.begin(); it != frames_.end();) it = it->second == window ? frames_.erase(it) : std::next(it);
    const xcb_window_t frame = OutermostFrame(c, window);
    if (frame == XCB_NONE) return;
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // A frame gone meanwhile answers with an error, which is no concern of anyone else.
    std::free(xcb_request_check(c, xcb_change_window_attributes_checked(c, frame, XCB_CW_EVENT_MASK, &mask)));
    frames_[frame] = window;
    CheckSoon(window);
  }

  // Checked once the events read by then are handled: a manager's own notice read with the
  // frame's move comes first.
  void CheckSoon(xcb_window_t window) {
    due_.insert(window);
    if (due_.size() == 1) QTimer::singleShot(0, this, [this] { CheckDue(); });
  }

  void CheckDue() {
    const std::set<xcb_window_t> due = std::move(due_);
    due_.clear();
    for (const xcb_window_t window : due) Check(window);
  }

  void Check(xcb_window_t id) {
    xcb_connection_t* c = X11Connection();
    QWindow* window = WindowOf(id);
    if (c == nullptr || window == nullptr || !window->isVisible()) return;
    const xcb_window_t frame = OutermostFrame(c, id);
    if (frame == XCB_NONE) return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    xcb_translate_coordinates_reply_t* place =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    if (size != nullptr && place != nullptr && Whole(c, frame, id, *size)) {
      const qreal ratio = window->devicePixelRatio();
      const QRect believed = window->geometry();
      const QPoint believedNative(int(std::lround(believed.x() * ratio)), int(std::lround(believed.y() * ratio)));
      if (believedNative != QPoint(place->dst_x, place->dst_y)) {
        xcb_configure_notify_event_t notice{};
        notice.response_type = XCB_CONFIGURE_NOTIFY;
        notice.event = id;
        notice.window = id;
        notice.above_sibling = XCB_NONE;
        notice.x = place->dst_x;
        notice.y = place->dst_y;
        notice.width = size->width;
        notice.height = size->height;
        notice.border_width = size->border_width;
        xcb_send_event(c, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notice));
        xcb_flush(c);
      }
    }
    std::free(size);
    std::free(place);
  }

  std::map<xcb_window_t, xcb_window_t> frames_;  // frame → the program's window in it
  std::set<xcb_window_t> due_;
  int watch_ = 0;
};

#endif

}  // namespace

void KeepFramedPlacesTrue() {
#ifdef TAVRIN_HAVE_XCB
  static QPointer<FramedPlaces> watching;
  if (watching || QCoreApplication::instance() == nullptr || X11Connection() == nullptr) return;
  watching = new FramedPlaces(QCoreApplication::instance());
#endif
}

}  // namespace platform::win
