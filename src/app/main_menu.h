#pragma once
// The main window's menu: five groups whose items open the ledger windows,
// data management and the update check. The groups 工具帮助 and 会计设置 are
// also popped up from the drawn navigation.
#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace app {

inline constexpr const char* kToolsMenuGroup = "工具帮助";
inline constexpr const char* kSettingsMenuGroup = "会计设置";

std::vector<platform::forms::MenuDefinition> MainMenuDefinition();
// The names of the items that run an action.
std::vector<std::string> MainMenuItems();

// Runs the action of a menu item (by its name); false for an unknown name.
bool RunMainMenuItem(const std::string& item);

}  // namespace app
