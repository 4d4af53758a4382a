#include "platform/win/keyboard_place.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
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
#include "platform/win/keyboard_steps.h"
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

keyboard::WindowId IdOf(const QWidget* window) { return reinterpret_cast<keyboard::WindowId>(window); }

bool IsPopup(const QWidget* window) { return window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip; }

// The window a key was typed over. A menu holds the keyboard until the program takes in the
// click that chose its item; keys typed meanwhile reach the menu once it has closed, and were
// typed over the window it opened from: for a submenu, the window its closed menus opened from.
QWidget* TypedOver(QWidget* window) {
  while (IsPopup(window) && !window->isVisible()) {
    QWidget* openedFrom = window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
    if (openedFrom == nullptr || openedFrom == window) break;
    window = openedFrom;
  }
  return window;
}

// Feeds the keyboard's rule (keyboard_steps.h) what Qt and the X server tell, and carries out
// its actions: it activates windows, and holds the keys typed ahead for the window that asked.
class KeyboardRule : public QObject {
 public:
  KeyboardRule() {
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
      keyboard::Event event = EventAbout(keyboard::Kind::KeyboardMoved, TopLevelOf(now));
      // A grab's start or end (a menu opening or closing) is no move.
      event.keyboardMove = now != nullptr && IsKeyboardMove(now->winId());
      Feed(event);
    });
  }

  QWidget* Asker() const { return asker_; }

  void Leaves(QWidget* window, QWidget* returnTo) {
    std::erase_if(leaving_, [](const Leaving& l) { return !l.window || !l.returnTo; });
    if (window && returnTo && window != returnTo) leaving_.push_back({window, returnTo});
  }
  const keyboard::State& State() const { return state_; }

  void Asked(QWidget* window) {
    keyboard::Event event = EventAbout(keyboard::Kind::Asked, window, window);
    QWidget* active = QApplication::activeWindow();
    event.from = active != window ? IdOf(active) : 0;
    event.hasKeyboard =
        QGuiApplication::focusWindow() != nullptr && QGuiApplication::focusWindow() == window->windowHandle();
    for (QWidget* owner : OwnersOf(window))
      if (!OnScreen(owner)) event.ownersOffScreen.push_back(IdOf(owner));
    asker_ = window;
    window->winId();  // the native window, whose exposure is awaited
    Feed(event);
  }

  // True when the key was the asker's: sent on to it, held for it, or (a shortcut check)
  // answered so that the key itself comes.
  bool Take(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) ||
        !event->spontaneous() || !receiver->isWidgetType())
      return false;
    QWidget* returnsTo = ReturnsTo(static_cast<QWidget*>(receiver)->window());
    // Only presses go on from a window on its way out: the release of the key that answered it
    // (Space on a button) must not reach the window returned to.
    if (returnsTo != nullptr && type == QEvent::KeyRelease) return false;
    if (returnsTo == nullptr && (!state_.typingAhead || !asker_)) return false;
    QWidget* typedIn = returnsTo ? returnsTo : TypedOver(static_cast<QWidget*>(receiver)->window());
    keyboard::Event typed = EventAbout(keyboard::Kind::KeyTyped, typedIn);
    typed.leaving = returnsTo != nullptr;
    typed.inAsker = asker_ && BelongsTo(typedIn, asker_);
    typed.popup = IsPopup(typedIn);
    typed.ownerOfAsker = asker_ && BelongsTo(asker_, typedIn);
    const QWidget* waiting = WaitingWindow();
    typed.blocked = waiting != nullptr && !BelongsTo(typedIn, waiting);
    receiver_ = receiver;
    key_ = event;
    const bool held = Feed(typed);
    key_ = nullptr;
    return held;
  }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (state_.asker == 0 && leaving_.empty()) return false;
    if (event->type() == QEvent::MouseButtonPress && event->spontaneous() && receiver->isWidgetType()) {
      QWidget* pressed = static_cast<QWidget*>(receiver)->window();
      keyboard::Event press = EventAbout(keyboard::Kind::Pressed, pressed);
      press.inAsker = asker_ && BelongsTo(pressed, asker_);
      Feed(press);
      return false;
    }
    if (event->type() == QEvent::Expose) {
      Feed(EventAbout(keyboard::Kind::Exposed, TopLevelOf(receiver)));
      return false;
    }
    return Take(receiver, event);
  }

 private:
  struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QKeyEvent> key;
  };

  // A window on its way out and the window it gives the keyboard back to.
  struct Leaving {
    QPointer<QWidget> window;
    QPointer<QWidget> returnTo;
  };

  // The window a key reaching `window` was typed over when `window` is on its way out and the
  // window it returns the keyboard to still shows; null otherwise.
  QWidget* ReturnsTo(const QWidget* window) const {
    for (const Leaving& l : leaving_)
      if (l.window == window && l.returnTo && l.returnTo->isVisible()) return l.returnTo;
    return nullptr;
  }

  // An event about `window`, with what the driver sees of the asker (`asker`, else the one
  // that asked last) now.
  keyboard::Event EventAbout(keyboard::Kind kind, const QWidget* window, QWidget* asker = nullptr) const {
    keyboard::Event event = keyboard::Event::Of(kind, IdOf(window));
    if (asker == nullptr) asker = asker_;
    event.askerShown = asker != nullptr && asker->isVisible() && !asker->isMinimized();
    event.askerOnScreen = asker != nullptr && OnScreen(asker);
    event.askerReady = asker != nullptr && ReadyForKeyboard(asker);
    event.inputRead = UserInputReadOffX();
    return event;
  }

  // Runs the rule's step; true when the key at hand was held.
  bool Feed(const keyboard::Event& event) {
    state_.managerMoves = ManagerMovesTheKeyboardItself();
    // The asker was destroyed: its number may name a new window.
    if (!asker_ && state_.asker != 0)
      state_ = keyboard::Next(std::move(state_), keyboard::Event::Of(keyboard::Kind::AskerGone)).state;
    keyboard::Step step = keyboard::Next(std::move(state_), event);
    state_ = std::move(step.state);
    bool held = false;
    for (const keyboard::Action& action : step.actions) {
      switch (action.what) {
        case keyboard::Do::Activate:
          if (asker_ && IdOf(asker_) == action.window) Activate(asker_);
          break;
        case keyboard::Do::SendHeld:
          if (!held || key_->type() != QEvent::ShortcutOverride) SendHeld();
          break;
        case keyboard::Do::Hold: held = Hold(); break;
        case keyboard::Do::GiveUp: GiveUp(); break;
        case keyboard::Do::AwaitEvents: AwaitEvents(action.window); break;
      }
    }
    return held;
  }

  bool Hold() {
    if (key_ == nullptr) return false;
    key_->accept();  // a shortcut check answered here keeps the key from any shortcut
    if (key_->type() == QEvent::ShortcutOverride) return true;
    const auto* key = static_cast<const QKeyEvent*>(key_);
    held_.push_back(
        {receiver_, std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                                key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                                key->isAutoRepeat(), key->count())});
    return true;
  }

  bool Pending() const { return asker_ && state_.typingAhead && asker_->isVisible() && !asker_->isMinimized(); }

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
    const std::vector<Held> keys = std::exchange(held_, {});
    const QWidget* waiting = WaitingWindow();
    for (const Held& key : keys) {
      auto* receiver = qobject_cast<QWidget*>(key.receiver.data());
      if (receiver && (waiting == nullptr || BelongsTo(receiver->window(), waiting)))
        QCoreApplication::sendEvent(receiver, key.key.get());
    }
  }

  // Once the events sent with the keyboard's move are read: the manager's other steps of the
  // moment (a raise, an unmapping) are known then.
  void AwaitEvents(keyboard::WindowId id) {
    const QPointer<QWidget> moved = TopLevelOf(QGuiApplication::focusWindow());
    if (!moved || IdOf(moved) != id) return;
    AfterEventsRead([this, guard = QPointer<KeyboardRule>(this), moved] {
      if (!guard || !moved) return;
      keyboard::Event read = EventAbout(keyboard::Kind::EventsRead, moved);
      read.stillThere = QGuiApplication::focusWindow() == moved->windowHandle();
      read.popup = IsPopup(moved);
      read.waiting = WaitingWindow() != nullptr;
      read.belowAsker = asker_ && HoldsItBelow(moved, asker_);
      Feed(read);
    });
  }

  keyboard::State state_;
  QPointer<QWidget> asker_;
  std::vector<Held> held_;
  std::vector<Leaving> leaving_;
  QObject* receiver_ = nullptr;  // the key at hand, while the rule weighs it
  QEvent* key_ = nullptr;
};

