#pragma once
// The work an operator password hash costs (Argon2id through libsodium). The
// installation settings give the values; the interactive limits are the
// default, tests use the minimum.
#include <cstddef>

namespace core {

struct PasswordHashCost {
  unsigned long long opsLimit;
  std::size_t memLimit;

  static PasswordHashCost Interactive();
  static PasswordHashCost Minimum();
};

}  // namespace core
