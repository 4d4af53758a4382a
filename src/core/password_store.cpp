/*
 * Seals the two installation passwords under one random key and opens them singly by index. Key
 * and sealed texts stay together in the store, since a text opens only with the key it was sealed
 * under.
 */
#include "password_store.h"

#include <sodium.h>

#include "platform/crypto/cipher.h"

namespace core {

namespace {

std::string FreshKey() {
  // A repeated sodium_init returns 1, not an error; only a negative result means the library is
  // unusable.
  if (sodium_init() < 0) return {};
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  // Two digits a byte and the terminator: 32 bytes give 64 characters.
  char hex[2 * sizeof raw + 1];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  sodium_memzero(raw, sizeof raw);
  return hex;
}

}  // namespace

PasswordStore BuildPasswordStore(const InstallationSettings& settings) {
  PasswordStore store;
  store.key = FreshKey();
  store.elements[kSettingsPasswordIndex] = platform::EncryptBytes(settings.settingsPassword, store.key);
  store.elements[kTablePasswordIndex] = platform::EncryptBytes(settings.tablePassword, store.key);
  return store;
}

std::string RevealPassword(const PasswordStore& store, int index) {
  if (index < 0 || index >= static_cast<int>(store.elements.size()) || store.key.empty()) return {};
  std::string plain;
  platform::DecryptBytes(store.elements[index], store.key, plain);
  return plain;
}

}  // namespace core
