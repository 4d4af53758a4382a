#include "platform/win/keyboard_place.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/win/events_read.h"
#include "platform/win/modal_front.h"
#include "platform/win/stacking_order.h"
#include "platform/win/window_manager.h"
#include "platform/win/window_object.h"
#include "platform/win/window_owners.h"

#ifdef TAVRIN_HAVE_XCB
#include <xcb/xcb.h>

#include "platform/win/x11_connection.h"
#endif

namespace platform::win {
namespace {

// Without a window manager the program moves the X keyboard focus itself. Qt's
// own request is stamped with the time of the last input it read, and the
// server ignores it when the focus was moved since by a later request; this
// one is stamped with the server's present time.
void FocusOnBareX(QWidget* window) {
#ifdef TAVRIN_HAVE_XCB
  if (QGuiApplication::platformName() != QLatin1String("xcb") || ManagerGivesTheKeyboard()) return;
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
  xcb_flush(c);
#else
  (void)window;
#endif
}

// Under a window manager Qt's request to activate is stamped with the time of the
// last input the program read; a manager that keeps programs from stealing the focus
// refuses it once the user worked in another window since. The program asks for the
// keyboard only where the user's own step leads (a sign-in, a window opened or brought
// back), so it asks as a task bar does, which the manager follows.
void ActivateUnderManager(QWidget* window) {
#ifdef TAVRIN_HAVE_XCB
  // The manager follows such a request on a minimised window too: it would come back.
  if (window->isMinimized()) return;
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !ManagerGivesTheKeyboard()) return;
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return;
  const xcb_atom_t atom = CachedAtom("_NET_ACTIVE_WINDOW");
  if (atom == XCB_NONE) return;
  constexpr std::uint32_t kFromATaskBar = 2;  // the request's source
  SendToWindowManager(c, xcb_window_t(window->winId()), atom, {kFromATaskBar, XCB_CURRENT_TIME});
#else
  (void)window;
#endif
}

bool OnScreen(const QWidget* window) {
  return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

// The windows `window` is owned by, nearest first.
std::vector<QWidget*> OwnersOf(QWidget* window) {
  std::vector<QWidget*> owners;
  const QWindow* handle = window->windowHandle();
  for (const QWindow* owner = handle ? handle->transientParent() : nullptr; owner; owner = owner->transientParent()) {
    QWidget* top = TopLevelOf(owner);
    if (top == nullptr) break;
    owners.push_back(top);
  }
  return owners;
}

// A window manager gives the keyboard to a window it maps: a window asks for the keyboard
// once it is on the screen, and once its owners are (a chart shown after the editor it
// opened as it loaded), or the manager hands the keyboard to the owner mapped after it.
bool ReadyForKeyboard(QWidget* window) {
  if (!OnScreen(window)) return false;
  const std::vector<QWidget*> owners = OwnersOf(window);
  return std::all_of(owners.begin(), owners.end(), [](const QWidget* owner) {
    return !owner->isVisible() || owner->isMinimized() || OnScreen(owner);
  });
}

void Activate(QWidget* window) {
  RaiseWithOwned(window);
  window->activateWindow();
  ActivateUnderManager(window);
  FocusOnBareX(window);
}

// Activates a window that is not ready for the keyboard yet once it is: it and its owners
// are on the screen. A click on another of the program's windows meanwhile turns the user
// away from it: it no longer takes the keyboard, nor comes up over the window clicked, when
// it shows. Keys do not: typed ahead, they belong to the window on its way.
class ActivateWhenExposed : public QObject {
 public:
  explicit ActivateWhenExposed(QWidget* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }

  bool Awaits(const QWidget* window) const { return !cancelled_ && window_ == window; }

  // Another window took the keyboard since: this one no longer does when it shows.
  void Cancel() {
    cancelled_ = true;
    deleteLater();
  }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (cancelled_ || !window_) return false;
    if (ClickElsewhere(receiver, event)) {
      Cancel();
    } else if (event->type() == QEvent::Expose && ReadyForKeyboard(window_)) {
      Cancel();
      Activate(window_);
    }
    return false;
  }

 private:
  // A press by the user on a window of the program other than this one and its own boxes.
  bool ClickElsewhere(QObject* receiver, const QEvent* event) const {
    if (event->type() != QEvent::MouseButtonPress || !event->spontaneous()) return false;
    QWidget* clicked = TopLevelOf(receiver);
    if (clicked == nullptr || clicked == window_) return false;
    const std::vector<QWidget*> owners = OwnersOf(clicked);
    return std::find(owners.begin(), owners.end(), window_.data()) == owners.end();
  }

  QPointer<QWidget> window_;
  bool cancelled_ = false;
};

// The window asked for last gets the keyboard: one asked for earlier that is still
// awaiting the screen gives up.
QPointer<ActivateWhenExposed>& Awaiting() {
  static QPointer<ActivateWhenExposed> awaiting;
  return awaiting;
}

void CancelAwaiting(const QWidget* except) {
  if (Awaiting() && !Awaiting()->Awaits(except)) Awaiting()->Cancel();
}

// The window that asked for the keyboard last; a window still showing that asked after
// a box or dialog opened keeps it when that one closes.
QPointer<QWidget>& LastAsked() {
  static QPointer<QWidget> last;
  return last;
}

// Counts the moves of the keyboard Qt has heard of, from window to window.
int& ActivationsHeard() {
  static int heard = 0;
  return heard;
}

// The count when the last request was made: while it stands, the window system has not
// told Qt of any move since, and the request may still be on its way.
int& ActivationsWhenAsked() {
  static int when = 0;
  return when;
}

// Keys typed ahead. A window that asks for the keyboard (it opens, it comes back) is where the
// user's next keys belong, but the window system hands it the keyboard a moment later: a
// manager maps it first, and may give the keyboard to an owner it maps after it. Keys typed
// meanwhile reach the window the keyboard was in (the one the window was opened from, one a
// waiting window blocks) or the asker's owner; they go on to the widget of the asker that has
// its focus: at once when the asker is on the screen, else as it gets there. Nothing waits on
// anything else: a request given up (the asker hides, the user presses elsewhere) sends what
// it held where it was going.
class TypedAhead : public QObject {
 public:
  TypedAhead() { qApp->installEventFilter(this); }

