#include "installation_settings.h"

#include "platform/fs/program_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/text/number_text.h"

namespace core {

namespace {

std::string ReadOr(const std::string& path, const char* section, const char* key, const std::string& fallback) {
  std::string value = platform::IniRead(path, section, key);
  return value.empty() ? fallback : value;
}

template <typename T>
T ReadCount(const std::string& path, const char* section, const char* key, T fallback, T minimum) {
  std::string text = platform::IniRead(path, section, key);
  if (text.empty()) return fallback;
  double n = platform::ToNumber(text);
  return n < static_cast<double>(minimum) ? minimum : static_cast<T>(n);
}

}  // namespace

InstallationSettings DefaultInstallationSettings() {
  return {"tvr-settings-2f9c7e51", "tvr-tables-8d41a3c6", "168", PasswordHashCost::Interactive()};
}

InstallationSettings LoadInstallationSettings(const std::string& folder) {
  const std::string path = folder + "/" + kInstallationSettingsFile;
  InstallationSettings s = DefaultInstallationSettings();
  s.settingsPassword = ReadOr(path, "passwords", "settings", s.settingsPassword);
  s.tablePassword = ReadOr(path, "passwords", "tables", s.tablePassword);
  s.defaultOperatorPassword = ReadOr(path, "passwords", "default_operator", s.defaultOperatorPassword);
  const auto minimum = PasswordHashCost::Minimum();
  s.hashCost.opsLimit = ReadCount(path, "password_hashing", "ops_limit", s.hashCost.opsLimit, minimum.opsLimit);
  s.hashCost.memLimit = ReadCount(path, "password_hashing", "mem_limit", s.hashCost.memLimit, minimum.memLimit);
  return s;
}

InstallationSettings LoadProgramSettings(const std::string& programFolder) {
  const std::string path = platform::InstalledPath(programFolder, kInstallationSettingsFile);
  return LoadInstallationSettings(path.substr(0, path.rfind('/')));
}

}  // namespace core