KeyboardRule* Rule() {
  static QPointer<KeyboardRule> rule;
  if (!rule && qApp) {
    rule = new KeyboardRule;
    rule->setParent(qApp);
  }
  return rule;
}

// The window the keyboard is in or on its way to: the active window, unless another one
// asked for the keyboard since Qt last heard of a move (the window system has not answered
// yet) or there is no active window on the screen.
QWidget* KeyboardWindow() {
  QWidget* active = QApplication::activeWindow();
  KeyboardRule* rule = Rule();
  QWidget* last = rule ? rule->Asker() : nullptr;
  if (last == nullptr) return active;
  const keyboard::WindowId id = keyboard::KeyboardWindow(rule->State(), IdOf(active), active && active->isVisible(),
                                                         last->isVisible(), last->isMinimized());
  return id == IdOf(last) ? last : active;
}

QWidget* LastAsked() {
  KeyboardRule* rule = Rule();
  return rule ? rule->Asker() : nullptr;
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
  // The window's focus first: keys held for the window go on to it as it asks.
  if (widget_ && widget_->window() == window_ && widget_->isVisible() && widget_->isEnabled())
    widget_->setFocus(Qt::ActiveWindowFocusReason);
  TakeKeyboard(window_);
  return true;
}

void TakeKeyboard(QWidget* window) {
  if (window == nullptr) return;
  window = window->window();
  if (KeyboardRule* rule = Rule()) rule->Asked(window);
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
  KeyboardRule* rule = Rule();
  return rule != nullptr && rule->Take(receiver, event);
}

bool AskedLastForKeyboard(const QWidget* window) {
  return window != nullptr && LastAsked() == window->window() && window->isVisible();
}

void KeyboardLeaves(QWidget* window, const KeyboardPlace& returnTo) {
  KeyboardRule* rule = Rule();
  QWidget* target = returnTo.Target();
  if (rule && window && target) rule->Leaves(window->window(), target->window());
}

void DeleteOnceItsKeysAreRead(QWidget* window) {
  if (window == nullptr) return;
  window->hide();
  AfterEventsRead([gone = QPointer<QWidget>(window)] { delete gone.data(); });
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
  // On its way out from its answer on: keys typed at once after it go where the keyboard goes back.
  QObject::connect(&dialog, &QDialog::finished, &loop, [&] {
    KeyboardLeaves(&dialog, keyboard);
    loop.quit();
  });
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
