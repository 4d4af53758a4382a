#include "platform/win/keyboard_place.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWindow>

#include "platform/win/window_object.h"

#ifdef TAVRIN_HAVE_XCB
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#endif

namespace platform::win {
namespace {

// Without a window manager the program moves the X keyboard focus itself. Qt's
// own request is stamped with the time of the last input it read, and the
// server ignores it when the focus was moved since by a later request; this
// one is stamped with the server's present time.
void FocusOnBareX(QWidget* window) {
#ifdef TAVRIN_HAVE_XCB
  if (QGuiApplication::platformName() != QLatin1String("xcb") || WindowManagerPresent()) return;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
  xcb_flush(x11->connection());
#else
  (void)window;
#endif
}

bool OnScreen(const QWidget* window) {
  return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

void Activate(QWidget* window) {
  window->raise();
  window->activateWindow();
  FocusOnBareX(window);
}

// Activates a window that is not on the screen yet once it gets there. Found
// by its name: a class without Q_OBJECT cannot be told apart by findChild.
constexpr char kActivateWhenExposed[] = "ActivateWhenExposed";

class ActivateWhenExposed : public QObject {
 public:
  explicit ActivateWhenExposed(QWidget* window) : QObject(window), window_(window) {
    setObjectName(kActivateWhenExposed);
    window->windowHandle()->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_ && OnScreen(window_)) {
      Activate(window_);
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
};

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
  place.window_ = QApplication::activeWindow();
  place.widget_ = QApplication::focusWidget();
  return place;
}

bool KeyboardPlace::GiveBack() const {
  if (!window_ || !window_->isVisible()) return false;
  TakeKeyboard(window_);
  if (widget_ && widget_->window() == window_ && widget_->isVisible() && widget_->isEnabled())
    widget_->setFocus(Qt::ActiveWindowFocusReason);
  return true;
}

void TakeKeyboard(QWidget* window) {
  if (window == nullptr) return;
  window = window->window();
  if (OnScreen(window)) return Activate(window);
  window->winId();  // the native window, whose exposure is awaited
  if (window->findChild<QObject*>(kActivateWhenExposed, Qt::FindDirectChildrenOnly) == nullptr)
    new ActivateWhenExposed(window);
}

void TakeKeyboardWhileShown(QWidget* window) {
  if (window) new KeyboardWhileShown(window);
}

int RunDialog(QDialog& dialog) {
  const KeyboardPlace keyboard = KeyboardPlace::Now();
  TakeKeyboard(&dialog);
  const int result = dialog.exec();
  keyboard.GiveBack();
  return result;
}

}  // namespace platform::win
