/*
 * Reads windows, their properties and the screen's pixels from the X server, sends the requests a
 * task bar or window manager would send, and fakes mouse and keyboard input through XTest.
 * Everything in a session shares one connection, display_, which stays null when it cannot be
 * opened or lacks XTest. Queries then return empty results, but input methods such as Click() and
 * Key() expect an open display. Input follows one pattern: queue the event, XSync so that the
 * server has it, then sleep so that the program can react.
 */
#include "x_session.h"

// Qt before Xlib: Xlib's macros (Status, Bool, None) break Qt's headers.
#include <poll.h>

#include <QImage>
#include <QSysInfo>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "support/event_waits.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

namespace e2e {

namespace {

using namespace std::chrono_literals;

// Time for the program to take in one input event before the next; input
// faster than a person's lets Qt merge presses and releases.
constexpr auto kInputPause = 12ms;
constexpr auto kAltHeld = 250ms;
// The pointer rests on its target before the press, as a hand does: the kit
// follows the pointer by hover states (with fades on its timer) and takes a
// press that comes with the first move only as the end of the old hover.
constexpr auto kHoverPause = 120ms;
// QImage's PNG quality for zlib's quickest compression (level 1; 100 stores the pixels as they are).
constexpr int kScreenshotQuality = 85;

// Prefers the UTF-8 _NET_WM_NAME and falls back to WM_NAME when that is missing or empty. The
// length 1024 counts 32-bit units, so at most 4096 bytes of a title are read. The bytes of the
// fallback are taken as they stand, whatever their encoding.
std::string WindowTitle(Display* display, Window window) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    std::string title(reinterpret_cast<char*>(data), count);
    XFree(data);
    if (!title.empty()) return title;
  }
  XTextProperty text{};
  if (XGetWMName(display, window, &text) && text.value) {
    std::string title(reinterpret_cast<char*>(text.value), text.nitems);
    XFree(text.value);
    return title;
  }
  return {};
}

// Unicode code points of a UTF-8 text (the test's own texts, well formed).
std::vector<unsigned> CodePoints(const std::string& utf8) {
  std::vector<unsigned> points;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = utf8[i];
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The mask strips the length bits of the first byte, and each further byte adds six bits. 金 is
    // E9 87 91: length 3, 0xE9 & 0x0F = 9, then 0x247, then 0x91D1.
    unsigned point = length == 1 ? c : c & (0xFF >> (length + 1));
    // The bound on i + k keeps a sequence cut off at the end of the text from reading past it.
    for (int k = 1; k < length && i + k < utf8.size(); ++k) point = (point << 6) | (utf8[i + k] & 0x3F);
    points.push_back(point);
    i += length;
  }
  return points;
}

// Printable ASCII characters are their own keysyms. Other characters use X's Unicode range, so
// U+91D1 becomes 0x010091D1. Line break and tab are keys, not characters, and need their named
// symbols.
KeySym KeysymOf(unsigned point) {
  if (point == '\n') return XK_Return;
  if (point == '\t') return XK_Tab;
  if (point >= 0x20 && point < 0x7F) return point;
  return 0x01000000 | point;
}

}  // namespace

XSession::XSession() {
  display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  int event = 0, error = 0, major = 0, minor = 0;
  // Without XTest no input can be faked, so the session gives up the connection and counts as not
  // opened.
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    XCloseDisplay(display_);
    display_ = nullptr;
    return;
  }
  // Keycodes without any symbol: the places for characters the keyboard lacks.
  int minCode = 0, maxCode = 0, perCode = 0;
  XDisplayKeycodes(display_, &minCode, &maxCode);
  KeySym* map = XGetKeyboardMapping(display_, minCode, maxCode - minCode + 1, &perCode);
  // Searches from the highest keycode down and stops at eight finds. The map is one flat array
  // with perCode symbols for each keycode, starting at minCode: with minCode 8 and perCode 7,
  // keycode 10 starts at index 14. A keycode is spare only if all its symbols are empty.
  for (int code = maxCode; code >= minCode && spareKeycodes_.size() < 8; --code) {
    bool empty = true;
    for (int k = 0; k < perCode; ++k) empty = empty && map[(code - minCode) * perCode + k] == NoSymbol;
    if (empty) spareKeycodes_.push_back(static_cast<unsigned char>(code));
  }
  XFree(map);
}

