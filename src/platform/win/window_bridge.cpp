// Qt events -> window messages. See win.h for the mapping rules.
#include "platform/win/window_bridge.h"

#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include "platform/text/gbk.h"
#include "platform/win/keyboard_place.h"
#include "platform/win/minimised_window.h"

namespace platform::win {
namespace {

WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

LPARAM KeyLParam(int virtualKey, bool repeat, bool alt, bool up) {
  LPARAM l = 1;
  l |= static_cast<LPARAM>(virtualKey & 0xFF) << 16;  // no hardware scan codes here
  if (alt) l |= LPARAM(1) << 29;
  if (repeat || up) l |= LPARAM(1) << 30;
  if (up) l |= LPARAM(1) << 31;
  return static_cast<LPARAM>(static_cast<std::int32_t>(static_cast<std::uint32_t>(l)));
}

// The character a key produces when Qt gives no text (synthetic events, Ctrl).
QString CharacterForKey(int virtualKey, Qt::KeyboardModifiers modifiers) {
  if ((modifiers & Qt::ControlModifier) && virtualKey >= 'A' && virtualKey <= 'Z')
    return QString(QChar(virtualKey - 'A' + 1));
  switch (virtualKey) {
    case VK_RETURN: return QStringLiteral("\r");
    case VK_TAB: return QStringLiteral("\t");
    case VK_BACK: return QStringLiteral("\b");
    case VK_ESCAPE: return QString(QChar(0x1B));
    default: return {};
  }
}

// Moves the top-level window, or moves its dragged edges, by how far the
// mouse went since the drag started; a window keeps its minimum size.
void FollowDrag(WindowObject* w, QPoint cursor) {
  QWidget* top = w->widget->window();
  const WindowObject::ManualDrag& d = w->drag;
  QPoint delta = cursor - d.cursor;
  if (!d.edges) {
    top->move(d.corner + delta);
    return;
  }
  QRect r = d.geometry;
  QSize least = top->minimumSize().expandedTo(QSize(1, 1));
  if (d.edges & Qt::LeftEdge) r.setLeft(std::min(r.left() + delta.x(), r.right() + 1 - least.width()));
  if (d.edges & Qt::RightEdge) r.setRight(std::max(r.right() + delta.x(), r.left() + least.width() - 1));
  if (d.edges & Qt::TopEdge) r.setTop(std::min(r.top() + delta.y(), r.bottom() + 1 - least.height()));
  if (d.edges & Qt::BottomEdge) r.setBottom(std::max(r.bottom() + delta.y(), r.top() + least.height() - 1));
  top->setGeometry(r);
}

bool TakesNoInputWhenDisabled(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress: return true;
    default: return false;
  }
}

}  // namespace

HostWidget::HostWidget(QWidget* parent) : QWidget(parent) {
  // A top-level window may be layered, so only a child paints opaque.
  if (parent) setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_InputMethodEnabled);
  setMouseTracking(true);
  setFocusPolicy(parent ? Qt::NoFocus : Qt::StrongFocus);
}

bool HostWidget::focusNextPrevChild(bool) { return false; }
void HostWidget::paintEvent(QPaintEvent*) {}

WindowBridge::WindowBridge(WindowObject* window, QWidget* widget)
    : QObject(widget), window_(window), handle_(window->handle) {
  widget->installEventFilter(this);
  NoteFocusChanges();  // a caption button's press gives the keyboard back (KeepFocusAtPress)
}

bool WindowBridge::Consume(bool passedOn) const { return !(window_->adopted && passedOn); }

void WindowBridge::EndMouseTracking() {
  if (!window_->trackLeave) return;
  window_->trackLeave = false;
  DispatchFromEvent(window_, WM_MOUSELEAVE, 0, 0);
}