  // A request for the keyboard: keys typed from now on, and those held, are for `window`.
  void Asked(QWidget* window) {
    if (window == asker_ && Pending()) return;
    asker_ = window;
    from_ = QApplication::activeWindow() != window ? QApplication::activeWindow() : nullptr;
    hadKeyboard_ = HasQtsKeyboard(window);
    ownersOnTheirWay_.clear();
    for (QWidget* owner : OwnersOf(window))
      if (!OnScreen(owner)) ownersOnTheirWay_.emplace_back(owner);
    SendHeldIfOnScreen();
  }

  // True when the key was the asker's: sent on to it, held for it, or (a shortcut check)
  // answered so that the key itself comes.
  bool Take(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) ||
        !event->spontaneous() || !receiver->isWidgetType() || !Pending())
      return false;
    QWidget* typedIn = static_cast<QWidget*>(receiver)->window();
    if (typedIn == asker_ || BelongsTo(typedIn, asker_)) {
      SendHeld();  // the window system caught up: what was held comes first
      return false;
    }
    if (!MeantForTheAsker(typedIn)) return false;
    event->accept();  // a shortcut check answered here keeps the key from any shortcut
    if (type == QEvent::ShortcutOverride) return true;
    const auto* key = static_cast<const QKeyEvent*>(event);
    held_.push_back(
        {receiver, std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                               key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                               key->isAutoRepeat(), key->count())});
    SendHeldIfOnScreen();
    return true;
  }

  // Qt heard the keyboard moved to `now`. Once the asker had it, a move elsewhere is the user's
  // (a click on a manager's frame, another program) and ends the request; but a manager hands
  // the keyboard to a window it maps, and an owner of the asker that was not on the screen yet
  // when it asked does so once: keys typed meanwhile reach that owner and are still the asker's.
  void Moved(QWindow* now) {
    if (!Pending()) return;
    if (now != nullptr && now == asker_->windowHandle()) {
      hadKeyboard_ = true;
      SendHeld();
      return;
    }
    if (!hadKeyboard_) return;
    const QWidget* to = TopLevelOf(now);
    const auto mapped = std::find(ownersOnTheirWay_.begin(), ownersOnTheirWay_.end(), to);
    if (to != nullptr && mapped != ownersOnTheirWay_.end())
      ownersOnTheirWay_.erase(mapped);
    else
      GiveUp();
  }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!Pending()) return false;
    if (event->type() == QEvent::MouseButtonPress && event->spontaneous() && receiver->isWidgetType()) {
      // The user put the keyboard where they pressed: the request is over.
      if (BelongsTo(static_cast<QWidget*>(receiver)->window(), asker_)) SendHeld();
      GiveUp();
      return false;
    }
    if (event->type() == QEvent::Expose && receiver == asker_->windowHandle()) SendHeldIfOnScreen();
    return Take(receiver, event);
  }

 private:
  struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QKeyEvent> key;
  };

  bool Pending() const { return asker_ && asker_->isVisible() && !asker_->isMinimized(); }

  static bool HasQtsKeyboard(const QWidget* window) {
    return QGuiApplication::focusWindow() != nullptr && QGuiApplication::focusWindow() == window->windowHandle();
  }

  // Keys that reach the window the asker was opened from, one of its owners, or a window a
  // waiting window blocks, are the asker's; the shortcut windows of the moment are not.
  bool MeantForTheAsker(const QWidget* typedIn) const {
    const Qt::WindowType type = typedIn->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip) return false;
    if (typedIn == from_ || BelongsTo(asker_, typedIn)) return true;
    const QWidget* waiting = WaitingWindow();
    return waiting != nullptr && !BelongsTo(typedIn, waiting);
  }

  void SendHeldIfOnScreen() {
    if (Pending() && OnScreen(asker_)) SendHeld();
  }

  // The widget of the asker that has its focus, or takes it first once the asker has the keyboard.
  QWidget* Target() const {
    QWidget* focus = asker_->focusWidget();
    if (focus == nullptr || focus->window() != asker_ || !focus->isVisible() || !focus->isEnabled()) {
      for (QWidget* next = asker_->nextInFocusChain(); next && next != asker_; next = next->nextInFocusChain())
        if (next->window() == asker_ && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
          next->setFocus(Qt::TabFocusReason);
          return next;
        }
      return asker_;
    }
    return focus;
  }

  void SendHeld() {
    const std::vector<Held> keys = std::exchange(held_, {});
    for (const Held& key : keys) {
      if (!Pending()) return;
      QCoreApplication::sendEvent(Target(), key.key.get());
    }
  }

  // Held keys go where they were going, as far as that window takes input.
  void GiveUp() {
    asker_ = nullptr;
    from_ = nullptr;
    const std::vector<Held> keys = std::exchange(held_, {});
    const QWidget* waiting = WaitingWindow();
    for (const Held& key : keys) {
      auto* receiver = qobject_cast<QWidget*>(key.receiver.data());
      if (receiver && (waiting == nullptr || BelongsTo(receiver->window(), waiting)))
        QCoreApplication::sendEvent(receiver, key.key.get());
    }
  }

  QPointer<QWidget> asker_;
  QPointer<QWidget> from_;                           // the window the keyboard was in when the asker asked
  bool hadKeyboard_ = false;                         // Qt heard the asker has the keyboard since it asked
  std::vector<QPointer<QWidget>> ownersOnTheirWay_;  // not on the screen yet when it asked
  std::vector<Held> held_;
};

