#pragma once
// The installation's own settings, kept in "tavrin.conf" (a plain ini file an
// administrator edits; where it is looked for: README.md). Every value has a
// built-in default, so a missing file or key changes nothing.
#include <string>

#include "core/password_hash_cost.h"

namespace core {

inline constexpr const char* kInstallationSettingsFile = "tavrin.conf";

struct InstallationSettings {
  std::string settingsPassword;         // [passwords] settings: the encrypted settings files
  std::string tablePassword;            // [passwords] tables: every data table
  std::string defaultOperatorPassword;  // [passwords] default_operator: first run's operator "yyy"
  PasswordHashCost hashCost;   // [password_hashing] ops_limit, mem_limit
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
