// Qt key codes -> virtual-key codes, and the key state that GetKeyState reads.
#include <QGuiApplication>
#include <array>

#include "platform/win/window_object.h"

namespace platform::win {
namespace {

// Keeps one table of which virtual keys are down and answers key-state queries from it. The table
// starts all false and is filled through SetKeyDown, which NoteModifiers also uses for Shift,
// Control and Alt. GetKeyState combines it with the mouse buttons Qt reports at the time of the
// call, so a key has to be recorded before a query can see it. Translating Qt key codes is
// separate and leaves the table alone.
std::array<bool, 256>& KeysDown() {
  static std::array<bool, 256> down{};
  return down;
}

}  // namespace

int VirtualKeyFromQt(int key, const QString& text) {
  // Virtual-key codes of letters and digits equal their ASCII codes, so an offset is enough: Key_C
  // gives 'A' + 2 = 0x43.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab, but it is the same physical key.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return 0xBD;   // VK_OEM_MINUS
    case Qt::Key_Period: return 0xBE;  // VK_OEM_PERIOD
    case Qt::Key_Comma: return 0xBC;   // VK_OEM_COMMA
    case Qt::Key_Slash: return 0xBF;   // VK_OEM_2
    default: break;
  }
  // Other printable keys (punctuation, input-method keys): a key code of 0
  // sends only the characters.
  (void)text;
  return 0;
}

int VirtualKeyFromQtKey(int qtKey) { return VirtualKeyFromQt(qtKey, QString()); }

void SetKeyDown(int virtualKey, bool down) {
  // The bounds protect the array and also drop 0, which VirtualKeyFromQt returns for a key it has
  // no code for.
  if (virtualKey > 0 && virtualKey < 256) KeysDown()[static_cast<std::size_t>(virtualKey)] = down;
}

void NoteModifiers(Qt::KeyboardModifiers modifiers) {
  // The modifier keys as of the input being handled, as Win32's GetKeyState
  // reports the state of the current message.
  SetKeyDown(VK_SHIFT, (modifiers & Qt::ShiftModifier) != 0);
  SetKeyDown(VK_CONTROL, (modifiers & Qt::ControlModifier) != 0);
  SetKeyDown(VK_MENU, (modifiers & Qt::AltModifier) != 0);
}

SHORT GetKeyState(int virtualKey) {
  bool down = false;
  Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (virtualKey) {
    case VK_LBUTTON: down = (buttons & Qt::LeftButton) != 0; break;
    case VK_RBUTTON: down = (buttons & Qt::RightButton) != 0; break;
    case VK_MBUTTON: down = (buttons & Qt::MiddleButton) != 0; break;
    default: break;
  }
  if (virtualKey > 0 && virtualKey < 256) down = down || KeysDown()[static_cast<std::size_t>(virtualKey)];
  // 0x8000 is the sign bit of a SHORT, so a key that is down reads as negative. The low toggle bit
  // stays 0.
  return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

}  // namespace platform::win
