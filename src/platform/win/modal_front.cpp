#include "platform/win/modal_front.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <Qt>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win/keyboard_place.h"
#include "platform/win/minimised_window.h"
#include "platform/win/stacking_order.h"
#include "platform/win/window_manager.h"
#include "platform/win/window_object.h"
#include "platform/win/window_owners.h"

#ifdef TAVRIN_HAVE_XCB
#include <cstdlib>
#include <optional>

#include "platform/win/x11_connection.h"
#endif

namespace platform::win {
namespace {

// The family of a waiting window is the program's windows: they wait with it, go down with it
// and come back with it. Where the family stands changes only on what the window system
// reports (the windows' mappings, their states, the keyboard's moves) and the user's input:
//
//   Up        -> GoingDown  the waiting window leaves the screen minimised (its drawn button,
//                           the manager's, a task bar's): the others are minimised after it
//   GoingDown -> Down       every window of the family has left the screen
//   GoingDown,
//   Down      -> Up         a window of the family comes back on the screen (a task-bar entry),
//                           or the user presses or types on one: all come back, each in the
//                           state the user last gave it, the one asked for above the others
//                           and the waiting one on top with the keyboard
//
// Without a window manager the family never leaves Up: a minimised window is off the screen
// until the program brings it back, and nothing else goes down with it.
enum class Phase { Up, GoingDown, Down };

// A window of the family taken down with the waiting one, and the state it comes back in.
struct Member {
  QPointer<QWidget> window;
  Qt::WindowStates state;
  bool off = false;  // seen leave the screen since the way down began
};

struct Waiting {
  int id = 0;
  QPointer<QWidget> window;
  // The state the user last gave it (maximised or restored, by any means): it comes back so.
  Qt::WindowStates state;
  Phase phase = Phase::Up;
  bool off = false;             // seen leave the screen since the way down began
  std::vector<Member> members;  // taken down with it, lowest in the stack first
  // The window of its own that held the keyboard last (itself, or one it owns: a chart's
  // editor), which has it again when the family comes back.
  QPointer<QWidget> keyboard;
  // On the way back: the window the user asked for, and the windows brought back that the
  // manager has not mapped yet; a manager raises each as it maps it, so the asked one and the
  // waiting one go above it again.
  QPointer<QWidget> asked;
  std::vector<QPointer<QWidget>> returning;
};

// The modal windows waiting, the newest (the one in front) last.
std::vector<Waiting>& Stack() {
  static std::vector<Waiting> waiting;
  return waiting;
}

Waiting* Front() {
  std::vector<Waiting>& stack = Stack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (it->window) return &*it;
  return nullptr;
}

// The user's input, which a window the waiting one blocks does not take. Presses and keys
// bring the waiting window forward; a pointer passing over takes no part (no hover lights).
bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu: return true;
    default: return false;
  }
}

// The windows that take input while `modal` waits: itself and the windows it owns, the
// popups and tooltips of the moment, and dialogs that Qt runs under its own modality (a file
// dialog's question); the program's own dialogs wait as every modal window does (RunDialog).
bool MayTakeInput(const QWidget* top, const QWidget* modal) {
  const Qt::WindowType type = top->windowType();
  if (type == Qt::Popup || type == Qt::ToolTip || (qobject_cast<const QDialog*>(top) && top->isModal())) return true;
  return BelongsTo(top, modal);
}

bool FamilyWindow(const QWidget* top) {
  const Qt::WindowType type = top->windowType();
  return top->isWindow() && type != Qt::Popup && type != Qt::ToolTip;
}

QWidget* TopLevelOf(const QWindow* handle) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == handle) return top;
  return nullptr;
}

QWidget* TopLevelOf(WId id) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->internalWinId() == id && id != 0) return top;
  return nullptr;
}

// Under a window manager, which keeps them on its task bar, the program's other windows go
// down with the waiting one, so that one of them brought back is a way back to it.
void TakeDownTheOthers(Waiting& waiting) {
  waiting.phase = Phase::GoingDown;
  waiting.returning.clear();
  std::vector<QWidget*> others;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != waiting.window && FamilyWindow(top) && top->isVisible() && !top->isMinimized()) others.push_back(top);
  SortByStacking(others);
  for (QWidget* top : others) waiting.members.push_back({top, top->windowState() & ~Qt::WindowActive});
  for (QWidget* top : others) top->showMinimized();
}

Member* MemberOf(Waiting& waiting, const QWidget* window) {
  for (Member& member : waiting.members)
    if (member.window == window) return &member;
  return nullptr;
}

