#pragma once
// Turns Qt events on a window's widget into messages for its procedure, and
// shows the window's back buffer or layered bitmap when Qt paints. Internal to
// platform_win.
#include <QObject>
#include <QWidget>

#include "platform/win/window_object.h"

namespace platform::win {

// The widget behind a window made by CreateWindowEx: draws nothing itself and
// keeps Tab for the window instead of moving focus.
class HostWidget : public QWidget {
 public:
  explicit HostWidget(QWidget* parent);

 protected:
  bool focusNextPrevChild(bool next) override;
  void paintEvent(QPaintEvent* event) override;
};

class WindowBridge : public QObject {
 public:
  WindowBridge(WindowObject* window, QWidget* widget);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // While the window tracks the mouse leaving it, entering a child counts as leaving.
  void WatchChildrenForEnter();

 private:
  bool Mouse(QEvent* event);
  bool Wheel(QEvent* event);
  bool ShortcutOverride(QEvent* event);
  bool KeyPress(QEvent* event);
  bool KeyRelease(QEvent* event);
  bool InputMethod(QEvent* event);
  bool Paint(QEvent* event);
  void SendChars(const QString& text, bool system);
  // WM_MOUSELEAVE once, when TrackMouseEvent asked for it.
  void EndMouseTracking();
  // Consumes the Qt event unless the message was passed on in an adopted widget.
  bool Consume(bool passedOn) const;

  WindowObject* window_;  // valid while handle_ names a live window
  HWND handle_;
};

// Paints the window's back buffer (or layered bitmap) over rect of its widget.
void PaintWindowBuffer(WindowObject* window, QPainter& painter, const QRect& rect);

}  // namespace platform::win
