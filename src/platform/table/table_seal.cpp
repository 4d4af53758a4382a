// Checksums and authenticated encryption of stored blocks (libsodium):
//   plain blob:  payload, then BLAKE2b-128 keyed by the identity over place and payload
//   sealed blob: 24-byte random nonce, then XChaCha20-Poly1305 of the payload with
//                the identity and the place as associated data
// A block's share of the digest is a keyed hash (SipHash, two keys for 256
// bits) of its number and its entry, which holds its blob's authenticator
// (checksum, or nonce and tag) that the blob's check binds to the rest of it.
// The key of a sealed table is Argon2id of its password and the file's salt,
// made once per open; the hash key is BLAKE2b of that key (or of the identity
// for a plain table), so digest shares cannot be forged without the password.
#include "platform/table/table_seal.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

#include "platform/crypto/cipher_key.h"

namespace platform::tabledata {
namespace {

constexpr std::size_t kChecksumBytes = 16;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The associated data of a sealed blob: the identity, then the place. Places
// are short (a row id and three key values at most): no allocation per record.
class AssociatedData {
 public:
  AssociatedData(const std::string& identity, std::string_view place) {
    if (identity.size() + place.size() > sizeof fixed_) {
      long_ = identity + std::string(place);
      data_ = Bytes(long_);
      size_ = long_.size();
      return;
    }
    std::memcpy(fixed_, identity.data(), identity.size());
    std::memcpy(fixed_ + identity.size(), place.data(), place.size());
    data_ = fixed_;
    size_ = identity.size() + place.size();
  }
  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  unsigned char fixed_[96];
  std::string long_;
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace

void RecordSeal::Checksum(std::string_view place, std::string_view payload, unsigned char* out) const {
  // Starts from the state after the key block, made once per seal.
  crypto_generichash_state state = *checksumStart_;
  const std::uint32_t placeLength = static_cast<std::uint32_t>(place.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&placeLength), sizeof placeLength);
  crypto_generichash_update(&state, Bytes(place), place.size());
  crypto_generichash_update(&state, Bytes(payload), payload.size());
  crypto_generichash_final(&state, out, kChecksumBytes);
}

void RecordDigest::Add(const RecordDigest& share) {
  for (std::size_t i = 0; i < lanes.size(); ++i) lanes[i] += share.lanes[i];
}

void RecordDigest::Remove(const RecordDigest& share) {
  for (std::size_t i = 0; i < lanes.size(); ++i) lanes[i] -= share.lanes[i];
}

std::string RandomBytes(std::size_t n) {
  cipherkey::EnsureSodium();
  std::string bytes(n, '\0');
  randombytes_buf(bytes.data(), n);
  return bytes;
}

std::shared_ptr<const RecordSeal> RecordSeal::Plain(const std::string& identity) {
  cipherkey::EnsureSodium();
  std::shared_ptr<RecordSeal> seal(new RecordSeal);
  seal->identity_ = identity;
  static constexpr unsigned char kContext[] = "tavrin-table-plain-v3";
  crypto_generichash(seal->hashKey_.data(), seal->hashKey_.size(), Bytes(identity), identity.size(), kContext,
                     sizeof kContext - 1);
  seal->Prepare();
  return seal;
}

std::shared_ptr<const RecordSeal> RecordSeal::Sealed(const std::string& identity, const std::string& salt,
                                                     const std::string& password) {
  cipherkey::EnsureSodium();
  if (salt.size() != crypto_pwhash_SALTBYTES) return nullptr;
  std::shared_ptr<RecordSeal> seal(new RecordSeal);
  seal->sealed_ = true;
  seal->identity_ = identity;
  seal->salt_ = salt;
  seal->password_ = password;
  if (crypto_pwhash(seal->key_.data(), seal->key_.size(), password.data(), password.size(), Bytes(salt),
                    crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return nullptr;
  }
  crypto_generichash(seal->hashKey_.data(), seal->hashKey_.size(), seal->key_.data(), seal->key_.size(),
                     Bytes(identity), identity.size());
  seal->Prepare();
  return seal;
}

void RecordSeal::Prepare() {
  checksumStart_ = std::make_unique<crypto_generichash_state>();
  crypto_generichash_init(checksumStart_.get(), hashKey_.data(), hashKey_.size(), kChecksumBytes);
}

RecordSeal::~RecordSeal() {
  sodium_memzero(key_.data(), key_.size());
  sodium_memzero(hashKey_.data(), hashKey_.size());
  if (checksumStart_) sodium_memzero(checksumStart_.get(), sizeof *checksumStart_);
}

std::string RecordSeal::Protect(std::string_view place, std::string_view payload) const {
  if (!sealed_) {
    std::string blob(payload);
    blob.resize(payload.size() + kChecksumBytes);
    Checksum(place, payload, reinterpret_cast<unsigned char*>(blob.data() + payload.size()));
    return blob;
  }
  const AssociatedData ad(identity_, place);
  std::string blob(kNonceBytes + payload.size() + kTagBytes, '\0');
  auto* out = reinterpret_cast<unsigned char*>(blob.data());
  randombytes_buf(out, kNonceBytes);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out + kNonceBytes, &written, Bytes(payload), payload.size(), ad.data(),
                                             ad.size(), nullptr, out, key_.data());
  return blob;
}

std::optional<std::string_view> RecordSeal::CheckedBody(std::string_view place, std::string_view blob) const {
  if (blob.size() < kChecksumBytes) return std::nullopt;
  const std::string_view body = blob.substr(0, blob.size() - kChecksumBytes);
  unsigned char sum[kChecksumBytes];
  Checksum(place, body, sum);
  if (sodium_memcmp(sum, blob.data() + body.size(), kChecksumBytes) != 0) return std::nullopt;
  return body;
}

bool RecordSeal::Unprotect(std::string_view place, std::string_view blob, std::string& payload) const {
  if (!sealed_) {
    const std::optional<std::string_view> body = CheckedBody(place, blob);
    if (!body) return false;
    payload.assign(*body);
    return true;
  }
  if (blob.size() < kNonceBytes + kTagBytes) return false;
  const AssociatedData ad(identity_, place);
  payload.resize(blob.size() - kNonceBytes - kTagBytes);
  unsigned long long length = 0;
  const auto* in = Bytes(blob);
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(payload.data()), &length, nullptr,
                                                 in + kNonceBytes, blob.size() - kNonceBytes, ad.data(), ad.size(), in,
                                                 key_.data()) != 0) {
    payload.clear();
    return false;
  }
  return true;
}