XSession::~XSession() {
  if (!display_) return;
  // Only the keycodes this session put a symbol on are emptied again: every change of the
  // keyboard map makes a window manager take in the whole map and grab its keys anew, and
  // openbox, doing so, has been seen to leave a click's press frozen under its grab for good.
  for (unsigned char code : mappedSpares_) {
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display_, code, 2, none, 1);
  }
  // XCloseDisplay syncs first, so the mapping changes above still reach the server.
  XCloseDisplay(display_);
}

namespace {

// One window property read whole (up to 4096 items); empty when the window lacks it.
template <typename Item>
std::vector<Item> WindowProperty(Display* display, Window window, const char* name, Atom type) {
  std::vector<Item> items;
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, name, False);
  // A property of another type than the one asked for also returns Success, but with no items, and
  // so ends as an empty vector like a missing one.
  if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format, &count, &after,
                         &data) != Success)
    return items;
  if (data && format == 32) {
    // Xlib hands 32-bit items as longs.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) items.push_back(static_cast<Item>(longs[i]));
  }
  if (data) XFree(data);
  return items;
}

bool HasProperty(Display* display, Window window, const char* name) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // True means the atom is looked up but not created. If the server does not know the name, no
  // window can carry the property.
  const Atom property = XInternAtom(display, name, True);
  if (property == 0) return false;
  // Asks for a single unit of any type, as only the presence counts: a missing property succeeds
  // too, but leaves actualType at 0.
  const bool found = XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &actualType, &format,
                                        &count, &after, &data) == Success &&
                     actualType != 0;
  if (data) XFree(data);
  return found;
}

}  // namespace

// Finds the program's window inside a top-level one by its WM_STATE property, which window
// managers put on the clients they manage. On a bare server the top-level window is the client
// itself. The result 0 means that no client was found, and Windows() then skips the window.
unsigned long XSession::ClientOf(unsigned long topLevel) const {
  if (!WindowManagerRuns() || HasProperty(display_, topLevel, "WM_STATE")) return topLevel;
  // A frame holds its client a level or two down.
  std::vector<Window> level{topLevel};
  // Searches level by level, down to three levels below the top-level window, so the client
  // nearest to the top is found first.
  for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
    std::vector<Window> next;
    for (Window w : level) {
      Window root = 0, parent = 0;
      Window* children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display_, w, &root, &parent, &children, &count)) continue;
      for (unsigned i = 0; i < count; ++i) {
        if (HasProperty(display_, children[i], "WM_STATE")) {
          const Window client = children[i];
          XFree(children);
          return client;
        }
        next.push_back(children[i]);
      }
      if (children) XFree(children);
    }
    level = std::move(next);
  }
  return 0;
}

// XQueryTree lists the children from the bottom of the stack to the top, and the result keeps that
// order. Find() and ScreenDriver::AwaitMessageBox() depend on it when they search from the back
// for the topmost match.
std::vector<TopWindow> XSession::Windows() const {
  std::vector<TopWindow> windows;
  if (!display_) return windows;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return windows;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    if (attributes.override_redirect) continue;  // tooltips, menus, the combo boxes' drop-down lists
    const Window client = ClientOf(children[i]);
    if (client == 0) continue;  // the window manager's own windows
    XWindowAttributes clientAttributes{};
    // The client is checked apart from its frame, since a visible frame can hold a client that is
    // not mapped.
    if (!XGetWindowAttributes(display_, client, &clientAttributes) || clientAttributes.map_state != IsViewable)
      continue;
    int x = 0, y = 0;
    Window child = 0;
    // A client's own position is relative to its frame, but clicks need screen coordinates. A
    // client at (4, 24) in a borderless frame at (100, 100) is reported at (104, 124).
    XTranslateCoordinates(display_, client, root, 0, 0, &x, &y, &child);
    windows.push_back({client, WindowTitle(display_, client), x, y, clientAttributes.width, clientAttributes.height});
  }
  if (children) XFree(children);
  return windows;
}

