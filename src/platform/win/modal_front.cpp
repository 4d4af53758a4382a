#include "platform/win/modal_front.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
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
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/win/keyboard_place.h"
#include "platform/win/manager_modality.h"
#include "platform/win/minimised_window.h"
#include "platform/win/window_manager.h"
#include "platform/win/window_object.h"
#include "platform/win/window_owners.h"

#ifdef TAVRIN_HAVE_XCB
#include "platform/win/x11_connection.h"
#endif

namespace platform::win {
namespace {

// A window taken down, and the state it comes back in (maximised or not).
struct TakenDown {
  QPointer<QWidget> window;
  Qt::WindowStates former;
  bool seenOff = false;  // seen off the screen on the way down
};

struct Waiting {
  int id = 0;
  QPointer<QWidget> window;
  // The state it comes back in: as it went down, or as the user last maximised or restored it.
  Qt::WindowStates former;
  std::vector<TakenDown> takenDown;  // the windows its minimise took down with it
  // Until its windows have left the screen: the state changes and activations the window
  // manager makes on their way down bring nothing back.
  bool goingDown = false;
  bool seenOff = false;  // the waiting window seen off the screen on the way down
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

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu: return true;
    default: return false;
  }
}

// The windows that take input while `modal` waits: itself and the windows it owns, the
// popups and tooltips of the moment, and dialogs, which their own modality rules.
bool MayTakeInput(const QWidget* top, const QWidget* modal) {
  const Qt::WindowType type = top->windowType();
  if (type == Qt::Popup || type == Qt::ToolTip || qobject_cast<const QDialog*>(top)) return true;
  return BelongsTo(top, modal);
}

QWidget* TopLevelOf(const QWindow* handle) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == handle) return top;
  return nullptr;
}

bool OffTheScreen(const QWidget* window) {
  return window == nullptr || !window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed();
}

void BringAllBackSoon();

// Ends the way down once the waiting window and the windows taken down have left the screen,
// or after a while at the latest (a manager may keep one up).
void WatchTheWayDown(int id, int checksLeft) {
  constexpr int kCheckEveryMs = 50;
  constexpr int kAskEveryChecks = 5;
  QTimer::singleShot(kCheckEveryMs, qApp, [id, checksLeft] {
    Waiting* waiting = Front();
    if (waiting == nullptr || waiting->id != id || !waiting->goingDown) return;
    // A window seen off the screen and up again was brought back (from the task bar) before
    // the way down ended, which the state changes of the way down do not tell.
    bool othersDown = true, broughtBack = false;
    for (TakenDown& taken : waiting->takenDown) {
      const bool off = OffTheScreen(taken.window);
      broughtBack = broughtBack || (taken.seenOff && !off && taken.window);
      taken.seenOff = taken.seenOff || off;
      othersDown = othersDown && off;
    }
    const bool waitingOff = OffTheScreen(waiting->window);
    broughtBack = broughtBack || (waiting->seenOff && !waitingOff && waiting->window);
    waiting->seenOff = waiting->seenOff || waitingOff;
    if (broughtBack) {
      waiting->goingDown = false;
      BringAllBackSoon();
      return;
    }
    const bool allDown = othersDown && waitingOff;
    // A manager that left the waiting window up, or mapped it again with the others of its
    // family, is asked once more for its minimise once the others are off the screen (a
    // request sent while they go may be undone with them).
    if (othersDown && !allDown && checksLeft % kAskEveryChecks == 0) AskManagerToMinimise(waiting->window);
    if (allDown || checksLeft <= 0) {
      waiting->goingDown = false;
      return;
    }
    WatchTheWayDown(id, checksLeft - 1);
  });
}

// Under a window manager, which keeps them on its task bar, the program's other windows go
// down with the modal window, so that one of them brought back is a way back to it.
void TakeDownTheOthers(Waiting& waiting) {
  waiting.goingDown = true;
  waiting.seenOff = false;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = top->windowType();
    if (top == waiting.window || !top->isVisible() || top->isMinimized() || type == Qt::Popup || type == Qt::ToolTip)
      continue;
    waiting.takenDown.push_back({top, top->windowState()});
    top->showMinimized();
  }
  constexpr int kChecks = 60;  // three seconds
  WatchTheWayDown(waiting.id, kChecks);
}

