#pragma once
// What sets one window group's kit instance apart. Six groups draw with the
// kit as it is; the documents group has its own message-box look, its own box
// window class, skins the program's popup menus while any of its windows
// (a box included) is open, and its host windows follow a few rules of their
// own (the switches below, each on the kit's side by default).
#include <string>

namespace uikit {

enum class MessageBoxVariant { Kit, Documents };

struct KitGroupSettings {
  MessageBoxVariant BoxVariant = MessageBoxVariant::Kit;
  // The class the group's boxes are created with.
  std::string MessageBoxClass = "DuiHost";
  // Popup menus take the kit look while a window of this group is open.
  bool SkinPopupMenus = false;
  // Activating or deactivating a window repaints the control holding the kit
  // focus and raises its FocusGained or FocusLost.
  bool FocusEventsOnActivation = true;
  // Mouse input that arrives while the window composes or plays an effect is
  // dropped; otherwise it reaches the controls as at any other time.
  bool MouseWaitsWhileBusy = true;
  // Show and close effects mark the window busy while they play, which holds
  // back control repaints, control timers and (see above) mouse input.
  bool EffectsMarkBusy = true;
  // The fade-in first presents the frame at alpha 1 and only then shows the
  // window; otherwise the window shows at once and the fade starts from there.
  bool FadeStartsFaint = true;
  // A timer on a window that names none of its controls is killed at its
  // first tick; otherwise only a timer of a control that has gone is killed.
  bool KillStrayTimers = false;
  // A window without an icon of its own shows its class's icon (the
  // program's) in the caption, and a box takes it from such an owner.
  bool ClassIconFallback = true;
};

KitGroupSettings PlainGroupSettings();
KitGroupSettings DocumentsGroupSettings();

}  // namespace uikit
