#pragma once
// The installation's own settings, kept in "tavrin.conf" (a plain ini file an
// administrator edits; where it is looked for: README.md). Every value has a
// built-in default, so a missing file or key changes nothing.
#include <string>

#include "core/password_hash_cost.h"

namespace core {

inline constexpr const char* kInstallationSettingsFile = "tavrin.conf";

// Where the manual archive and the update archive are fetched from, until an
// installation names its own server.
inline constexpr const char* kDefaultManualAddress = "http://www.tavrin-soft.example/other/updatg/gg.zip";
inline constexpr const char* kDefaultUpdateAddress = "http://www.tavrin-soft.example/other/updata/cdyh.zip";

struct InstallationSettings {
  std::string settingsPassword;         // [passwords] settings: the encrypted settings files
  std::string tablePassword;            // [passwords] tables: every data table
  std::string defaultOperatorPassword;  // [passwords] default_operator: first run's operator "yyy"
  PasswordHashCost hashCost = PasswordHashCost::Interactive();  // [password_hashing] ops_limit, mem_limit
  // [download] manual, update: http:// or https:// addresses; anything else
  // keeps the default.
  std::string manualAddress = kDefaultManualAddress;
  std::string updateAddress = kDefaultUpdateAddress;
};

InstallationSettings DefaultInstallationSettings();

// Reads "<folder>/tavrin.conf"; absent or blank keys keep their defaults, and a
// cost below libsodium's minimum is raised to it.
InstallationSettings LoadInstallationSettings(const std::string& folder);

// The settings a program folder runs with, found like every shipped file: the
// program folder's own "tavrin.conf" when it has one (a data folder named by
// TAVRIN_HOME), else the one beside the executable.
InstallationSettings LoadProgramSettings(const std::string& programFolder);

}  // namespace core
