#pragma once
// The page set-up window "打印设置": edits the ten-field page layout of one
// report, stored under "边距文本" of the section its opener names.
#include <string>

namespace printing {

inline constexpr const char* kPageSetupWindowName = "页面打印设置";

// Opens the window modally without an owner and returns when it has closed.
// defaultLayout is what 恢复边距默认值 shows and what opening shows when
// nothing is saved.
void OpenPageSetup(const std::string& iniFile, const std::string& section, const std::string& defaultLayout = "");

}  // namespace printing
