#include "platform/crypto/cipher_key.h"

#include <cstdlib>
#include <mutex>

namespace platform::cipherkey {

void EnsureSodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0) std::abort();
  });
}

// The key texts are program secrets, not user passwords: a keyed BLAKE2b hash
// is enough to turn them into a 256-bit key and keeps every open cheap.
Key DeriveKey(std::string_view keyText) {
  EnsureSodium();
  static constexpr unsigned char kContext[] = "tavrin-cipher-key-v1";
  Key key{};
  crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(keyText.data()), keyText.size(),
                     kContext, sizeof kContext - 1);
  return key;
}

}  // namespace platform::cipherkey
