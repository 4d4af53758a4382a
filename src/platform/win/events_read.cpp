/*
 * Keeps a running record of what the X connection has reported (which windows are mapped, where
 * the keyboard is, how much the user typed or pressed) and lets callers wait for a point in that
 * stream. One object, owned by the application and made at first need, filters native events; the
 * free functions at the end forward to it. Each event updates the record first and is then told to
 * the watches, so a watch that asks the record sees the new state. Waits are queues of callbacks,
 * matched purely by order to property changes on a hidden window. Without an X connection, Qt
 * supplies the answers.
 */
#include "platform/win/events_read.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <Qt>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/win/window_owners.h"

#ifdef TAVRIN_HAVE_XCB
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/win/x11_connection.h"
#endif

namespace platform::win {
namespace {

// Runs `then` after the event at hand: also after the window-system events Qt makes of the X
// events read with it (a keyboard move, a state change), which it delivers once it has read
// them all.
void AfterTheEventAtHand(std::function<void()> then) {
  // Without an application there is no event loop to queue on, so `then` is dropped without being
  // run.
  if (QCoreApplication::instance() == nullptr) return;
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(then), Qt::QueuedConnection);
}

// A child of the application, so it is deleted with it; the guarded pointer in TheReader then
// turns null by itself.
class EventsRead : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit EventsRead(QCoreApplication* app) : QObject(app) {
    app->installNativeEventFilter(this);
#ifdef TAVRIN_HAVE_XCB
    // Leaves before the Qt filter goes in: with both filters, one key press would be counted from
    // X and again from Qt.
    if (X11Connection() != nullptr) return;
#endif
    app->installEventFilter(this);  // off X the user's input is counted as Qt delivers it
  }
  ~EventsRead() override {
    // When the application deletes its children, instance() can already be null, so it is tested
    // before use.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
  }

  // The callback is queued before the property is changed, and nativeEventFilter takes one from
  // the front for each change reported. Two calls write 1 and 2, and the first report releases the
  // first callback; the number itself is not read back.
  void Await(std::function<void()> then) {
#ifdef TAVRIN_HAVE_XCB
    if (xcb_connection_t* c = X11Connection(); c != nullptr && MarkWindow(c) != XCB_NONE) {
      awaited_.push_back(std::move(then));
      const std::uint32_t count = ++marks_;
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, markWindow_, CachedAtom(kMark), XCB_ATOM_CARDINAL, 32, 1, &count);
      // Without the flush the request could sit in the output buffer while the program idles, and
      // the mark would not come back.
      xcb_flush(c);
      return;
    }
#endif
    AfterTheEventAtHand(std::move(then));
  }

  // The manager answers by setting _NET_FRAME_EXTENTS on the mark window, and that property change
  // releases the front of `answers_`. These waits have a queue apart from the marks because the
  // manager may answer later than the server does.
  void AwaitManager(std::function<void()> then) {
#ifdef TAVRIN_HAVE_XCB
    if (xcb_connection_t* c = X11Connection();
        c != nullptr && MarkWindow(c) != XCB_NONE && ManagerAnswersFrameRequests(c)) {
      answers_.push_back(std::move(then));
      xcb_client_message_event_t request{};
      request.response_type = XCB_CLIENT_MESSAGE;
      request.format = 32;
      request.window = markWindow_;
      request.type = CachedAtom("_NET_REQUEST_FRAME_EXTENTS");
      const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
      // A window manager selects substructure redirection on the root window, so this mask is what
      // brings the message to it.
      xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&request));
      xcb_flush(c);
      return;
    }