TypedAhead* KeysTypedAhead() {
  static QPointer<TypedAhead> keys;
  if (!keys && qApp) {
    keys = new TypedAhead;
    keys->setParent(qApp);
  }
  return keys;
}

// The last request's moment, the user's presses and keys read off X by then, and how often a
// manager's own move of the keyboard was passed on to the window asked for since.
struct LastRequest {
  QElapsedTimer made;
  std::uint64_t input = 0;
  int passedOn = 0;
};

LastRequest& Request() {
  static LastRequest request;
  return request;
}

// How long after a request a window manager's own move of the keyboard is taken for its
// answer to the window that went (a box closed) rather than for the user's turn.
constexpr qint64 kManagerAnswerMs = 5000;

// Whether, by the X events read, `window` still has the keyboard (another program's window that
// maps now takes it) and stands below `above`, still mapped (a manager minimising it hands the
// keyboard on before it unmaps it).
bool HoldsItBelow(QWidget* window, QWidget* above) {
  if (above->internalWinId() == 0 || window->internalWinId() == 0 || !MappedReadOffX(above->internalWinId()) ||
      KeyboardReadOffX() != window->internalWinId())
    return false;
  std::vector<QWidget*> both{above, window};
  SortByStacking(both);
  return both.back() == above;
}

// A window manager moves the keyboard on its own when a window goes: xfwm4 hands it to the
// owner of a box that closes, or to a window of its choosing when another program's box
// closes, also after the program asked for its window in front, whose request it then
// follows first. Such a move to a window the one asked for stands above, soon after the
// request and with no press or key from the user since, is passed on to the window asked
// for. A user who turns to a window by a click or a task bar raises it: that move stays.
// While a modal window waits its family's own rules decide (ModalInFront).
void PassOnTheManagersMove(QWindow* now) {
  QWidget* const moved = TopLevelOf(now);
  QWidget* const asked = LastAsked();
  const LastRequest& request = Request();
  if (moved == nullptr || asked == nullptr || moved == asked || !ManagerMovesTheKeyboardItself() || WaitingWindow() ||
      UserInputReadOffX() != request.input || request.passedOn >= 2 || !request.made.isValid() ||
      request.made.elapsed() > kManagerAnswerMs || moved->windowType() == Qt::Popup ||
      moved->windowType() == Qt::ToolTip || asked->isMinimized() || !OnScreen(asked) || !HoldsItBelow(moved, asked))
    return;
  const int passedOn = request.passedOn + 1;
  TakeKeyboard(asked);
  Request().passedOn = passedOn;
}

