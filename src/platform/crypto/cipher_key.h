#pragma once
// The key shared by the one-piece and the chunked sealed forms (internal).
#include <sodium.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace platform::cipherkey {

using Key = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;
constexpr std::size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kMac = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// Initialises libsodium once per process (aborts when it cannot).
void EnsureSodium();

// The 256-bit key for a key text; wipe it with sodium_memzero after use.
Key DeriveKey(std::string_view keyText);

}  // namespace platform::cipherkey