void WindowBridge::WatchChildrenForEnter() {
  if (!window_->widget) return;
  for (QWidget* child : window_->widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool WindowBridge::eventFilter(QObject* watched, QEvent* event) {
  // By handle: once the window is destroyed its object may be freed while the
  // widget still gets events.
  WindowObject* w = Live(handle_);
  if (w == nullptr) return false;
  WindowCallScope scope;
  if (watched != w->widget.data()) {
    // Entering a child widget (or child window) leaves this window, as on Win32.
    if (event->type() == QEvent::Enter) EndMouseTracking();
    return false;
  }
  QWidget* widget = w->widget;
  // A disabled window takes no input, as the owner of a modal box: a click on it
  // while the box shows must not run its command again.
  if (!widget->isEnabled() && TakesNoInputWhenDisabled(event->type())) return true;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return Mouse(event);
    case QEvent::Wheel: return Wheel(event);
    case QEvent::Leave: EndMouseTracking(); return false;
    case QEvent::ShortcutOverride: return ShortcutOverride(event);
    case QEvent::KeyPress: return KeyPress(event);
    case QEvent::KeyRelease: return KeyRelease(event);
    case QEvent::InputMethod: return InputMethod(event);
    case QEvent::InputMethodQuery: {
      // Windows with a procedure of their own take input-method text and
      // place its candidate list at their caret.
      if (w->adopted && w->proc == &DefWindowProc) return false;
      auto* query = static_cast<QInputMethodQueryEvent*>(event);
      if (query->queries() & Qt::ImEnabled) query->setValue(Qt::ImEnabled, true);
      if (query->queries() & Qt::ImCursorRectangle) {
        QRect caret = CaretRectOf(w->handle);
        query->setValue(Qt::ImCursorRectangle, caret.isNull() ? QRect(0, 0, 1, widget->height()) : caret);
      }
      query->accept();
      return true;
    }
    case QEvent::Paint: return Paint(event);
    case QEvent::Resize:
      EnsureBackBuffer(w);
      ReportGeometry(w);
      return false;
    case QEvent::Move: ReportGeometry(w); return false;
    case QEvent::WindowStateChange:
      if (widget->isMinimized()) {
        w->lastSize = QSize(0, 0);
        DispatchFromEvent(w, WM_SIZE, SIZE_MINIMIZED, 0);
      } else {
        // Back from minimised (its size may not change): the procedure lays out and draws again.
        w->iconicHidden = false;
        StartNormalWhenShown(widget);
        // Maximised or restored by a window manager, which may resize the window before Qt
        // reads the new state: the size came with the state before, and the procedure draws by
        // the state (margins, the face of its maximise button). Told again, once. Not a
        // restored size on the way back from minimised, where xfwm4 passes the state through
        // normal: told so, maximised windows came back restored.
        const bool fromMinimised =
            static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized);
        if (w->lastSize == widget->size() && w->toldMaximised != widget->isMaximized() &&
            (widget->isMaximized() || !fromMinimised))
          w->lastSize = QSize(-1, -1);
        ReportGeometry(w);
      }
      return false;
    case QEvent::Show:
      if (widget->isWindow()) {
        SendMinMaxInfo(w);
        StartNormalWhenShown(widget);  // before the window is mapped
      }
      return false;
    case QEvent::WindowActivate: DispatchFromEvent(w, WM_ACTIVATE, WA_ACTIVE, 0); return false;
    case QEvent::WindowDeactivate: DispatchFromEvent(w, WM_ACTIVATE, WA_INACTIVE, 0); return false;
    case QEvent::FocusIn: DispatchFromEvent(w, WM_SETFOCUS, 0, 0); return false;
    case QEvent::FocusOut: DispatchFromEvent(w, WM_KILLFOCUS, 0, 0); return false;
    case QEvent::WindowTitleChange: {
      if (w->settingTitle) return false;
      QByteArray title = widget->windowTitle().toUtf8();
      DispatchFromEvent(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.constData()));
      return false;
    }
    case QEvent::Close: {
      if (w->closingByDefault) return false;
      bool passedOn = DispatchFromEvent(w, WM_CLOSE, 0, 0);
      if (w->adopted && passedOn) return false;
      event->ignore();
      return true;
    }
    default: return false;
  }
}

