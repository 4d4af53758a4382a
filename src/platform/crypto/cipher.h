#pragma once
// Authenticated encryption of byte strings under a key text (libsodium
// XChaCha20-Poly1305). A wrong key or a changed byte never yields garbage:
// decryption fails as a whole.
#include <string>
#include <string_view>

namespace platform {

// Returns the sealed form: a format tag, a fresh random nonce and the ciphertext.
std::string EncryptBytes(std::string_view plain, std::string_view keyText);

// False and an empty result when the data is not sealed under this key or was changed.
bool DecryptBytes(std::string_view sealed, std::string_view keyText, std::string& plain);

// True when the bytes start with the sealed-data tag (cheap check, no key needed).
bool LooksEncrypted(std::string_view bytes);

}  // namespace platform