void CountActivations() {
  static bool counting = false;
  if (counting || qApp == nullptr) return;
  counting = true;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* now) {
    ++ActivationsHeard();
    if (TypedAhead* keys = KeysTypedAhead()) keys->Moved(now);
    // Once the events sent with it are read: the manager's other steps of the moment (a raise,
    // an unmapping) are known then. A grab's start or end (a menu opening or closing) is no move.
    const QPointer<QWindow> moved = now;
    if (moved == nullptr || !IsKeyboardMove(moved->winId())) return;
    AfterEventsRead([moved] {
      if (moved && QGuiApplication::focusWindow() == moved) PassOnTheManagersMove(moved);
    });
  });
  QObject::connect(qApp, &QObject::destroyed, [] { counting = false; });
}

// The window the keyboard is in or on its way to: the active window, unless another one
// asked for the keyboard since Qt last heard of a move (the window system has not answered
// yet) or there is no active window on the screen.
QWidget* KeyboardWindow() {
  QWidget* active = QApplication::activeWindow();
  QWidget* last = LastAsked();
  if (last == nullptr || last == active || !last->isVisible()) return active;
  if (active == nullptr || !active->isVisible()) return last;
  const bool unanswered = ActivationsHeard() == ActivationsWhenAsked() && !last->isMinimized();
  return unanswered ? last : active;
}

class KeyboardWhileShown : public QObject {
 public:
  explicit KeyboardWhileShown(QWidget* window) : QObject(window) { window->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Spontaneous shows and hides are the window system's (minimising, say).
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      before_ = KeyboardPlace::Now();
      TakeKeyboard(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
      before_.GiveBack();
    }
    return false;
  }

