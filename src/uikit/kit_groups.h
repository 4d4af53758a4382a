#pragma once
// What sets one window group's kit instance apart. Six groups draw with the
// kit as it is; the documents group has its own message-box look, its own box
// window class, and skins the program's popup menus while any of its windows
// (a box included) is open.
#include <string>

namespace uikit {

enum class MessageBoxVariant { Kit, Documents };

struct KitGroupSettings {
  MessageBoxVariant BoxVariant = MessageBoxVariant::Kit;
  // The class the group's boxes are created with.
  std::string MessageBoxClass = "DuiHost";
  // Popup menus take the kit look while a window of this group is open.
  bool SkinPopupMenus = false;
};

KitGroupSettings PlainGroupSettings();
KitGroupSettings DocumentsGroupSettings();

}  // namespace uikit
