#pragma once
// The program's manual "软件说明/Tavrin软件说明书.chm", opened with the desktop's
// own viewer, from the main window's 帮助 and by F1 in the windows that name a
// help topic. The desktop viewer is handed the file alone: it cannot be told
// a topic, so the manual opens at its start.
#include <string>

namespace platform::forms {
class Form;
}

namespace core {

inline constexpr const char* kManualMissingMessage = "说明书不存在，需要下载";

// The manual's path in the program folder.
std::string ManualPath(const std::string& programFolder);
// Opens the manual; false when the program folder has none.
bool OpenManual(const std::string& programFolder);
// F1 anywhere in the window opens the manual, or says that it is missing.
void OpenManualOnF1(platform::forms::Form& form, const std::string& programFolder);

}  // namespace core