bool WindowBridge::Mouse(QEvent* event) {
  WindowObject* w = window_;
  auto* me = static_cast<QMouseEvent*>(event);
  QPoint pos = me->position().toPoint();
  LPARAM lParam = MAKELPARAM(pos.x(), pos.y());
  WPARAM keys = MouseKeyFlags(me->buttons(), me->modifiers());
  NoteModifiers(me->modifiers());
  NoteMousePosition(me->globalPosition().toPoint());
  UINT msg = WM_NULL;
  switch (event->type()) {
    case QEvent::MouseMove:
      // A release the program never saw (another client grabbed the pointer) ends the drag here.
      if (w->drag.active && !(me->buttons() & Qt::LeftButton)) EndDrag();
      if (!Live(w)) return true;
      if (w->drag.active && w->widget) {
        FollowDrag(w, me->globalPosition().toPoint());
        return true;
      }
      if (FollowArmedDrag(w, me->globalPosition().toPoint(), me->buttons())) {
        if (w->drag.active && w->widget) FollowDrag(w, me->globalPosition().toPoint());
        return true;
      }
      msg = WM_MOUSEMOVE;
      break;
    case QEvent::MouseButtonPress:
      EndKeyboardSizing(w);
      if (!Live(w)) return true;
      msg = me->button() == Qt::LeftButton     ? WM_LBUTTONDOWN
            : me->button() == Qt::RightButton  ? WM_RBUTTONDOWN
            : me->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                               : WM_NULL;
      break;
    case QEvent::MouseButtonDblClick: {
      bool dbl = (w->classStyle & CS_DBLCLKS) != 0;
      msg = me->button() == Qt::LeftButton    ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN)
            : me->button() == Qt::RightButton ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN)
                                              : WM_NULL;
      break;
    }
    case QEvent::MouseButtonRelease:
      msg = me->button() == Qt::LeftButton     ? WM_LBUTTONUP
            : me->button() == Qt::RightButton  ? WM_RBUTTONUP
            : me->button() == Qt::MiddleButton ? WM_MBUTTONUP
                                               : WM_NULL;
      break;
    default: return false;
  }
  if (msg == WM_NULL) return false;
  NoteMouseWindow(w);
  const std::uint64_t cursorsBefore = CursorSerial();
  const bool passedOn = DispatchFromEvent(w, msg, keys, lParam);
  if (msg == WM_MOUSEMOVE && Live(w) && CursorSerial() == cursorsBefore) RestoreClassCursor(w);
  return Consume(passedOn);
}

bool WindowBridge::Wheel(QEvent* event) {
  WindowObject* w = window_;
  auto* we = static_cast<QWheelEvent*>(event);
  int delta = we->angleDelta().y() != 0 ? we->angleDelta().y() : we->angleDelta().x();
  w->wheelRemainder += delta;
  QPoint global = we->globalPosition().toPoint();
  NoteMousePosition(global);
  WPARAM keys = MouseKeyFlags(we->buttons(), we->modifiers());
  bool passedOn = false;
  while (Live(w) && std::abs(w->wheelRemainder) >= WHEEL_DELTA) {
    int step = w->wheelRemainder > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    w->wheelRemainder -= step;
    passedOn = DispatchFromEvent(w, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(keys), step),
                                 MAKELPARAM(global.x(), global.y()));
  }
  return Consume(passedOn);
}

void WindowBridge::SendChars(const QString& text, bool system) {
  UINT msg = system ? WM_SYSCHAR : WM_CHAR;
  for (uint cp : text.toUcs4()) {
    if (!Live(window_)) return;
    if (cp < 0x80) {
      SendMessage(window_->handle, msg, cp, 1);
      continue;
    }
    std::string gbk;
    if (!Utf8ToGbk(QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toStdString(), gbk)) continue;
    for (unsigned char byte : gbk) {
      if (!Live(window_)) return;
      SendMessage(window_->handle, msg, byte, 1);
    }
  }
}

