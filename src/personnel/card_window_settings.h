#pragma once
// Window sizes and the card's zoom of the card windows, kept in the personnel
// settings file "rsk/dycc.ini" under the window's caption.
#include <string>

namespace personnel::editing {

// The personnel settings file of the program folder.
std::string PersonnelSettingsFile(const std::string& programFolder);

// A whole number above 0 under `key`, else `fallback`.
int CardWindowSetting(const std::string& programFolder, const std::string& caption, const char* key, int fallback);
// "宽度" and "高度" written as they are now.
void SaveCardWindowSize(const std::string& programFolder, const std::string& caption, int width, int height);

}  // namespace personnel::editing
