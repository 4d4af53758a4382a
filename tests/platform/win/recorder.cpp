/*
 * Keeps one process-wide log of window messages and drives widgets with synthetic Qt input.
 * MakeWindow creates windows whose procedure appends to that log, then empties it, so a test sees
 * only what it caused. The input helpers use sendEvent, so the widget has handled the event by the
 * time they return.
 */
#include "recorder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace wintest {

std::vector<Message>& Log() {
  static std::vector<Message> log;
  return log;
}

// Returns copies in log order, so they outlive a later clear; a code listed twice yields its
// messages twice.
std::vector<Message> Only(std::initializer_list<UINT> codes) {
  std::vector<Message> out;
  for (const Message& m : Log()) {
    for (UINT c : codes) {
      if (m.msg == c) out.push_back(m);
    }
  }
  return out;
}

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Recorded before the default handling, so messages that handling sends in turn land after their
  // cause, as WM_DESTROY does after WM_CLOSE.
  Log().push_back(Message{msg, wParam, lParam});
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(DWORD style, DWORD exStyle, bool doubleClicks, int width, int height) {
  static bool registered = [] {
    WNDCLASSEX wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &RecordingProc;
    wc.lpszClassName = "Recorder";
    RegisterClassEx(&wc);
    wc.style = 0;
    wc.lpszClassName = "RecorderNoDbl";
    RegisterClassEx(&wc);
    return true;
  }();
  (void)registered;
  HWND hwnd = CreateWindowEx(exStyle, doubleClicks ? "Recorder" : "RecorderNoDbl", "test", style, 10, 10, width, height,
                             nullptr, nullptr, nullptr, nullptr);
  // Lets events still queued from creation reach the log before it is cleared.
  QCoreApplication::processEvents();
  Log().clear();
  return hwnd;
}

namespace {
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos,
               Qt::KeyboardModifiers mods) {
  QPointF local(pos);
  // The global position follows the widget's current place: (40, 30) in a window at (100, 100) is
  // (140, 130), and so is (10, 10) once it stands at (130, 120).
  QMouseEvent e(type, local, local, w->mapToGlobal(local), button, buttons, mods);
  QCoreApplication::sendEvent(w, &e);
}
}  // namespace

void Press(QWidget* w, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods) {
  SendMouse(w, QEvent::MouseButtonPress, button, button, pos, mods);
}
void Release(QWidget* w, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods) {
  // Qt leaves the released button out of the held ones.
  SendMouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, pos, mods);
}
void DoubleClick(QWidget* w, Qt::MouseButton button, QPoint pos) {
  SendMouse(w, QEvent::MouseButtonDblClick, button, button, pos, {});
}
void Move(QWidget* w, QPoint pos, Qt::MouseButtons buttons) {
  SendMouse(w, QEvent::MouseMove, Qt::NoButton, buttons, pos, {});
}

void Wheel(QWidget* w, int angleDelta, QPoint pos) {
  QPointF local(pos);
  QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
}

void Key(QWidget* w, bool press, int qtKey, const QString& text, Qt::KeyboardModifiers mods, bool autoRepeat) {
  QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, mods, text, autoRepeat);
  QCoreApplication::sendEvent(w, &e);
}

}  // namespace wintest