// Takes the order from the manager's list, bottom to top, and the details from Windows(). Listed
// clients that are not shown, such as minimised ones, drop out because Windows() does not hold
// them. Without a manager the server's own order stands.
std::vector<TopWindow> XSession::StackedWindows() const {
  std::vector<TopWindow> mapped = Windows();
  if (!WindowManagerRuns()) return mapped;
  std::vector<TopWindow> stacked;
  for (Window client :
       WindowProperty<Window>(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
    for (const TopWindow& window : mapped)
      if (window.id == client) stacked.push_back(window);
  return stacked;
}

// Looks only at the property a manager sets on the root window. ManagerAnswers() is the one that
// waits for a live reply.
bool XSession::WindowManagerRuns() const {
  if (!display_) return false;
  const auto check =
      WindowProperty<Window>(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return !check.empty() && check.front() != 0;
}

// The property names a small window of the manager's own, and that window's title is the manager's
// name.
std::string XSession::WindowManagerName() const {
  if (!display_) return {};
  const auto check =
      WindowProperty<Window>(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return check.empty() || check.front() == 0 ? std::string() : WindowTitle(display_, check.front());
}

// The manager publishes this on the root window. The result is 0 when no manager has set it or no
// window is active, and it may differ from FocusedWindow(), which asks the server.
unsigned long XSession::ActiveWindow() const {
  if (!display_) return 0;
  const auto active = WindowProperty<Window>(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return active.empty() ? 0 : active.front();
}

namespace {

// A task bar's request about a window, sent to the root window where the manager hears it.
void SendAsTaskBar(_XDisplay* display, unsigned long window, const char* type, const std::vector<long>& data) {
  // Zeroed, so data fields the caller leaves out are sent as 0. A client message carries five
  // longs at format 32, hence the limit in the loop below.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  for (std::size_t i = 0; i < data.size() && i < 5; ++i) event.xclient.data.l[i] = data[i];
  // Sent to the clients that selected either mask on the root window. The server grants
  // SubstructureRedirect to one client at a time, the window manager.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
}

}  // namespace

void XSession::ActivateAsTaskBar(unsigned long window) {
  if (!display_) return;
  constexpr long kFromATaskBar = 2;
  SendAsTaskBar(display_, window, "_NET_ACTIVE_WINDOW", {kFromATaskBar, CurrentTime});
  // XSync shows only that the server has the request. The manager and the program act on it in
  // their own time, for which 48 ms are left.
  std::this_thread::sleep_for(4 * kInputPause);
}

// Sets the focus directly at the server, without a request to the manager. The window must be
// viewable, or the server answers with a BadMatch error.
void XSession::FocusAsWindowManager(unsigned long window) {
  if (!display_) return;
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(4 * kInputPause);
}

std::optional<TopWindow> XSession::TaskBarEntryOf(unsigned long window) const {
  if (!display_) return std::nullopt;
  const auto box = WindowProperty<long>(display_, window, "_NET_WM_ICON_GEOMETRY", XA_CARDINAL);
  // The property holds x, y, width and height. Fewer values, or a width or height of zero or less,
  // mean that there is no entry to click on.
  if (box.size() < 4 || box[2] <= 0 || box[3] <= 0) return std::nullopt;
  TopWindow entry;
  // The id is that of the program's window, while the rectangle below is that of its entry in the
  // task bar.
  entry.id = window;
  entry.x = static_cast<int>(box[0]);
  entry.y = static_cast<int>(box[1]);
  entry.width = static_cast<int>(box[2]);
  entry.height = static_cast<int>(box[3]);
  return entry;
}

// Asks the manager for the frame size of a tiny window that is never mapped, and waits until the
// manager writes the answer on it. A reply shows that the manager is taking in events, which the
// property read by WindowManagerRuns() does not. Without a reply it returns false after the shared
// guard time.
bool XSession::ManagerAnswers() {
  if (!display_) return false;
  const Window root = DefaultRootWindow(display_);
  XSetWindowAttributes attributes{};
  // The event mask is set at creation, before the request goes out, so the answer cannot arrive
  // unnoticed.
  attributes.event_mask = PropertyChangeMask;
  const Window asking = XCreateWindow(display_, root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                      CWEventMask, &attributes);
  const Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
  SendAsTaskBar(display_, asking, "_NET_REQUEST_FRAME_EXTENTS", {});
  bool answered = false;
  const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kWaitGuardMs);
  while (!answered) {
    XEvent event;
    // The queue is checked before each poll, because Xlib may already have read the event from the
    // connection, and poll would then see nothing and wait in vain. Other events stay queued,
    // among them the ones MappingsOf() counts.
    if (XCheckTypedWindowEvent(display_, asking, PropertyNotify, &event)) {
      answered = event.xproperty.atom == extents;
      continue;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(guard - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    // Until the server sends something more, not for a set time.
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    // The result is not needed: after data, a timeout or an interruption, the loop checks the
    // queue and the time left again.
    poll(&connection, 1, static_cast<int>(left));
  }
  XDestroyWindow(display_, asking);
  XSync(display_, False);
  return answered;
}

void XSession::MinimiseAsTaskBar(unsigned long window) {
  if (!display_) return;
  // XIconifyWindow only sends a request to the root window, so nothing is minimised unless a
  // manager acts on it.
  XIconifyWindow(display_, window, DefaultScreen(display_));
  XSync(display_, False);
  std::this_thread::sleep_for(4 * kInputPause);
}

void XSession::MaximiseAsTaskBar(unsigned long window, bool maximised) {
  if (!display_) return;
  constexpr long kRemove = 0, kAdd = 1, kFromATaskBar = 2;
  // One message names both directions, so the manager can change height and width together instead
  // of passing through a half-maximised state.
  SendAsTaskBar(
      display_, window, "_NET_WM_STATE",
      {maximised ? kAdd : kRemove, static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
       static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), kFromATaskBar});
  std::this_thread::sleep_for(4 * kInputPause);
}

// Call this before MappingsOf(). It asks for the window's map events and throws away those already
// queued, so the count starts at zero. The selection replaces what this connection had selected on
// the window before.
void XSession::WatchMappings(unsigned long window) {
  if (!display_) return;
  XSelectInput(display_, window, StructureNotifyMask);
  XSync(display_, False);
  XEvent discarded;
  while (XCheckTypedWindowEvent(display_, window, MapNotify, &discarded)) {
  }
}

int XSession::MappingsOf(unsigned long window) {
  if (!display_) return 0;
  // Brings every event the server has sent so far into the queue, where the loop below can find
  // it.
  XSync(display_, False);
  int mapped = 0;
  XEvent event;
  while (XCheckTypedWindowEvent(display_, window, MapNotify, &event)) ++mapped;
  // Counted events are gone from the queue, so the next call returns only the maps since this one.
  return mapped;
}

void XSession::CloseAsWindowManager(unsigned long window) {
  if (!display_) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // Goes to the window itself and not to the root. With an empty event mask the server delivers it
  // to the client that created the window. It is a request: the program decides whether to close,
  // and may ask a question first.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
  std::this_thread::sleep_for(4 * kInputPause);
}

unsigned long XSession::TransientFor(unsigned long window) const {
  if (!display_) return 0;
  Window owner = 0;
  // The owner a dialog names in its hint, or 0 when the window has none.
  return XGetTransientForHint(display_, window, &owner) ? owner : 0;
}

std::vector<std::string> XSession::NetStates(unsigned long window) const {
  std::vector<std::string> names;
  if (!display_) return names;
  // Atoms are numbers handed out by the running server, so the states are returned by name, which
  // a caller can compare with fixed text.
  for (Atom state : WindowProperty<Atom>(display_, window, "_NET_WM_STATE", XA_ATOM)) {
    char* name = XGetAtomName(display_, state);
    if (!name) continue;
    names.emplace_back(name);
    XFree(name);
  }
  return names;
}

// Climbs from parent to parent until the next one is the root. Under a manager this ends at the
// frame, on a bare server at the window's own top level. The root itself has no parent, so it
// gives 0.
unsigned long XSession::TopLevelOf(unsigned long window) const {
  if (!display_) return 0;
  for (Window at = window; at != 0;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, at, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return at;
    at = parent;
  }
  return 0;
}

// Lists the clients the manager knows, in the manager's order. Unlike Windows() it also holds
// minimised and hidden ones, which the viewable and iconic flags tell apart. Without a manager the
// list is empty.
std::vector<ClientEntry> XSession::ClientList() const {
  std::vector<ClientEntry> entries;
  if (!display_ || !WindowManagerRuns()) return entries;
  // WM_STATE is the name of the property and also its type, so one atom serves as the type asked
  // for below.
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  for (Window client : WindowProperty<Window>(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST", XA_WINDOW)) {
    ClientEntry entry;
    entry.id = client;
    entry.title = WindowTitle(display_, client);
    XWindowAttributes attributes{};
    entry.viewable = XGetWindowAttributes(display_, client, &attributes) && attributes.map_state == IsViewable;
    const auto state = WindowProperty<unsigned long>(display_, client, "WM_STATE", wmState);
    // The first item is the state, and a window without the property counts as not iconic.
    entry.iconic = !state.empty() && state.front() == IconicState;
    for (const std::string& name : NetStates(client))
      entry.skipsTaskBar = entry.skipsTaskBar || name == "_NET_WM_STATE_SKIP_TASKBAR";
    entries.push_back(std::move(entry));
  }
  return entries;
}

namespace {

// A request on a window destroyed meanwhile fails; Xlib's own handler would end the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool XSession::Viewable(unsigned long window) const {
  if (!display_ || window == 0) return false;
  XSync(display_, False);  // every request sent before is answered first
  // The error handler holds for the whole process and all its connections, so it is replaced only
  // around this one request and then put back.
  const XErrorHandler before = XSetErrorHandler(&IgnoreXError);
  XWindowAttributes attributes{};
  const Status read = XGetWindowAttributes(display_, window, &attributes);
  XSync(display_, False);  // a failure is handled while the quiet handler stands
  XSetErrorHandler(before);
  return read != 0 && attributes.map_state == IsViewable;
}

bool XSession::Iconic(unsigned long window) const {
  if (!display_) return false;
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  const auto state = WindowProperty<unsigned long>(display_, window, "WM_STATE", wmState);
  return !state.empty() && state.front() == IconicState;
}

// Reads what the program asks for when its window is first mapped, whereas Iconic() reads the
// state the manager has recorded.
bool XSession::StartsIconic(unsigned long window) const {
  if (!display_) return false;
  XWMHints* hints = XGetWMHints(display_, window);
  if (!hints) return false;
  // initial_state has a meaning only when StateHint is set in the flags.
  const bool iconic = (hints->flags & StateHint) && hints->initial_state == IconicState;
  XFree(hints);
  return iconic;
}

TopWindow XSession::WorkArea() const {
  TopWindow area;
  if (!display_) return area;
  const auto box = WindowProperty<long>(display_, DefaultRootWindow(display_), "_NET_WORKAREA", XA_CARDINAL);
  // The property holds four values for each desktop, and the first desktop's are taken. Without a
  // manager or the property, the area is the whole screen from (0, 0).
  if (WindowManagerRuns() && box.size() >= 4) {
    area.x = static_cast<int>(box[0]);
    area.y = static_cast<int>(box[1]);
    area.width = static_cast<int>(box[2]);
    area.height = static_cast<int>(box[3]);
    return area;
  }
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, DefaultRootWindow(display_), &attributes);
  area.width = attributes.width;
  area.height = attributes.height;
  return area;
}

std::optional<TopWindow> XSession::Find(const std::string& title) const {
  const std::vector<TopWindow> windows = Windows();
  // From the back, so that of several windows with the same title the topmost is returned.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (it->title == title) return *it;
  return std::nullopt;
}

// Looks the window up again by id, since titles can repeat and the window may have moved or
// changed size. Nothing is returned once it is no longer shown, and ScreenDriver::Click() then
// uses the old position.
std::optional<TopWindow> XSession::Current(const TopWindow& window) const {
  for (const TopWindow& shown : Windows())
    if (shown.id == window.id) return shown;
  return std::nullopt;
}

unsigned long XSession::FocusedWindow() const {
  if (!display_) return 0;
  Window focus = 0;
  int revertTo = 0;
  XGetInputFocus(display_, &focus, &revertTo);
  // PointerRoot and the root window mean that no particular window has the focus, and both are
  // reported as 0. Otherwise the result may be a window inside a top-level one, which TopLevelOf()
  // can resolve.
  return focus == PointerRoot || focus == DefaultRootWindow(display_) ? 0 : focus;
}

void XSession::ReleaseHeldInput() {
  if (!display_) return;
  char keys[32] = {};
  XQueryKeymap(display_, keys);
  // The key map has one bit for each keycode: keycode 50 is bit 2 of byte 6. X keycodes start at
  // 8, so the first byte is passed over.
  for (int code = 8; code < 256; ++code)
    if (keys[code / 8] & (1 << (code % 8))) XTestFakeKeyEvent(display_, unsigned(code), False, CurrentTime);
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y, &mask);
  // The button bits lie side by side in the mask: button 1 is 256, button 3 is 1024.
  for (unsigned button = 1; button <= 5; ++button)
    if (mask & (Button1Mask << (button - 1))) XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
}

void XSession::Click(int x, int y, int button) {
  // Two steps onto the target, as a hand arrives: the first one ends whatever
  // the window still took as hovered.
  XTestFakeMotionEvent(display_, -1, x - 3, y - 3, CurrentTime);
  // Without this the motion could wait in Xlib's buffer during the sleep, and both steps would
  // reach the server together.
  XSync(display_, False);
  std::this_thread::sleep_for(kHoverPause);
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(kHoverPause);
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XSync(display_, False);
  // Keeps the press and the release apart. With the two rests before it and the pause after it, a
  // click takes at least 264 ms.
  std::this_thread::sleep_for(kInputPause);
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(kInputPause);
}

// Unlike Click(), it moves in one step and sends press and release without a pause between them,
// so the program can find both waiting at once.
void XSession::QuickClick(int x, int y) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(kHoverPause);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(kInputPause);
}

void XSession::DoubleClick(int x, int y) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  // All four button events are queued and leave with a single XSync, so the test's own delays
  // cannot stretch the gap between the two clicks beyond a double-click interval.
  for (int i = 0; i < 2; ++i) {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  }
  XSync(display_, False);
  std::this_thread::sleep_for(kInputPause);
}

void XSession::PressKeycode(unsigned char keycode, bool shift, bool control) {
  const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
  const KeyCode controlCode = XKeysymToKeycode(display_, XK_Control_L);
  // The modifiers go down before the key and come up after it, in reverse order, so the key is
  // pressed and released while they are held.
  if (control) XTestFakeKeyEvent(display_, controlCode, True, CurrentTime);
  if (shift) XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
  XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
  XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
  if (control) XTestFakeKeyEvent(display_, controlCode, False, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(kInputPause);
}

unsigned char XSession::SpareKeycode() {
  // Key() checks beforehand that there is a spare, because an empty list would fail here and in
  // the modulo below.
  const unsigned char code = spareKeycodes_[nextSpare_];
  // The spares take turns, so a keycode gets a new symbol only after all the others have been
  // used. With eight spares, the ninth request reuses the first keycode.
  nextSpare_ = (nextSpare_ + 1) % spareKeycodes_.size();
  return code;
}

void XSession::Key(unsigned long keysym, bool shift, bool control) {
  KeyCode code = XKeysymToKeycode(display_, keysym);
  if (code != 0) {
    // A symbol on the shifted level needs Shift, as a person's finger would.
    const bool shifted =
        XkbKeycodeToKeysym(display_, code, 0, 0) != keysym && XkbKeycodeToKeysym(display_, code, 0, 1) == keysym;
    // Where the 'a' key carries "a" alone and "A" with Shift, asking for "A" finds it on the
    // second level only, and Shift is added.
    PressKeycode(code, shift || shifted, control);
    return;
  }
  if (spareKeycodes_.empty()) return;
  code = SpareKeycode();
  // The same symbol on both levels, so the character stays the same whether or not Shift is held.
  KeySym symbols[2] = {keysym, keysym};
  XChangeKeyboardMapping(display_, code, 2, symbols, 1);
  // Remembered for the destructor, which empties exactly these keycodes again.
  mappedSpares_.insert(code);
  XSync(display_, False);
  // The program takes in the new keyboard map before the key arrives.
  std::this_thread::sleep_for(4 * kInputPause);
  PressKeycode(code, shift, control);
}

void XSession::AltKey(unsigned long keysym) {
  const KeyCode alt = XKeysymToKeycode(display_, XK_Alt_L);
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  // Only keys the keyboard already has are pressed here. Unlike Key(), it puts no symbol on a
  // spare keycode and adds no Shift.
  if (alt == 0 || code == 0) return;
  XTestFakeKeyEvent(display_, alt, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XSync(display_, False);
  // Alt held a moment after the key, as a hand holds it: a window manager's window cycling
  // (Alt+Tab) takes the keyboard on the key and ends at the release of Alt it then sees.
  std::this_thread::sleep_for(kAltHeld);
  XTestFakeKeyEvent(display_, alt, False, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(kInputPause);
}

void XSession::Type(const std::string& utf8) {
  // One key at a time: a character on the keyboard takes at least 12 ms, one that needs a spare
  // keycode at least 60 ms.
  for (unsigned point : CodePoints(utf8)) Key(KeysymOf(point));
}

// The rectangle must lie within the screen, or XGetImage fails with a BadMatch error. The display
// is a parameter, so a caller on another thread can read through its own connection.
QImage ReadScreenPixels(_XDisplay* display, int x, int y, int width, int height) {
  if (!display || width <= 0 || height <= 0) return {};
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return {};
  QImage picture(width, height, QImage::Format_RGB32);
  // A 24-bit screen comes as 32-bit pixels in this machine's byte order: read as they lie,
  // not pixel by pixel through the server's format.
  const bool asQRgb = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                      image->blue_mask == 0xFF &&
                      (image->byte_order == LSBFirst) == (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
  for (int row = 0; row < height; ++row) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
    // Rows are found by bytes_per_line, because the server may pad them beyond the width of the
    // pixels.
    const auto* lying =
        reinterpret_cast<const std::uint32_t*>(image->data + std::ptrdiff_t(row) * image->bytes_per_line);
    // Format_RGB32 wants 0xFF in the top byte, so a pixel 0x00336699 is stored as 0xFF336699.
    for (int column = 0; column < width; ++column)
      line[column] = 0xFF000000u | (asQRgb ? lying[column] : XGetPixel(image, column, row));
  }
  // Frees the pixels together with the image. The picture holds its own copy and outlives it.
  XDestroyImage(image);
  return picture;
}

// Asks for the screen's size on each call, so a change of resolution is followed.
// RootEvents::Record() uses it for its frames and Screenshot() for its files.
QImage ReadWholeScreen(_XDisplay* display) {
  if (!display) return {};
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, DefaultRootWindow(display), &attributes)) return {};
  return ReadScreenPixels(display, 0, 0, attributes.width, attributes.height);
}

QImage XSession::ScreenArea(int x, int y, int width, int height) const {
  return ReadScreenPixels(display_, x, y, width, height);
}

// False covers a closed display, a failed read and a file that could not be written alike;
// ScreenDriver::Shot() turns it into a test failure.
bool XSession::Screenshot(const std::string& pngPath) const {
  if (!display_) return false;
  const QImage picture = ReadWholeScreen(display_);
  // The quickest compression: a run saves hundreds of screens.
  return !picture.isNull() && picture.save(QString::fromStdString(pngPath), "PNG", kScreenshotQuality);
}

// Calls meanwhile 11 times: before the press, after it, after each of the eight steps and after
// the release. It must hold a function, since calling an empty std::function throws.
void XSession::Drag(int fromX, int fromY, int toX, int toY, const std::function<void()>& meanwhile) {
  XTestFakeMotionEvent(display_, -1, fromX, fromY, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(kHoverPause);
  meanwhile();
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XSync(display_, False);
  meanwhile();
  constexpr int kSteps = 8;
  for (int k = 1; k <= kSteps; ++k) {
    // Multiplying before dividing keeps the last step exact: from 10 to 30 the first step lands on
    // 10 + 20 * 1 / 8 = 12 and the eighth on 30.
    XTestFakeMotionEvent(display_, -1, fromX + (toX - fromX) * k / kSteps, fromY + (toY - fromY) * k / kSteps,
                         CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(kInputPause);
    meanwhile();
  }
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(kInputPause);
  meanwhile();
}

// Leaves only the short input pause. The longer rest on the target is part of Press().
void XSession::MovePointer(int x, int y) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(kInputPause);
}

// Presses at the pointer's present place and leaves the button down. MovePointer() calls that
// follow then drag, until Release() or ReleaseHeldInput() lets go.
void XSession::Press() {
  std::this_thread::sleep_for(kHoverPause);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(kInputPause);
}

// Lets go wherever the pointer is now, so the drop point is set by the last MovePointer().
void XSession::Release() {
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(kInputPause);
}

}  // namespace e2e
