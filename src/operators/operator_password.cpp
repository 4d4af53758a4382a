/*
 * Turns operator passwords into hash strings for storage and checks typed passwords against them,
 * readying libsodium once on first use. A failure shows as an empty hash or as false.
 */
#include "operator_password.h"

#include <sodium.h>

#include <algorithm>
#include <string>

#include "platform/text/gbk.h"

namespace operators {

namespace {

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string PasswordLengthRefusal(std::string_view password) {
  // Measured after conversion to GBK: 32 Chinese characters make 64 bytes and fit, 33 make 66 and
  // are refused.
  if (static_cast<int>(platform::ToGbk(password).size()) <= kOperatorPasswordMaxBytes) return {};
  return "密码不能超过" + std::to_string(kOperatorPasswordMaxBytes) + "个字符（一个汉字算两个）";
}

std::string HashOperatorPassword(std::string_view password, const PasswordHashCost& cost) {
  if (!SodiumReady()) return {};
  // Clamped because libsodium refuses a cost outside its limits.
  unsigned long long ops =
      std::clamp<unsigned long long>(cost.opsLimit, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_OPSLIMIT_MAX);
  std::size_t mem = std::clamp<std::size_t>(cost.memLimit, crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_MEMLIMIT_MAX);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0) return {};
  return std::string(out);
}

bool VerifyOperatorPassword(std::string_view storedHash, std::string_view password) {
  // A stored text this long could not be a hash string with its terminator.
  if (!SodiumReady() || storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES) return false;
  std::string hash(storedHash);  // the verifier needs a terminated string
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace operators