bool TakenDownWith(const Waiting& waiting, const QWidget* window) {
  return std::any_of(waiting.takenDown.begin(), waiting.takenDown.end(),
                     [window](const TakenDown& taken) { return taken.window == window; });
}

void BringAllBack() {
  Waiting* waiting = Front();
  if (waiting == nullptr) return;
  waiting->goingDown = false;
  // A copy: bringing a window back may run events that change the list.
  const std::vector<TakenDown> takenDown = std::exchange(waiting->takenDown, {});
  const QPointer<QWidget> window = waiting->window;
  const Qt::WindowStates former = waiting->former;
  // Each as it was (the manager may bring a window back unmaximised), the waiting one last: on top.
  for (const TakenDown& taken : takenDown)
    if (taken.window) LeaveMinimised(taken.window, taken.former);
  if (window && Front() && Front()->window == window) {
    LeaveMinimised(window, former);
    BringBack(window);
  } else {
    BringBack(Front() ? Front()->window.data() : nullptr);
  }
}

bool g_bringingSoon = false;

// After the event at hand: the window system finishes the activation it is in first.
void BringAllBackSoon() {
  if (g_bringingSoon) return;
  g_bringingSoon = true;
  QTimer::singleShot(0, qApp, [] {
    g_bringingSoon = false;
    BringAllBack();
  });
}

// Whether the X server maps the window now: a manager's FocusIn may come before the unmapping
// it sent at the same time has reached the program.
bool MappedNow(const QWidget* window) {
#ifdef TAVRIN_HAVE_XCB
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || window->internalWinId() == 0) return window->isVisible();
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(window->internalWinId())), nullptr);
  if (reply == nullptr) return false;
  const bool mapped = reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  return mapped;
#else
  return window->isVisible();
#endif
}

// After the events at hand: a manager that takes the waiting window down (its own minimise, a
// task bar's) hands the keyboard on to another window first, xfwm4 before it unmaps the waiting
// one, openbox before the program hears of the state; that focus brings nothing back.
void BringAllBackUnlessGoingDown() {
  static bool soon = false;
  if (std::exchange(soon, true)) return;
  QTimer::singleShot(0, qApp, [] {
    soon = false;
    const Waiting* waiting = Front();
    if (waiting == nullptr || waiting->goingDown || !waiting->window || waiting->window->isMinimized() ||
        !MappedNow(waiting->window))
      return;
    BringAllBack();
  });
}

// The window manager's close of another window (its ×, a task bar's menu): it would ask a
// question of its own over the one waiting, or hide the window while the program is closing
// already. The waiting one comes to the front instead. Read off the X events themselves, since
// Qt delivers the program's own closes in the same form. The manager's focus on another window
// also comes this way: on the way down it is kept from Qt (below).
class OutsideCloses : public QAbstractNativeEventFilter {
 public:
  OutsideCloses() {
#ifdef TAVRIN_HAVE_XCB
    if (xcb_connection_t* c = X11Connection()) {
      protocols_ = InternAtom(c, "WM_PROTOCOLS").value_or(XCB_NONE);
      deleteWindow_ = InternAtom(c, "WM_DELETE_WINDOW").value_or(XCB_NONE);
      takeFocus_ = InternAtom(c, "WM_TAKE_FOCUS").value_or(XCB_NONE);
    }
#endif
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
#ifdef TAVRIN_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || protocols_ == XCB_NONE) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_UNMAP_NOTIFY) {
      MappingOnTheWayDown(static_cast<const xcb_unmap_notify_event_t*>(message)->window, false);
      return false;
    }
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      MappingOnTheWayDown(static_cast<const xcb_map_notify_event_t*>(message)->window, true);
      return false;
    }
    if ((event->response_type & 0x7f) == XCB_FOCUS_IN) {
      const auto& focus = *static_cast<const xcb_focus_in_event_t*>(message);
      return BlockedOnTheWayDown(focus.event) || FocusIn(focus);
    }
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->type != protocols_ || client->format != 32) return false;
    if (client->data.data32[0] == takeFocus_ && takeFocus_ != XCB_NONE)
      return BlockedOnTheWayDown(client->window) || KeptFromQt(client->window, false);
    if (client->data.data32[0] != deleteWindow_) return false;
    const Waiting* waiting = Front();
    if (waiting == nullptr) return false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->internalWinId() != WId(client->window)) continue;
      if (MayTakeInput(top, waiting->window)) return false;
      BringAllBackSoon();
      return true;
    }
