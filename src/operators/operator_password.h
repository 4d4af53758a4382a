#pragma once
// Operator passwords are kept only as salted hashes (Argon2id through
// libsodium's crypto_pwhash_str): never in the clear, never enciphered.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/password_hash_cost.h"

namespace operators {

using core::PasswordHashCost;

// The longest password, in GBK bytes (a Chinese character counts 2): what the sign-in's
// password box takes, so that a longer one set elsewhere can never lock its operator out.
inline constexpr int kOperatorPasswordMaxBytes = 64;
// Why a new password is refused for its length; empty when it fits.
std::string PasswordLengthRefusal(std::string_view password);

// The hash string (self-describing: algorithm, cost, salt); empty when hashing
// failed (out of memory).
std::string HashOperatorPassword(std::string_view password, const PasswordHashCost& cost);

// Whether the password matches the stored hash; false for anything that is not
// a hash string.
bool VerifyOperatorPassword(std::string_view storedHash, std::string_view password);

}  // namespace operators