#endif
    Await(std::move(then));
  }

  WId Keyboard() const { return keyboard_; }

  // A window no event has told of is asked of the server once and the answer stored; later map and
  // unmap events overwrite it. The answer from Qt is not stored, since no event would keep it
  // current.
  bool Mapped(WId window) {
    if (const auto known = mapped_.find(window); known != mapped_.end()) return known->second;
#ifdef TAVRIN_HAVE_XCB
    if (xcb_connection_t* c = X11Connection()) return mapped_[window] = ServerHasMapped(c, xcb_window_t(window));
#endif
    const QWidget* top = TopLevelOf(window);
    return top != nullptr && top->isVisible();
  }

  std::uint64_t Input() const { return input_; }

  // Numbers start at 1 and are not reused, so 0 can stand for no watch, and ending a watch twice
  // erases nothing.
  int Watch(std::function<bool(const XNews&)> watch) {
    watches_[++lastWatch_] = std::move(watch);
    return lastWatch_;
  }
  void StopWatching(int watch) { watches_.erase(watch); }

  // A window with no focus-in recorded counts as moved to by the keyboard. After a focus-in of
  // mode grab the answer is false, until a normal focus-in turns it true again.
  bool KeyboardMove(WId window) const {
    const auto last = grabFocus_.find(window);
    return last == grabFocus_.end() || !last->second;
  }

  // Returning true keeps the event from Qt. Focus, key and button events return false, so Qt still
  // handles them after they are noted here.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
#ifdef TAVRIN_HAVE_XCB
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client. A close request arrives as 161 (33 with 128
    // added), and the mask brings it back to 33, XCB_CLIENT_MESSAGE.
    switch (event->response_type & 0x7f) {
      case XCB_MAP_NOTIFY: {
        const auto* map = static_cast<const xcb_map_notify_event_t*>(message);
        // The same mapping is also reported to whoever watches the parent; there `event` is the
        // parent, and taking it would tell the news twice.
        if (map->event != map->window) return false;
        mapped_[map->window] = true;
        return Tell({XNews::Kind::Mapped, map->window});
      }
      case XCB_UNMAP_NOTIFY: {
        const auto* unmap = static_cast<const xcb_unmap_notify_event_t*>(message);
        if (unmap->event != unmap->window) return false;
        mapped_[unmap->window] = false;
        return Tell({XNews::Kind::Unmapped, unmap->window});
      }
      case XCB_REPARENT_NOTIFY: {
        const auto* reparent = static_cast<const xcb_reparent_notify_event_t*>(message);
        return reparent->event == reparent->window && Tell({XNews::Kind::Reparented, reparent->window});
      }
      case XCB_CONFIGURE_NOTIFY:
        return Tell({XNews::Kind::Configured, static_cast<const xcb_configure_notify_event_t*>(message)->window});
      case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        // The server may give the number of a destroyed window to a new one, which must not
        // inherit these entries.
        mapped_.erase(destroyed->window);
        grabFocus_.erase(destroyed->window);
        if (keyboard_ == destroyed->window) keyboard_ = 0;
        return Tell({XNews::Kind::Destroyed, destroyed->window});
      }
      case XCB_CLIENT_MESSAGE: {
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        const xcb_atom_t protocols = CachedAtom("WM_PROTOCOLS");
        // The tests run before Tell, so other protocol messages reach Qt without a watch hearing
        // of them.
        return protocols != XCB_NONE && client->type == protocols && client->format == 32 &&
               client->data.data32[0] == CachedAtom("WM_DELETE_WINDOW") &&
               Tell({XNews::Kind::CloseAsked, client->window});
      }
      case XCB_FOCUS_IN:
      case XCB_FOCUS_OUT: Focus(static_cast<const xcb_focus_in_event_t*>(message)); return false;
      case XCB_KEY_PRESS:
      case XCB_BUTTON_PRESS: ++input_; return false;
      case XCB_GE_GENERIC: {
        const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
        constexpr std::uint16_t kKeyPress = 2, kButtonPress = 4, kTouchBegin = 18;  // XInput 2
        // Extensions share this event type and number their own events, so the opcode must match
        // before the event number means anything.
        if (generic->extension == InputExtension() &&
            (generic->event_type == kKeyPress || generic->event_type == kButtonPress ||
             generic->event_type == kTouchBegin))
          ++input_;
        return false;
      }
      case XCB_PROPERTY_NOTIFY: {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->window != markWindow_ || markWindow_ == XCB_NONE) return false;
        // Marks and the manager's answers come back in the order they were asked for.
        std::deque<std::function<void()>>& waits =
            property->atom == CachedAtom("_NET_FRAME_EXTENTS") ? answers_ : awaited_;
        // A change nobody waits for is still kept from Qt, as the mark window is no window of
        // Qt's.
        if (waits.empty()) return true;
        std::function<void()> then = std::move(waits.front());
        waits.pop_front();
        AfterTheEventAtHand(std::move(then));
        return true;
      }
      default: return false;
    }