#else
    (void)eventType;
    (void)message;
#endif
    return false;
  }

 private:
#ifdef TAVRIN_HAVE_XCB
  // As the waiting window goes down, the manager hands the keyboard on to another window of the
  // program that is on its way down too (FocusIn, WM_TAKE_FOCUS). Qt passes the keyboard of a
  // window the modal one blocks on to the modal one by asking the manager to activate it, and a
  // manager that shows a window together with its owners and its owned windows (xfwm4) maps
  // them all again: the program's windows would come straight back up. Such a focus is not
  // Qt's to see until the way down ends.
  static bool BlockedOnTheWayDown(xcb_window_t window) {
    const Waiting* waiting = Front();
    if (waiting == nullptr || !waiting->goingDown) return false;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->internalWinId() == WId(window)) return !MayTakeInput(top, waiting->window);
    return false;
  }

  // The way down seen from the X events themselves: the watch above looks every 50 ms, and a
  // window unmapped and mapped again in between (brought back from the task bar at once on a
  // busy machine) would look as if it never went.
  static void MappingOnTheWayDown(xcb_window_t window, bool mapped) {
    Waiting* waiting = Front();
    if (waiting == nullptr || !waiting->goingDown) return;
    bool* seenOff = nullptr;
    if (waiting->window && waiting->window->internalWinId() == WId(window)) seenOff = &waiting->seenOff;
    for (TakenDown& taken : waiting->takenDown)
      if (taken.window && taken.window->internalWinId() == WId(window)) seenOff = &taken.seenOff;
    if (seenOff == nullptr) return;
    if (!mapped) {
      *seenOff = true;
    } else if (*seenOff) {
      waiting->goingDown = false;
      BringAllBackSoon();
    }
  }

  // The window manager gives the keyboard to another window of the program (a click on it: the
  // manager is not told the waiting window is modal), which Qt, holding it blocked, does not
  // report as activated: the waiting one comes to the front.
  static bool FocusIn(const xcb_focus_in_event_t& focus) {
    if (focus.mode != XCB_NOTIFY_MODE_NORMAL && focus.mode != XCB_NOTIFY_MODE_WHILE_GRABBED) return false;
    if (focus.detail == XCB_NOTIFY_DETAIL_INFERIOR || focus.detail >= XCB_NOTIFY_DETAIL_POINTER) return false;
    return KeptFromQt(focus.event, true);
  }

  // Whether Qt's own modality blocks the window (a modal window open that is neither it nor
  // one of its owners): only such a window's focus makes Qt ask the manager for the modal one.
  // Any other focus reaches Qt, which sends the keys to the window it last saw take the keyboard.
  static bool BlockedByQt(const QWidget* top) {
    const QWindow* modal = QGuiApplication::modalWindow();
    if (modal == nullptr) return false;
    for (const QWindow* w = top->windowHandle(); w != nullptr; w = w->transientParent())
      if (w == modal) return false;
    return true;
  }

  // The keyboard given to a window the waiting one blocks (FocusIn, WM_TAKE_FOCUS): on its
  // FocusIn the waiting one comes to the front unless it turns out to be on its way down. While
  // Qt holds a window modal both are kept from Qt, which would ask the manager at once to
  // activate that window: a manager that hands the keyboard on as it minimises it (xfwm4)
  // would bring it straight back.
  static bool KeptFromQt(xcb_window_t window, bool bringBack) {
    const Waiting* waiting = Front();
    if (waiting == nullptr || waiting->goingDown) return false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->internalWinId() != WId(window)) continue;
      if (top->isMinimized() || MayTakeInput(top, waiting->window)) return false;
      if (bringBack) BringAllBackUnlessGoingDown();
      return BlockedByQt(top);
    }
    return false;
  }

  xcb_atom_t protocols_ = XCB_NONE;
  xcb_atom_t deleteWindow_ = XCB_NONE;
  xcb_atom_t takeFocus_ = XCB_NONE;