bool RecordSeal::Verify(std::string_view place, std::string_view blob) const {
  if (!sealed_) return CheckedBody(place, blob).has_value();
  if (blob.size() < kNonceBytes + kTagBytes) return false;
  const AssociatedData ad(identity_, place);
  const auto* in = Bytes(blob);
  // Without a place for the plain text libsodium checks the tag only.
  return crypto_aead_xchacha20poly1305_ietf_decrypt_detached(
             nullptr, nullptr, in + kNonceBytes, blob.size() - kNonceBytes - kTagBytes, in + blob.size() - kTagBytes,
             ad.data(), ad.size(), in, key_.data()) == 0;
}

std::string RecordSeal::Authenticator(std::string_view blob) const {
  const std::size_t tail = std::min(blob.size(), sealed_ ? kTagBytes : kChecksumBytes);
  const std::size_t head = sealed_ ? std::min(blob.size() - tail, kNonceBytes) : 0;
  std::string out(blob.substr(0, head));
  out += blob.substr(blob.size() - tail);
  return out;
}

RecordDigest RecordSeal::Share(std::int64_t no, std::string_view entry) const {
  std::string in(sizeof no, '\0');
  std::memcpy(in.data(), &no, sizeof no);
  in += entry;
  static_assert(crypto_shorthash_siphashx24_KEYBYTES * 2 == sizeof hashKey_);
  static_assert(crypto_shorthash_siphashx24_BYTES * 2 == sizeof(RecordDigest::lanes));
  unsigned char out[crypto_shorthash_siphashx24_BYTES * 2];
  crypto_shorthash_siphashx24(out, Bytes(in), in.size(), hashKey_.data());
  crypto_shorthash_siphashx24(out + crypto_shorthash_siphashx24_BYTES, Bytes(in), in.size(),
                              hashKey_.data() + crypto_shorthash_siphashx24_KEYBYTES);
  RecordDigest share;
  std::memcpy(share.lanes.data(), out, sizeof out);
  return share;
}

}  // namespace platform::tabledata