 private:
  KeyboardPlace before_;
};

}  // namespace

KeyboardPlace KeyboardPlace::Now() {
  KeyboardPlace place;
  place.window_ = KeyboardWindow();
  place.widget_ = place.window_ == QApplication::activeWindow() ? QApplication::focusWidget()
                  : place.window_                               ? place.window_->focusWidget()
                                                                : nullptr;
  return place;
}

bool KeyboardPlace::GiveBack() const {
  if (!window_ || !window_->isVisible()) return false;
  if (LastAsked() && LastAsked() != window_ && LastAsked()->isVisible()) return true;
  TakeKeyboard(window_);
  if (widget_ && widget_->window() == window_ && widget_->isVisible() && widget_->isEnabled())
    widget_->setFocus(Qt::ActiveWindowFocusReason);
  return true;
}

void TakeKeyboard(QWidget* window) {
  if (window == nullptr) return;
  window = window->window();
  CountActivations();
  LastAsked() = window;
  Request() = {};
  Request().made.start();
  Request().input = UserInputReadOffX();
  ActivationsWhenAsked() = ActivationsHeard();
  if (TypedAhead* keys = KeysTypedAhead()) keys->Asked(window);
  CancelAwaiting(window);
  if (ReadyForKeyboard(window)) return Activate(window);
  window->winId();  // the native window, whose exposure is awaited
  if (Awaiting() == nullptr || !Awaiting()->Awaits(window)) Awaiting() = new ActivateWhenExposed(window);
}

void KeyboardTo(QWidget* widget) {
  if (widget == nullptr || !widget->isVisible() || !widget->isEnabled()) return;
  // The window's focus first: keys held for the window go on to it as the window takes the
  // keyboard.
  widget->setFocus(Qt::OtherFocusReason);
  if (!HoldsKeyboard(widget)) TakeKeyboard(widget);
}

namespace {
bool HasFocusIn(const QWidget* widget) {
  const QWidget* focus = QApplication::focusWidget();
  return focus && (focus == widget || widget->isAncestorOf(focus));
}
}  // namespace

KeyboardHandOver::KeyboardHandOver(QWidget* leaving, QWidget* heir) : heir_(heir) {
  if (heir == nullptr || leaving == nullptr) return;
  const QWidget* focus = QApplication::focusWidget();
  elsewhere_ = focus && focus != heir && !HasFocusIn(leaving) && focus->window() == heir->window();
  if (HasFocusIn(leaving)) heir->setFocus(Qt::OtherFocusReason);
}

void KeyboardHandOver::Finish() const {
  if (heir_ && !elsewhere_) heir_->setFocus(Qt::OtherFocusReason);
}

bool HoldsKeyboard(const QWidget* window) {
  if (window == nullptr) return false;
  window = window->window();
  return window->isActiveWindow() || KeyboardWindow() == window;
}

bool SendOnTypedAhead(QObject* receiver, QEvent* event) {
  TypedAhead* keys = KeysTypedAhead();
  return keys != nullptr && keys->Take(receiver, event);
}

bool AskedLastForKeyboard(const QWidget* window) {
  return window != nullptr && LastAsked() == window->window() && window->isVisible();
}

void TakeKeyboardWhileShown(QWidget* window) {
  if (window) new KeyboardWhileShown(window);
}

int RunDialog(QDialog& dialog) {
  const KeyboardPlace keyboard = KeyboardPlace::Now();
  // The program's one modality, as modal forms and the kit's message box wait; Qt's
  // application modality (exec) would block by rules of its own beside it.
  dialog.setWindowModality(Qt::NonModal);
  QEventLoop loop;
  QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
  dialog.show();
  TakeKeyboard(&dialog);
  {
    const ModalInFront front(&dialog);
    if (dialog.isVisible()) loop.exec();
  }
  keyboard.GiveBack();
  return dialog.result();
}

}  // namespace platform::win