// Where the keyboard goes when the waiting window comes back: to the window of its own that
// held it last, or that asked for it last while it was not on the screen yet.
QWidget* KeyboardPlaceOf(const Waiting& waiting) {
  QWidget* window = waiting.window;
  const QWidget* held = waiting.keyboard;
  if (held && held->isVisible() && BelongsTo(held, window)) return waiting.keyboard;
  for (QWidget* owned : OwnedWindows(window, [](const QWidget* w) { return w->isVisible(); }))
    if (AskedLastForKeyboard(owned)) return owned;
  return window;
}

// The family back on the screen in the order it went down, `asked` (the window the user
// brought back or turned to) above the others, the waiting window on top with the keyboard.
void BringAllBack(QWidget* asked) {
  Waiting* waiting = Front();
  if (waiting == nullptr) return;
  waiting->phase = Phase::Up;
  // A copy: bringing a window back runs events, which may change the stack.
  const std::vector<Member> members = std::exchange(waiting->members, {});
  const QPointer<QWidget> window = waiting->window;
  const Qt::WindowStates state = waiting->state;
  waiting->asked = asked != window ? asked : nullptr;
  waiting->returning.clear();
  for (const Member& member : members)
    if (member.window && member.window != asked && member.off) waiting->returning.emplace_back(member.window);
  for (const Member& member : members)
    if (member.window && member.window != asked) LeaveMinimised(member.window, member.state);
  // The manager has put the window asked for on the screen already; Qt may not have heard yet.
  if (asked && asked != window && asked->isVisible()) {
    const auto it =
        std::find_if(members.begin(), members.end(), [asked](const Member& m) { return m.window == asked; });
    LeaveMinimised(asked, it != members.end() ? it->state : asked->windowState());
    RaiseWithOwned(asked);
  }
  if (window && Front() && Front()->window == window) {
    LeaveMinimised(window, state);
    BringBack(window);
    if (QWidget* keyboard = KeyboardPlaceOf(*Front()); keyboard != window) TakeKeyboard(keyboard);
  } else {
    BringBack(Front() ? Front()->window.data() : nullptr);
  }
}

// Whether the X server has the window mapped now. Asked of the server itself: its events
// about the window may still be on their way to the program.
bool MappedOnServer(const QWidget* window) {
#ifdef TAVRIN_HAVE_XCB
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || window->internalWinId() == 0) return window->isVisible();
  return ServerHasMapped(c, xcb_window_t(window->internalWinId()));
#else
  return window->isVisible();
#endif
}

// Whether the X server has the keyboard in the window now. Asked of the server itself: Qt may
// tell late of a keyboard move made while the window was on its way down or back, after the
// keyboard moved on.
bool KeyboardOnServerIn(const QWidget* window) {
#ifdef TAVRIN_HAVE_XCB
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || window->internalWinId() == 0) return window->isActiveWindow();
  return ServerHasFocusIn(c, xcb_window_t(window->internalWinId()));
#else
  return window->isActiveWindow();
#endif
}

// After the event at hand, which the window system finishes first (an activation, a press).
// `always`: the user's own press or key. Else a move of the keyboard, which a window manager
// may make as it minimises the waiting window, before it takes it off the screen (xfwm4 hands
// the keyboard on, then unmaps, in one step of its own): it brings nothing back once the
// family turns out to be on its way down, or the server has the waiting window unmapped
// already, whose unmapping the program has not read yet; nor once the server has the keyboard
// elsewhere (Qt's word of a blocked window's activation is late after the family's way back).
void BringAllBackSoon(QWidget* asked, bool always) {
  static bool pending = false;
  static bool pendingAlways = false;
  static QPointer<QWidget> pendingAsked;
  pendingAlways = pendingAlways || always;
  pendingAsked = asked;
  if (std::exchange(pending, true)) return;
  QTimer::singleShot(0, qApp, [] {
    pending = false;
    const bool bring = std::exchange(pendingAlways, false);
    QWidget* const from = std::exchange(pendingAsked, nullptr);
    const Waiting* waiting = Front();
    if (waiting == nullptr) return;
    if (!bring && (waiting->phase != Phase::Up || !waiting->window || !MappedOnServer(waiting->window) || !from ||
                   !KeyboardOnServerIn(from)))
      return;
    BringAllBack(from);
  });
}

// A window of the family left the screen, by the manager's hand while the program shows it.
void SeenOff(Waiting& waiting, const QWidget* window) {
  if (window == waiting.window) {
    waiting.off = true;
    if (waiting.phase == Phase::Up && window->isVisible() && WindowManagerPresent()) TakeDownTheOthers(waiting);
  } else if (Member* member = MemberOf(waiting, window)) {
    member->off = true;
  }
  if (waiting.phase != Phase::GoingDown || !waiting.off) return;
  if (std::all_of(waiting.members.begin(), waiting.members.end(),
                  [](const Member& m) { return m.off || !m.window || !m.window->isVisible(); }))
    waiting.phase = Phase::Down;
}

