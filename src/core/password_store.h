#pragma once
// The table and settings passwords as the running program holds them: each
// sealed under a key made fresh for this run, opened right before a table or
// settings file is used. The values themselves come from the installation
// settings.
#include <array>
#include <string>

#include "core/installation_settings.h"

namespace core {

inline constexpr int kSettingsPasswordIndex = 0;
inline constexpr int kTablePasswordIndex = 1;

struct PasswordStore {
  std::array<std::string, 4> elements;  // sealed; 2 and 3 are reserved
  std::string key;
};

PasswordStore BuildPasswordStore(const InstallationSettings& settings);

// The password of an element; empty when the store is empty or damaged.
std::string RevealPassword(const PasswordStore& store, int index);

}  // namespace core
