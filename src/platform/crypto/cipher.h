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

// The same two operations on one buffer, for large data: no second
// buffer of the data's size is allocated. EncryptInPlace turns the plain bytes into
// the sealed form (it grows the buffer by the overhead, within its spare capacity
// when it has 44 bytes of it); DecryptInPlace turns the sealed form back into the
// plain bytes, or leaves the buffer empty and returns false like DecryptBytes.
void EncryptInPlace(std::string& data, std::string_view keyText);
bool DecryptInPlace(std::string& data, std::string_view keyText);

// (Data of many megabytes seals faster in chunks on several threads: chunked_cipher.h.)

// True when the bytes start with the sealed-data tag (cheap check, no key needed).
bool LooksEncrypted(std::string_view bytes);

}  // namespace platform