// A window of the family came back on the screen: one that had left it (a task-bar entry)
// brings the family back.
void SeenOn(Waiting& waiting, QWidget* window) {
  const auto returned = std::find(waiting.returning.begin(), waiting.returning.end(), window);
  if (returned != waiting.returning.end()) {
    waiting.returning.erase(returned);
    if (waiting.asked && waiting.asked->isVisible()) RaiseWithOwned(waiting.asked);
    if (waiting.window) RaiseWithOwned(waiting.window);
  }
  bool* off = nullptr;
  if (window == waiting.window)
    off = &waiting.off;
  else if (Member* member = MemberOf(waiting, window))
    off = &member->off;
  if (off == nullptr) return;
  const bool wasOff = std::exchange(*off, false);
  if (wasOff && waiting.phase != Phase::Up) BringAllBackSoon(window, true);
}

// The user maximised or restored the waiting window on the screen (its drawn buttons, the
// manager's keys or menu, a task bar): the state it comes back in. The program's own minimise
// (its drawn button) takes the family down at once; the manager's, as the window leaves the
// screen (SeenOff): Qt's state follows the manager's properties, and one read late says
// minimised after the window came back.
void StateChanged(Waiting& waiting, QWidget* widget, Qt::WindowStates before, bool fromTheProgram) {
  if (widget == waiting.window) {
    if (widget->isMinimized()) {
      if (fromTheProgram && waiting.phase == Phase::Up && WindowManagerPresent()) TakeDownTheOthers(waiting);
    } else if (!(before & Qt::WindowMinimized) && waiting.phase == Phase::Up && !waiting.off) {
      waiting.state = widget->windowState() & ~Qt::WindowActive;
    }
    return;
  }
  // Another window of the program brought back from the task bar while the waiting one is
  // down, also one that was minimised before the wait: the family comes with it. The windows
  // taken down come back through their mappings. The program's own change is no such step: the
  // way back itself restores the others before the waiting window, and taking that for a new
  // request would bring the family back again with that window above the one asked for.
  if (fromTheProgram || !FamilyWindow(widget) || widget->isMinimized() || MemberOf(waiting, widget)) return;
  if (waiting.phase != Phase::Up || (waiting.window && waiting.window->isMinimized())) BringAllBackSoon(widget, true);
}

// The keyboard given to a window the waiting one blocks (a click the manager takes, a task-bar
// entry, Alt+Tab): the waiting one comes to the front.
void Activated(QWindow* now) {
  Waiting* waiting = Front();
  if (now == nullptr || waiting == nullptr || waiting->phase != Phase::Up) return;
  QWidget* top = TopLevelOf(now);
  if (top == nullptr || top->isMinimized()) return;
  if (FamilyWindow(top) && BelongsTo(top, waiting->window)) waiting->keyboard = top;
  if (MayTakeInput(top, waiting->window)) return;
  BringAllBackSoon(top, false);
}

// What the X server tells of the program's windows: their mappings, and the window manager's
// close of a window that is not the waiting one (its ×, a task bar's menu), which would ask a
// question of its own over the one waiting: the waiting one comes to the front instead. Read
// off the X events themselves, since Qt delivers the program's own closes in the same form.
class XEvents : public QAbstractNativeEventFilter {
 public:
  XEvents() {
#ifdef TAVRIN_HAVE_XCB
    if (xcb_connection_t* c = X11Connection()) {
      protocols_ = InternAtom(c, "WM_PROTOCOLS").value_or(XCB_NONE);
      deleteWindow_ = InternAtom(c, "WM_DELETE_WINDOW").value_or(XCB_NONE);
    }
#endif
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
#ifdef TAVRIN_HAVE_XCB
    if (eventType != "xcb_generic_event_t") return false;
    Waiting* waiting = Front();
    if (waiting == nullptr) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_UNMAP_NOTIFY:
        if (const QWidget* top = TopLevelOf(WId(static_cast<const xcb_unmap_notify_event_t*>(message)->window)))
          SeenOff(*waiting, top);
        return false;
      case XCB_MAP_NOTIFY:
        if (QWidget* top = TopLevelOf(WId(static_cast<const xcb_map_notify_event_t*>(message)->window)))
          SeenOn(*waiting, top);
        return false;
      case XCB_CLIENT_MESSAGE: {
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->type != protocols_ || protocols_ == XCB_NONE || client->format != 32 ||
            client->data.data32[0] != deleteWindow_)
          return false;
        QWidget* top = TopLevelOf(WId(client->window));
        if (top == nullptr || MayTakeInput(top, waiting->window)) return false;
        BringAllBackSoon(nullptr, true);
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

 private:
#ifdef TAVRIN_HAVE_XCB
  xcb_atom_t protocols_ = XCB_NONE;
  xcb_atom_t deleteWindow_ = XCB_NONE;
#endif
};

// The one observer of the family while a modal window waits: the program's events and the X
// server's.
class Guard : public QObject {
 public:
  Guard() {
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(&xEvents_);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [](QWindow* now) { Activated(now); });
  }
  ~Guard() override { qApp->removeNativeEventFilter(&xEvents_); }

