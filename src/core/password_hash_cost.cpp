/*
 * Supplies two ready cost settings from libsodium's own constants, each pairing an operations
 * limit with a memory limit in bytes.
 */
#include "core/password_hash_cost.h"

#include <sodium.h>

namespace core {

PasswordHashCost PasswordHashCost::Interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost PasswordHashCost::Minimum() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

}  // namespace core
