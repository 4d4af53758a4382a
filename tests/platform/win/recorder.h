#pragma once
// A window procedure that records every message it gets, and helpers that
// feed Qt input events to a window the way Qt delivers them.
#include <QPoint>
#include <QString>
#include <vector>

#include "platform/win/win.h"

class QWidget;

namespace wintest {

using namespace platform::win;

struct Message {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Message& o) const { return msg == o.msg && wParam == o.wParam && lParam == o.lParam; }
};

std::vector<Message>& Log();
// Messages of the log whose code is one of those given.
std::vector<Message> Only(std::initializer_list<UINT> codes);
LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A visible top-level window of class "Recorder" (CS_DBLCLKS) or
// "RecorderNoDbl"; the log is cleared after creation.
HWND MakeWindow(DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0, bool doubleClicks = true, int width = 100,
                int height = 80);

void Press(QWidget* w, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods = {});
void Release(QWidget* w, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods = {});
void DoubleClick(QWidget* w, Qt::MouseButton button, QPoint pos);
void Move(QWidget* w, QPoint pos, Qt::MouseButtons buttons);
void Wheel(QWidget* w, int angleDelta, QPoint pos = QPoint(5, 5));
void Key(QWidget* w, bool press, int qtKey, const QString& text, Qt::KeyboardModifiers mods = {},
         bool autoRepeat = false);

}  // namespace wintest
