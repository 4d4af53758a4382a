#include "installation_settings.h"

#include <QString>
#include <QUrl>
#include <algorithm>
#include <cstdint>

#include "platform/fs/program_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/text/number_text.h"

namespace core {

namespace {

// The file is edited by hand, so it is UTF-8 (with or without a byte-order mark).
std::string ReadText(const std::string& path, const char* section, const char* key) {
  return platform::IniRead(path, section, key, "", platform::IniEncoding::Utf8);
}

std::string ReadOr(const std::string& path, const char* section, const char* key, const std::string& fallback) {
  std::string value = ReadText(path, section, key);
  return value.empty() ? fallback : value;
}

// A count below the minimum is raised to it; one that is not a whole number
// within range keeps the default.
template <typename T>
T ReadCount(const std::string& path, const char* section, const char* key, T fallback, T minimum) {
  std::string text = ReadText(path, section, key);
  std::int64_t n = 0;
  if (text.empty() || !platform::ParseInteger(text, std::int64_t{0}, std::int64_t{1} << 40, n)) return fallback;
  return static_cast<T>(n) < minimum ? minimum : static_cast<T>(n);
}

// An address with a scheme the download understands, a host, and no blank or
// control character (it is shown in a window and written to "updata.ini").
std::string ReadAddress(const std::string& path, const char* key, const std::string& fallback) {
  const std::string text = ReadText(path, "download", key);
  const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
  const bool plain = std::none_of(text.begin(), text.end(), [](unsigned char ch) { return ch <= ' ' || ch == 0x7F; });
  const bool ok =
      plain && url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
  return ok ? text : fallback;
}

}  // namespace

InstallationSettings DefaultInstallationSettings() {
  InstallationSettings s;
  s.settingsPassword = "tvr-settings-2f9c7e51";
  s.tablePassword = "tvr-tables-8d41a3c6";
  s.defaultOperatorPassword = "168";
  s.hashCost = PasswordHashCost::Interactive();
  return s;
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
  s.manualAddress = ReadAddress(path, "manual", s.manualAddress);
  s.updateAddress = ReadAddress(path, "update", s.updateAddress);
  return s;
}

InstallationSettings LoadProgramSettings(const std::string& programFolder) {
  const std::string path = platform::InstalledPath(programFolder, kInstallationSettingsFile);
  return LoadInstallationSettings(path.substr(0, path.rfind('/')));
}

}  // namespace core
