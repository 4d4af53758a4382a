#pragma once
// What keeps the records of a table file whole: every stored block of records
// (and every entry of the file's description) is bound to the table's identity
// and to its own place, either by a checksum (plain tables) or by authenticated
// encryption under a key derived from the table's password (sealed tables); a
// digest over all blocks, kept in the file under the same protection, notices
// blocks that were removed, repeated or put back from an older file.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct crypto_generichash_blake2b_state;

namespace platform::tabledata {

inline constexpr std::size_t kIdentityBytes = 16;
inline constexpr std::size_t kSaltBytes = 16;

// The sum over a table's blocks of a keyed hash of each (lane-wise, mod 2^64):
// a save adds the shares of the blocks it writes to those of the others, so
// the digest costs what changed.
struct RecordDigest {
  std::array<std::uint64_t, 4> lanes{};
  void Add(const RecordDigest& share);
  void Remove(const RecordDigest& share);
  bool operator==(const RecordDigest&) const = default;
};

class RecordSeal {
 public:
  // A plain table's protection (checksums keyed by the identity).
  static std::shared_ptr<const RecordSeal> Plain(const std::string& identity);
  // A sealed table's: the key is derived once from the password and the salt.
  static std::shared_ptr<const RecordSeal> Sealed(const std::string& identity, const std::string& salt,
                                                  const std::string& password);
  ~RecordSeal();

  bool IsSealed() const { return sealed_; }
  const std::string& Identity() const { return identity_; }
  const std::string& Salt() const { return salt_; }
  const std::string& Password() const { return password_; }

  // `place` names what the bytes are (a record's row id, an entry's name); a
  // blob opens only at the place it was made for, in the table it was made in.
  std::string Protect(std::string_view place, std::string_view payload) const;
  bool Unprotect(std::string_view place, std::string_view blob, std::string& payload) const;
  // Whether Unprotect would open the blob, checked without opening it.
  bool Verify(std::string_view place, std::string_view blob) const;
  // What authenticates a blob as a whole (its checksum, or its nonce and tag):
  // a blob with other bytes, another place or from another table has another.
  std::string Authenticator(std::string_view blob) const;
  // A block's share of the table's digest: a keyed hash of its number and its
  // entry (which holds its blob's authenticator).
  RecordDigest Share(std::int64_t no, std::string_view entry) const;

 private:
  RecordSeal() = default;
  void Prepare();
  void Checksum(std::string_view place, std::string_view payload, unsigned char* out) const;
  // An unsealed blob's payload, when its checksum holds.
  std::optional<std::string_view> CheckedBody(std::string_view place, std::string_view blob) const;
  bool sealed_ = false;
  std::string identity_, salt_, password_;
  std::array<unsigned char, 32> key_{};                              // sealed: the encryption key
  std::array<unsigned char, 32> hashKey_{};                          // the key of checksums and digest shares
  std::unique_ptr<crypto_generichash_blake2b_state> checksumStart_;  // BLAKE2b after the key block
};

// Fresh random bytes (identities, salts).
std::string RandomBytes(std::size_t n);

}  // namespace platform::tabledata
