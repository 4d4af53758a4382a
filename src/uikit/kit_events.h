#pragma once
// What the kit hands to the code above it: typed events of the drawn
// controls and keys, and the routines that receive them. Window handles and
// message words stay inside the kit.
#include <functional>

namespace platform::gdip {
class GpGraphics;
}

namespace uikit {

class DuiControl;

// A control a mouse or focus event concerns.
struct KitControlEvent {
  int ControlId = 0;
  DuiControl* Control = nullptr;
  int Kind = 0;  // the control's kind (KindButton, KindEdit, ...)
};

// Keys by name for KitKeyEvent::Key; letters and digits are their upper-case
// character codes.
namespace kitkeys {
inline constexpr int Tab = 0x09;
inline constexpr int Return = 0x0D;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
}  // namespace kitkeys

// A key (a virtual-key code) or a typed character (a GBK byte) while a
// control has the kit focus.
struct KitKeyEvent {
  int Key = 0;
  int FocusedControlId = 0;
  bool Shift = false;
  bool Control = false;
  bool Alt = false;
};

// A command of the window's system menu, caption buttons or keys, before the
// window carries it out.
enum class KitSystemCommand { Other, Restore, Maximize, Minimize, Move, Size, Close };

using ControlCallback = std::function<void(const KitControlEvent&)>;
// Answers true when it handled the key: the kit then does nothing more with it.
using KeyCallback = std::function<bool(const KitKeyEvent&)>;
// The new client size of the window.
using SizedCallback = std::function<void(int width, int height)>;
// Draws into the window's background (graphics of the background buffer, its width and height).
using PaintCallback = std::function<void(platform::gdip::GpGraphics* graphics, int width, int height)>;
// Answers true when it carried the command out itself: the window then does nothing more.
using SystemCommandCallback = std::function<bool(KitSystemCommand command)>;

}  // namespace uikit
