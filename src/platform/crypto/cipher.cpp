/*
 * Seals and opens byte strings in one piece: a four-byte tag, a nonce, the ciphertext and a MAC,
 * one after the other. The tag goes into the cipher as additional data, so it is checked along
 * with the ciphertext. The sealing and opening functions derive the key from the key text, use it
 * for one libsodium call and wipe it before they look at the result. The opening functions first
 * pass their input through LooksEncrypted, whose length check keeps their length arithmetic from
 * wrapping below zero.
 */
#include "platform/crypto/cipher.h"

#include <sodium.h>

#include <algorithm>

#include "platform/crypto/cipher_key.h"

namespace platform {
namespace {

constexpr std::string_view kSealTag = "TVC1";
using cipherkey::DeriveKey;
using cipherkey::EnsureSodium;
using cipherkey::Key;
using cipherkey::kMac;
using cipherkey::kNonce;

}  // namespace

bool LooksEncrypted(std::string_view bytes) {
  // Empty plain text seals to exactly 4 + 24 + 16 = 44 bytes, the shortest form accepted here.
  return bytes.size() >= kSealTag.size() + kNonce + kMac && bytes.substr(0, kSealTag.size()) == kSealTag;
}

std::string EncryptBytes(std::string_view plain, std::string_view keyText) {
  EnsureSodium();
  Key key = DeriveKey(keyText);
  std::string out(kSealTag.size() + kNonce + plain.size() + kMac, '\0');
  auto* base = reinterpret_cast<unsigned char*>(out.data());
  std::copy(kSealTag.begin(), kSealTag.end(), out.begin());
  unsigned char* nonce = base + kSealTag.size();
  randombytes_buf(nonce, kNonce);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(base + kSealTag.size() + kNonce, &written,
                                             reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), base,
                                             kSealTag.size(), nullptr, nonce, key.data());
  sodium_memzero(key.data(), key.size());
  out.resize(kSealTag.size() + kNonce + written);
  return out;
}

bool DecryptBytes(std::string_view sealed, std::string_view keyText, std::string& plain) {
  plain.clear();
  if (!LooksEncrypted(sealed)) return false;
  EnsureSodium();
  Key key = DeriveKey(keyText);
  const auto* base = reinterpret_cast<const unsigned char*>(sealed.data());
  const unsigned char* nonce = base + kSealTag.size();
  const unsigned char* cipher = nonce + kNonce;
  std::size_t cipherLen = sealed.size() - kSealTag.size() - kNonce;
  // The MAC counts in the cipher length but yields no plain bytes: 54 sealed bytes leave 54 - 28 =
  // 26 for the cipher and 10 for the text.
  plain.resize(cipherLen - kMac);
  unsigned long long written = 0;
  int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &written, nullptr,
                                                      cipher, cipherLen, base, kSealTag.size(), nonce, key.data());
  sodium_memzero(key.data(), key.size());
  if (rc != 0) {
    plain.clear();
    return false;
  }
  plain.resize(written);
  return true;
}

void EncryptInPlace(std::string& data, std::string_view keyText) {
  EnsureSodium();
  Key key = DeriveKey(keyText);
  const std::size_t plainLength = data.size();
  // The buffer is grown before any pointer into it is taken, since insert and append may move it.
  data.insert(0, kSealTag.size() + kNonce, '\0');
  data.append(kMac, '\0');
  auto* base = reinterpret_cast<unsigned char*>(data.data());
  std::copy(kSealTag.begin(), kSealTag.end(), data.begin());
  unsigned char* nonce = base + kSealTag.size();
  randombytes_buf(nonce, kNonce);
  unsigned char* text = nonce + kNonce;  // encrypted where it stands
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(text, &written, text, plainLength, base, kSealTag.size(), nullptr, nonce,
                                             key.data());
  sodium_memzero(key.data(), key.size());
}

bool DecryptInPlace(std::string& data, std::string_view keyText) {
  if (!LooksEncrypted(data)) {
    data.clear();
    return false;
  }
  EnsureSodium();
  Key key = DeriveKey(keyText);
  auto* base = reinterpret_cast<unsigned char*>(data.data());
  unsigned char* nonce = base + kSealTag.size();
  unsigned char* text = nonce + kNonce;  // decrypted where it stands
  std::size_t cipherLen = data.size() - kSealTag.size() - kNonce;
  unsigned long long written = 0;
  int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(text, &written, nullptr, text, cipherLen, base, kSealTag.size(),
                                                      nonce, key.data());
  sodium_memzero(key.data(), key.size());
  if (rc != 0) {
    data.clear();
    return false;
  }
  // The count covers the plain bytes only, so this drops the MAC; the erase then moves the text to
  // the front.
  data.resize(kSealTag.size() + kNonce + written);
  data.erase(0, kSealTag.size() + kNonce);
  return true;
}

}  // namespace platform