#else
    (void)eventType;
    (void)message;
    return false;
#endif
  }

  // Off X the user's presses and keys are counted as Qt delivers them.
  bool eventFilter(QObject*, QEvent* event) override {
    // Only events from the window system are spontaneous; those the program sends itself are not
    // counted as the user's.
    if (event->spontaneous() && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
      ++input_;
    return false;
  }

 private:
  // Every watch hears the news, also after one took the event; a watch may end itself or another
  // as it hears it.
  bool Tell(const XNews& news) {
    // The numbers are copied first because a watch may change the map while it runs. One ended
    // meanwhile is no longer found, and one added meanwhile hears from the next event on.
    std::vector<int> ids;
    for (const auto& watch : watches_) ids.push_back(watch.first);
    bool taken = false;
    for (const int id : ids)
      if (const auto watch = watches_.find(id); watch != watches_.end()) {
        const std::function<bool(const XNews&)> hear = watch->second;  // the watch may end meanwhile
        // The call stands left of the `||` so that it is made even when an earlier watch took the
        // event.
        taken = hear(news) || taken;
      }
    return taken;
  }

#ifdef TAVRIN_HAVE_XCB
  static constexpr const char* kMark = "_TAVRIN_EVENTS_READ";

  // Focus events for the pointer's sake (the keyboard is elsewhere) tell nothing, as Qt reads
  // them; those of a grab's start and end are noted as such.
  void Focus(const xcb_focus_in_event_t* focus) {
    if (focus->detail == XCB_NOTIFY_DETAIL_POINTER || focus->detail == XCB_NOTIFY_DETAIL_INFERIOR) return;
    const bool grab = focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB;
    const bool in = (focus->response_type & 0x7f) == XCB_FOCUS_IN;
    // Noted before the return for grabs, so KeyboardMove learns of them while `keyboard_` stays
    // where it was.
    if (in) grabFocus_[focus->event] = grab;
    if (grab) return;
    // A focus-out clears the keyboard only for the window that holds it: if B's focus-in was read
    // before A's focus-out, B stays.
    if (in)
      keyboard_ = focus->event;
    else if (keyboard_ == focus->event)
      keyboard_ = 0;
  }

  // A window of the program's own, never mapped, whose property changes are the marks.
  xcb_window_t MarkWindow(xcb_connection_t* c) {
    // Made at first need, and again if the connection is another one. XCB_NONE tells the callers
    // to fall back to their simpler wait.
    if (markWindow_ != XCB_NONE && markConnection_ == c) return markWindow_;
    if (CachedAtom(kMark) == XCB_NONE) return XCB_NONE;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    markWindow_ = xcb_generate_id(c);
    markConnection_ = c;
    // Without this mask the server would not report the property changes, and no wait would end.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, markWindow_, screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    return markWindow_;
  }

  // Whether the running manager says it answers _NET_REQUEST_FRAME_EXTENTS (_NET_SUPPORTED),
  // asked once.
  bool ManagerAnswersFrameRequests(xcb_connection_t* c) {
    if (managerAnswers_) return *managerAnswers_;
    // Set before the asking, so that each early return leaves a remembered no and the server is
    // not asked again.
    managerAnswers_ = false;
    const xcb_atom_t supported = CachedAtom("_NET_SUPPORTED"), request = CachedAtom("_NET_REQUEST_FRAME_EXTENTS");
    if (supported == XCB_NONE || request == XCB_NONE) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    if (reply == nullptr) return false;
    if (reply->format == 32) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      // The length is in bytes: a reply of 40 bytes holds 10 atoms of 4 bytes.
      const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
      for (int i = 0; i < count; ++i) managerAnswers_ = *managerAnswers_ || atoms[i] == request;
    }
    std::free(reply);
    return *managerAnswers_;
  }

  // The XInput extension's major opcode, which its events carry; 0 without it.
  std::uint8_t InputExtension() {
    if (inputExtension_) return *inputExtension_;
    // Zero is stored first, so a missing extension is remembered too; no extension event carries
    // opcode 0.
    inputExtension_ = std::uint8_t(0);
    if (xcb_connection_t* c = X11Connection()) {
      const char* name = "XInputExtension";
      xcb_query_extension_reply_t* reply =
          xcb_query_extension_reply(c, xcb_query_extension(c, std::uint16_t(std::strlen(name)), name), nullptr);
      if (reply != nullptr && reply->present) inputExtension_ = reply->major_opcode;
      std::free(reply);
    }
    return *inputExtension_;
  }

  xcb_window_t markWindow_ = XCB_NONE;
  xcb_connection_t* markConnection_ = nullptr;
  std::uint32_t marks_ = 0;
  std::optional<std::uint8_t> inputExtension_;
  std::optional<bool> managerAnswers_;
