#include "platform/win/modal_front.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <Qt>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win/events_read.h"
#include "platform/win/family_steps.h"
#include "platform/win/keyboard_place.h"
#include "platform/win/minimised_window.h"
#include "platform/win/stacking_order.h"
#include "platform/win/window_manager.h"
#include "platform/win/window_object.h"
#include "platform/win/window_owners.h"

namespace platform::win {
namespace {

// Where the family stands is family::Next's (family_steps.h); this file feeds it what the
// window system and the user do and carries out what it answers.

family::WindowId IdOf(const QWidget* window) { return reinterpret_cast<family::WindowId>(window); }

// A window taken down with the waiting one, and the state it comes back in.
struct Member {
  QPointer<QWidget> window;
  Qt::WindowStates state;
};

struct Waiting {
  int id = 0;
  QPointer<QWidget> window;
  // The state the user last gave it (maximised or restored, by any means): it comes back so.
  Qt::WindowStates state;
  family::State family;
  std::vector<Member> members;  // on the screen when it last went down, lowest in the stack first
  int marksAwaited = 0;         // waits for the events read (AwaitEvents) not over yet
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

Waiting* WaitingById(int id) {
  for (Waiting& waiting : Stack())
    if (waiting.id == id) return &waiting;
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

QWidget* WindowOf(family::WindowId id) {
  if (id == 0) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (IdOf(top) == id) return top;
  return nullptr;
}

const Member* MemberOf(const Waiting& waiting, family::WindowId id) {
  for (const Member& member : waiting.members)
    if (member.window && IdOf(member.window) == id) return &member;
  return nullptr;
}

// The program's other windows on the screen, lowest in the stack first: those that go down
// with the waiting one, kept with the state each comes back in.
std::vector<family::WindowId> OthersOnScreen(Waiting& waiting) {
  std::vector<QWidget*> others;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != waiting.window && FamilyWindow(top) && top->isVisible() && !top->isMinimized()) others.push_back(top);
  SortByStacking(others);
  std::vector<family::WindowId> ids;
  waiting.members.clear();
  for (QWidget* top : others) {
    ids.push_back(IdOf(top));
    waiting.members.push_back({top, top->windowState() & ~Qt::WindowActive});
  }
  return ids;
}

// Where the keyboard goes when the waiting window comes back: to the window of its own the
// user chose last (family::State::keyboard), or that asked for it last while it was not on the
// screen yet.
QWidget* KeyboardPlaceOf(const Waiting& waiting) {
  QWidget* window = waiting.window;
  QWidget* held = WindowOf(waiting.family.keyboard);
  if (held && held->isVisible() && BelongsTo(held, window)) return held;
  for (QWidget* owned : OwnedWindows(window, [](const QWidget* w) { return w->isVisible(); }))
    if (AskedLastForKeyboard(owned)) return owned;
  return window;
}

void Feed(Waiting& waiting, const family::Event& event);

// The family back on the screen in the order it went down, `asked` (the window the user
// brought back or turned to) above the others, the waiting window on top with the keyboard.
void BringAllBack(QWidget* asked, const std::vector<Member>& members) {
  Waiting* waiting = Front();
  if (waiting == nullptr) return;
  Feed(*waiting, family::Event::Of(family::Kind::BroughtBack));
  const QPointer<QWidget> window = waiting->window;
  const Qt::WindowStates state = waiting->state;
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

// The way back asked for and not made yet: it runs once the events read with the step that
// asked for it are handled (the manager's other steps of the moment: an activation, a mapping);
// several asked for meanwhile are one, for the window asked last. `round` tells a wait for
// the events read that was dropped from the one that follows it.
struct WayBack {
  bool pending = false;
  int round = 0;
  QPointer<QWidget> asked;
  std::vector<Member> members;
};

WayBack& PendingWayBack() {
  static WayBack wayBack;
  return wayBack;
}

void BringAllBackSoon(QWidget* asked, std::vector<Member> members) {
  WayBack& wayBack = PendingWayBack();
  wayBack.asked = asked;
  wayBack.members.insert(wayBack.members.end(), members.begin(), members.end());
  if (std::exchange(wayBack.pending, true)) return;
  AfterEventsRead([round = wayBack.round] {
    WayBack& due = PendingWayBack();
    if (!due.pending || due.round != round) return;
    due.pending = false;
    const std::vector<Member> taken = std::exchange(due.members, {});
    BringAllBack(std::exchange(due.asked, nullptr), taken);
  });
}

// The way back not made after all: the windows it was to bring back are members of the family
// again, and come back with it in the state they went down in.
void DropWayBack(Waiting& waiting) {
  WayBack& wayBack = PendingWayBack();
  if (!std::exchange(wayBack.pending, false)) return;
  ++wayBack.round;
  wayBack.asked = nullptr;
  for (const Member& member : std::exchange(wayBack.members, {}))
    if (member.window && MemberOf(waiting, IdOf(member.window)) == nullptr) waiting.members.push_back(member);
}

// The events the X server sent with a keyboard move (or a mapping) are read, and the steps the
// manager was taking with it: where the keyboard is by them. A manager hands the keyboard on
// before it unmaps the window it minimises, and it may take a while between the two.
void AwaitEvents(Waiting& waiting) {
  ++waiting.marksAwaited;
  AfterManagerAnswers([id = waiting.id] {
    Waiting* waiting = WaitingById(id);
    if (waiting == nullptr || --waiting->marksAwaited > 0) return;
    family::Event read = family::Event::Of(family::Kind::EventsRead, IdOf(TopLevelOf(KeyboardReadOffX())));
    read.waitingMapped = waiting->window && MappedReadOffX(waiting->window->internalWinId());
    Feed(*waiting, read);
  });
}

// One step of the family, and what it answers done.
void Feed(Waiting& waiting, const family::Event& event) {
  family::Step step = family::Next(std::move(waiting.family), event);
  waiting.family = std::move(step.state);
  for (const family::Action& action : step.actions) {
    switch (action.what) {
      case family::Do::TakeDown:
        for (family::WindowId id : action.windows)
          if (const Member* member = MemberOf(waiting, id)) member->window->showMinimized();
        break;
      case family::Do::BringAllBack: {
        std::vector<Member> members;
        for (family::WindowId id : action.windows)
          if (const Member* member = MemberOf(waiting, id)) members.push_back(*member);
        BringAllBackSoon(WindowOf(action.window), std::move(members));
        break;
      }
      case family::Do::RaiseOnTop:
        if (QWidget* asked = WindowOf(action.window); asked && asked->isVisible()) RaiseWithOwned(asked);
        if (waiting.window) RaiseWithOwned(waiting.window);
        break;
      case family::Do::AwaitEvents: AwaitEvents(waiting); break;
      case family::Do::DropWayBack: DropWayBack(waiting); break;
      case family::Do::KeepState:
        if (waiting.window) waiting.state = waiting.window->windowState() & ~Qt::WindowActive;
        break;
    }
  }
}

family::Event EventOf(family::Kind kind, const QWidget* window) { return family::Event::Of(kind, IdOf(window)); }

// A window of the family left the screen (X's unmap): taken off by the manager while the
// program still shows it, the waiting window takes the others down with it.
void SeenOff(Waiting& waiting, const QWidget* window) {
  family::Event event = EventOf(family::Kind::Unmapped, window);
  event.shown = window->isVisible();
  if (window == waiting.window && waiting.family.phase == family::Phase::Up && event.shown)
    event.others = OthersOnScreen(waiting);
  Feed(waiting, event);
}

// A window of the family came back on the screen (X's map).
void SeenOn(Waiting& waiting, const QWidget* window) { Feed(waiting, EventOf(family::Kind::Mapped, window)); }

// The user maximised or restored the waiting window on the screen (its drawn buttons, the
// manager's keys or menu, a task bar): the state it comes back in. The program's own minimise
// (its drawn button) takes the family down at once; the manager's, as the window leaves the
// screen (SeenOff): Qt's state follows the manager's properties, and one read late says
// minimised after the window came back. Another window of the program brought back from the
// task bar: the family comes with it; the program's own change is no such step (the way back
// itself restores the others before the waiting window, and taking that for a new request
// would bring the family back again with that window above the one asked for).
void StateChanged(Waiting& waiting, QWidget* widget, Qt::WindowStates before, bool fromTheProgram) {
  if (widget == waiting.window) {
    if (widget->isMinimized()) {
      if (fromTheProgram && waiting.family.phase == family::Phase::Up) {
        family::Event event = EventOf(family::Kind::WaitingMinimised, widget);
        event.others = OthersOnScreen(waiting);
        Feed(waiting, event);
      }
    } else if (!(before & Qt::WindowMinimized)) {
      Feed(waiting, EventOf(family::Kind::WaitingStateChanged, widget));
    }
    return;
  }
  if (fromTheProgram || !FamilyWindow(widget) || widget->isMinimized()) return;
  family::Event event = EventOf(family::Kind::OtherRestored, widget);
  event.waitingMinimised = waiting.window && waiting.window->isMinimized();
  Feed(waiting, event);
}

// The keyboard moved to a window of the program (a click the manager takes, a task-bar entry,
// Alt+Tab, or the manager's hand-over as it minimises the waiting one). The focus a grab takes
// and gives back (a menu or a popup opening or closing) moves nothing anyone asked for: read as
// the user's turn to a blocked window, a menu closing over the window that opens the waiting
// one would bring the family back as that window maps.
void Activated(QWindow* now) {
  Waiting* waiting = Front();
  if (now == nullptr || waiting == nullptr) return;
  QWidget* top = TopLevelOf(now);
  if (top == nullptr || top->isMinimized() || !IsKeyboardMove(top->internalWinId())) return;
  family::Event event = EventOf(family::Kind::KeyboardMoved, top);
  event.blocked = !MayTakeInput(top, waiting->window);
  event.own = FamilyWindow(top) && BelongsTo(top, waiting->window);
  Feed(*waiting, event);
}

// A key typed in a window the waiting one blocks while the waiting one shows (a manager gives
// the keyboard to the window asked for from the task bar before the program hands it on, and
// Alt+Tab may stop on the main window): the user typed at the family on the screen, so the window
// of its own the keyboard comes back to asks for it at once, and the key goes on there. A key
// typed while the waiting window is off the screen only brings the family back.
bool AskForTheTyping(const Waiting& waiting) {
  QWidget* window = waiting.window;
  if (window == nullptr || !window->isVisible() || window->isMinimized() || !MappedReadOffX(window->internalWinId()))
    return false;
  QWidget* place = KeyboardPlaceOf(waiting);
  if (place->isMinimized()) return false;
  TakeKeyboard(place);
  return true;
}

// What the X server tells of the program's windows: their mappings, and the window manager's
// close of a window that is not the waiting one (its ×, a task bar's menu), which would ask a
// question of its own over the one waiting: the waiting one comes to the front instead. Read
// off the X events themselves, since Qt delivers the program's own closes in the same form.
bool HeardOffX(const XNews& news) {
  Waiting* waiting = Front();
  QWidget* top = waiting ? TopLevelOf(news.window) : nullptr;
  if (top == nullptr) return false;
  switch (news.kind) {
    case XNews::Kind::Unmapped: SeenOff(*waiting, top); return false;
    case XNews::Kind::Mapped: SeenOn(*waiting, top); return false;
    case XNews::Kind::CloseAsked:
      if (MayTakeInput(top, waiting->window)) return false;
      Feed(*waiting, EventOf(family::Kind::CloseRequested, top));
      return true;
    default: return false;
  }
}

// The one observer of the family while a modal window waits: the program's events and the X
// server's.
class Guard : public QObject {
 public:
  Guard() : watch_(WatchX(HeardOffX)) {
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [](QWindow* now) { Activated(now); });
  }
  ~Guard() override { StopWatchingX(watch_); }

  bool eventFilter(QObject* object, QEvent* event) override {
    Waiting* waiting = Front();
    if (waiting == nullptr || !object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    if (event->type() == QEvent::WindowStateChange) {
      StateChanged(*waiting, widget, static_cast<QWindowStateChangeEvent*>(event)->oldState(), !event->spontaneous());
      return false;
    }
    // The user's input only: what the program sends itself goes where it is sent.
    if (!event->spontaneous() || !IsInput(event->type())) return false;
    QWidget* top = widget->window();
    if (MayTakeInput(top, waiting->window)) {
      // A press on a window of its own chooses it, also on a caption button that takes no
      // keyboard (a drawn minimise): the keyboard is there when the family comes back.
      if (event->type() == QEvent::MouseButtonPress && FamilyWindow(top) && BelongsTo(top, waiting->window))
        Feed(*waiting, EventOf(family::Kind::Pressed, top));
      return false;
    }
    if (SendOnTypedAhead(widget, event)) return true;  // typed for a window on its way to the screen
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
      Feed(*waiting, EventOf(family::Kind::UserInput, top));
    if (event->type() == QEvent::KeyPress && AskForTheTyping(*waiting) && SendOnTypedAhead(widget, event)) return true;
    event->accept();  // a shortcut override taken here keeps the key from any shortcut
    return true;
  }

 private:
  int watch_ = 0;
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
  waiting.family.managed = ManagerKeepsMinimisedWindows();
  waiting.family.waiting = IdOf(top);
  Stack().push_back(std::move(waiting));
  Guarding(true);
  TellBlocked();
}

ModalInFront::~ModalInFront() {
  std::vector<Waiting>& stack = Stack();
  const auto it = std::find_if(stack.rbegin(), stack.rend(), [this](const Waiting& w) { return w.id == id_; });
  if (it == stack.rend()) return;
  // The windows it took down come back with the program when it goes.
  std::vector<Member> members;
  for (const family::Member& member : it->family.members)
    if (const Member* taken = MemberOf(*it, member.window)) members.push_back(*taken);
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
  if (!ManagerGivesTheKeyboard()) RaiseWithOwned(window);
  TakeKeyboard(window);
}

}  // namespace platform::win