#endif
};

// Watches every event of the program while a modal window waits.
class Guard : public QObject {
 public:
  Guard() {
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(&outsideCloses_);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [](QWindow* now) { Activated(now); });
  }
  ~Guard() override { qApp->removeNativeEventFilter(&outsideCloses_); }

  bool eventFilter(QObject* object, QEvent* event) override {
    Waiting* waiting = Front();
    if (waiting == nullptr) return false;
    if (!object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    if (event->type() == QEvent::WindowStateChange) {
      StateChanged(*waiting, widget, static_cast<QWindowStateChangeEvent*>(event)->oldState());
      return false;
    }
    // The user's input only: what the program sends itself goes where it is sent.
    if (!event->spontaneous() || !IsInput(event->type()) || MayTakeInput(widget->window(), waiting->window))
      return false;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) BringAllBackSoon();
    event->accept();  // a shortcut override taken here keeps the key from any shortcut
    return true;
  }

 private:
  static void StateChanged(Waiting& waiting, const QWidget* widget, Qt::WindowStates before) {
    if (widget == waiting.window && widget->isMinimized()) {
      if (!(before & Qt::WindowMinimized)) waiting.former = before;
      if (WindowManagerPresent() && waiting.takenDown.empty() && !waiting.goingDown) TakeDownTheOthers(waiting);
      return;
    }
    // The manager's own changes to the windows on their way down bring nothing back; a window
    // that was down already (brought back from the task bar meanwhile) does.
    if (waiting.goingDown && (widget == waiting.window || TakenDownWith(waiting, widget))) return;
    // Any of the program's windows brought back (from the task bar) while the waiting one is
    // down, also one that was minimised before it: the others and the waiting one come with it.
    const Qt::WindowType type = widget->windowType();
    if (!widget->isWindow() || widget->isMinimized() || type == Qt::Popup || type == Qt::ToolTip) return;
    if (!waiting.takenDown.empty() || (waiting.window && waiting.window->isMinimized())) BringAllBackSoon();
  }

  static void Activated(QWindow* now) {
    Waiting* waiting = Front();
    if (now == nullptr || waiting == nullptr) return;
    const QWidget* top = TopLevelOf(now);
    if (top == nullptr) return;
    // The window manager hands the focus on to a window on its way down.
    if (top->isMinimized() || waiting->goingDown) return;
    if (MayTakeInput(top, waiting->window) && (top != waiting->window || waiting->takenDown.empty())) return;
    BringAllBackSoon();
  }

  OutsideCloses outsideCloses_;
};

void Guarding(bool on) {
  static Guard* guard = nullptr;
  if (on && guard == nullptr && qApp) guard = new Guard;
  if (!on && guard) {
    delete guard;
    guard = nullptr;
  }
}

}  // namespace

ModalInFront::ModalInFront(QWidget* window) {
  if (window == nullptr) return;
  static int lastId = 0;
  id_ = ++lastId;
  QWidget* top = window->window();
  Stack().push_back({id_, top, top->windowState() & ~Qt::WindowMinimized, {}});
  KeepModalityFromTheManager(top);
  Guarding(true);
}

void KeepStateOnReturn(QWidget* window) {
  Waiting* waiting = Front();
  if (window == nullptr || waiting == nullptr || waiting->window != window->window() || window->isMinimized()) return;
  waiting->former = window->window()->windowState() & ~Qt::WindowActive;
}

ModalInFront::~ModalInFront() {
  std::vector<Waiting>& stack = Stack();
  const auto it = std::find_if(stack.rbegin(), stack.rend(), [this](const Waiting& w) { return w.id == id_; });
  if (it == stack.rend()) return;
  // The windows it took down come back with the program when it goes.
  const std::vector<TakenDown> takenDown = it->takenDown;
  stack.erase(std::next(it).base());
  for (const TakenDown& taken : takenDown)
    if (taken.window) LeaveMinimised(taken.window, taken.former);
  if (stack.empty()) Guarding(false);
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