  bool eventFilter(QObject* object, QEvent* event) override {
    Waiting* waiting = Front();
    if (waiting == nullptr || !object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    if (event->type() == QEvent::WindowStateChange) {
      StateChanged(*waiting, widget, static_cast<QWindowStateChangeEvent*>(event)->oldState(), !event->spontaneous());
      return false;
    }
    // The user's input only: what the program sends itself goes where it is sent.
    if (!event->spontaneous() || !IsInput(event->type()) || MayTakeInput(widget->window(), waiting->window))
      return false;
    if (SendOnTypedAhead(widget, event)) return true;  // typed for a window on its way to the screen
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
      BringAllBackSoon(widget->window(), true);
    event->accept();  // a shortcut override taken here keeps the key from any shortcut
    return true;
  }

 private:
  XEvents xEvents_;
};

void Guarding(bool on) {
  static Guard* guard = nullptr;
  if (on && guard == nullptr && qApp) guard = new Guard;
  if (!on && guard) {
    delete guard;
    guard = nullptr;
  }
}

// The windows the waiting window in front blocks are told so (QEvent::WindowBlocked), and
// told again as it goes (QEvent::WindowUnblocked), so that what they cannot do meanwhile can
// look it; Qt tells them nothing, as it knows no modality of the program's.
void TellBlocked() {
  static std::vector<QPointer<QWidget>> told;
  const Waiting* waiting = Front();
  std::vector<QPointer<QWidget>> now;
  if (waiting != nullptr && qApp)
    for (QWidget* top : QApplication::topLevelWidgets())
      if (FamilyWindow(top) && !MayTakeInput(top, waiting->window)) now.emplace_back(top);
  const auto in = [](const std::vector<QPointer<QWidget>>& windows, const QWidget* w) {
    return std::find(windows.begin(), windows.end(), w) != windows.end();
  };
  const std::vector<QPointer<QWidget>> before = std::exchange(told, now);
  for (const QPointer<QWidget>& window : before) {
    if (!window || in(now, window)) continue;
    QEvent unblocked(QEvent::WindowUnblocked);
    QCoreApplication::sendEvent(window, &unblocked);
  }
  for (const QPointer<QWidget>& window : now) {
    if (!window || in(before, window)) continue;
    QEvent blocked(QEvent::WindowBlocked);
    QCoreApplication::sendEvent(window, &blocked);
  }
}

}  // namespace

ModalInFront::ModalInFront(QWidget* window) {
  if (window == nullptr) return;
  static int lastId = 0;
  id_ = ++lastId;
  QWidget* top = window->window();
  top->winId();  // the native window, whose mappings tell where the family stands
  Waiting waiting;
  waiting.id = id_;
  waiting.window = top;
  waiting.state = top->windowState() & ~(Qt::WindowMinimized | Qt::WindowActive);
  Stack().push_back(std::move(waiting));
  Guarding(true);
  TellBlocked();
}

ModalInFront::~ModalInFront() {
  std::vector<Waiting>& stack = Stack();
  const auto it = std::find_if(stack.rbegin(), stack.rend(), [this](const Waiting& w) { return w.id == id_; });
  if (it == stack.rend()) return;
  // The windows it took down come back with the program when it goes.
  const std::vector<Member> members = it->members;
  stack.erase(std::next(it).base());
  TellBlocked();
  for (const Member& member : members)
    if (member.window) LeaveMinimised(member.window, member.state);
  if (stack.empty()) Guarding(false);
}

QWidget* WaitingWindow() {
  const Waiting* waiting = Front();
  return waiting ? waiting->window.data() : nullptr;
}

void BringBack(QWidget* window) {
  if (window == nullptr) return;
  window = window->window();
  // Without a window manager a minimised window is off the screen until this brings it back.
  LeaveMinimised(window);
  if (!window->isVisible()) window->show();
  // Without a window manager raised now, not once it is back on the screen: X maps a window
  // again at its old place in the stack, and a box opened over it meanwhile takes the keyboard
  // (and that raise) from it. A manager raises the window it maps and activates itself.
  if (!WindowManagerPresent()) RaiseWithOwned(window);
  TakeKeyboard(window);
}

}  // namespace platform::win
