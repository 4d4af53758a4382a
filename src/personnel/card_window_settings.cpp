/*
 * Keeps the card windows' whole-number settings in one ini file, with a section for each window
 * caption.
 */
#include "personnel/card_window_settings.h"

#include "core/data_folders.h"
#include "platform/ini/ini_file.h"
#include "platform/text/number_text.h"

namespace personnel::editing {

std::string PersonnelSettingsFile(const std::string& programFolder) {
  return core::DataSubfolder(programFolder, core::kPersonnelFolder) + "/dycc.ini";
}

int CardWindowSetting(const std::string& programFolder, const std::string& caption, const char* key, int fallback) {
  // The fallback is not held to the range: a fallback of 0 fails the test below and still comes
  // back as 0. Fractions are cut, so 640.7 gives 640, while 0.5 gives the fallback.
  const double value = platform::ToNumber(
      platform::IniRead(PersonnelSettingsFile(programFolder), caption, key, std::to_string(fallback)));
  // A typed size beyond any screen is a damaged setting.
  return value >= 1 && value <= 20000 ? static_cast<int>(value) : fallback;
}

void SaveCardWindowSize(const std::string& programFolder, const std::string& caption, int width, int height) {
  platform::IniWrite(PersonnelSettingsFile(programFolder), caption, "宽度", std::to_string(width));
  platform::IniWrite(PersonnelSettingsFile(programFolder), caption, "高度", std::to_string(height));
}

}  // namespace personnel::editing