#endif
  // Oldest first; each entry stands for one mark still on its way back from the server.
  std::deque<std::function<void()>> awaited_;
  std::deque<std::function<void()>> answers_;  // waits for the manager's answer
  std::map<WId, bool> mapped_;
  std::map<WId, bool> grabFocus_;  // whether the last focus read for a window was a grab's
  WId keyboard_ = 0;
  std::uint64_t input_ = 0;
  std::map<int, std::function<bool(const XNews&)>> watches_;
  int lastWatch_ = 0;
};

QPointer<EventsRead>& TheReader() {
  static QPointer<EventsRead> reader;
  return reader;
}

// Null without an application. A reader made after an earlier one went starts with an empty record
// and no watches.
EventsRead* Reader() {
  QPointer<EventsRead>& reader = TheReader();
  if (!reader && QCoreApplication::instance()) reader = new EventsRead(QCoreApplication::instance());
  return reader;
}

}  // namespace

void WatchEventsRead() { Reader(); }

int WatchX(std::function<bool(const XNews&)> watch) {
  EventsRead* reader = Reader();
  return reader ? reader->Watch(std::move(watch)) : 0;
}

void StopWatchingX(int watch) {
  // Never a new reader for it: the application may be going.
  if (EventsRead* reader = TheReader()) reader->StopWatching(watch);
}

void AfterEventsRead(std::function<void()> then) {
  if (EventsRead* reader = Reader()) reader->Await(std::move(then));
}

void AfterManagerAnswers(std::function<void()> then) {
  if (EventsRead* reader = Reader()) reader->AwaitManager(std::move(then));
}

// On X the answer is the focus read so far, not Qt's focus window, so it agrees with the order of
// the events.
WId KeyboardReadOffX() {
#ifdef TAVRIN_HAVE_XCB
  if (X11Connection() != nullptr) {
    EventsRead* reader = Reader();
    return reader ? reader->Keyboard() : 0;
  }
#endif
  const QWindow* focus = QGuiApplication::focusWindow();
  return focus ? focus->winId() : 0;
}

// Window 0 is turned away here, so the server is not asked about it and no entry is stored for it.
bool MappedReadOffX(WId window) {
  EventsRead* reader = Reader();
  return reader != nullptr && window != 0 && reader->Mapped(window);
}

std::uint64_t UserInputReadOffX() {
  EventsRead* reader = Reader();
  return reader ? reader->Input() : 0;
}

// Without a reader the answer is true, the same as for a window whose focus was never read.
bool IsKeyboardMove(WId window) {
  EventsRead* reader = Reader();
  return reader == nullptr || reader->KeyboardMove(window);
}

}  // namespace platform::win