// Alt+key gets to the window before Qt's shortcuts (a menu bar's access
// keys): the procedure has the first refusal, and only what it passes on
// reaches the menu.
bool WindowBridge::ShortcutOverride(QEvent* event) {
  WindowObject* w = window_;
  auto* ke = static_cast<QKeyEvent*>(event);
  if (!(ke->modifiers() & Qt::AltModifier) || (w->adopted && w->proc == &DefWindowProc)) return false;
  int vk = VirtualKeyFromQt(ke->key(), ke->text());
  if (vk == 0 || vk == VK_MENU) return false;
  NoteModifiers(ke->modifiers());
  SetKeyDown(vk, true);
  bool passedOn =
      DispatchFromEvent(w, WM_SYSKEYDOWN, static_cast<WPARAM>(vk), KeyLParam(vk, ke->isAutoRepeat(), true, false));
  if (!Live(w)) return true;
  w->offeredSysKey = vk;
  w->sysKeyTaken = !passedOn;
  if (passedOn) return false;  // a shortcut may have it now
  event->accept();             // no shortcut: the key press comes to us
  return true;
}

bool WindowBridge::KeyPress(QEvent* event) {
  WindowObject* w = window_;
  auto* ke = static_cast<QKeyEvent*>(event);
  if (KeyboardSizingKey(w, ke->key())) return true;
  int vk = VirtualKeyFromQt(ke->key(), ke->text());
  bool alt = (ke->modifiers() & Qt::AltModifier) != 0;
  NoteModifiers(ke->modifiers());
  if (vk != 0) SetKeyDown(vk, true);
  bool passedOn = true;
  bool offered = vk != 0 && alt && w->offeredSysKey == vk;
  w->offeredSysKey = 0;
  if (offered) {
    passedOn = !w->sysKeyTaken;  // WM_SYSKEYDOWN went out with the shortcut check
  } else if (vk != 0) {
    passedOn = DispatchFromEvent(w, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(vk),
                                 KeyLParam(vk, ke->isAutoRepeat(), alt, false));
  }
  if (!Live(w)) return true;
  QString text = ke->text();
  if (text.isEmpty() || (ke->modifiers() & Qt::ControlModifier)) {
    QString derived = CharacterForKey(vk, ke->modifiers());
    if (!derived.isEmpty()) text = derived;
  }
  if (vk == VK_DELETE || (text.size() == 1 && text[0].unicode() == 0x7F)) text.clear();
  SendChars(text, alt);
  return Consume(passedOn);
}

bool WindowBridge::KeyRelease(QEvent* event) {
  WindowObject* w = window_;
  auto* ke = static_cast<QKeyEvent*>(event);
  if (ke->isAutoRepeat()) return true;  // X11 repeats come as release/press pairs
  int vk = VirtualKeyFromQt(ke->key(), ke->text());
  NoteModifiers(ke->modifiers());
  if (vk == 0) return false;
  SetKeyDown(vk, false);
  bool alt = (ke->modifiers() & Qt::AltModifier) != 0 && vk != VK_MENU;
  return Consume(
      DispatchFromEvent(w, alt ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(vk), KeyLParam(vk, false, alt, true)));
}

bool WindowBridge::InputMethod(QEvent* event) {
  auto* ie = static_cast<QInputMethodEvent*>(event);
  SendChars(ie->commitString(), false);
  event->accept();
  return true;
}

bool WindowBridge::Paint(QEvent* event) {
  WindowObject* w = window_;
  QRect rect = static_cast<QPaintEvent*>(event)->rect();
  EnsureBackBuffer(w);
  w->paintRect = rect;
  w->invalid = QRegion();
  bool passedOn = DispatchFromEvent(w, WM_PAINT, 0, 0);
  if (!Live(w) || !w->widget) return true;
  w->paintRect = QRect();
  bool layered = (w->exStyle & WS_EX_LAYERED) != 0;
  if (w->adopted && passedOn && !layered && !w->backBufferUsed) return false;  // Qt paints the widget
  QPainter painter(w->widget);
  PaintWindowBuffer(w, painter, rect);
  return true;
}

void PaintWindowBuffer(WindowObject* w, QPainter& painter, const QRect& rect) {
  bool layered = (w->exStyle & WS_EX_LAYERED) != 0 && w->widget->isWindow();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (layered) {
    if (w->layerImage.isNull())
      painter.fillRect(rect, Qt::transparent);
    else
      painter.drawImage(rect, w->layerImage, rect);
    return;
  }
  // Not layered: alpha is ignored, as on screen the stored RGB shows.
  painter.fillRect(rect, Qt::black);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(rect, w->backBuffer, rect);
}

}  // namespace platform::win
