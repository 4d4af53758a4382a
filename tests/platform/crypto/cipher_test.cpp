/*
 * Seals strings under a text key and opens them again, through a copying pair of functions and an
 * in-place pair. The copying pair is tested first, and the in-place pair is then mixed with it in
 * both directions, so the two must share one format.
 */
#include "platform/crypto/cipher.h"

#include <gtest/gtest.h>

using platform::DecryptBytes;
using platform::EncryptBytes;

TEST(Cipher, RoundTripAndFreshNonce) {
  std::string plain = "[备份]\r\n时间=2026-12-12\r\n";
  std::string a = EncryptBytes(plain, "key");
  std::string b = EncryptBytes(plain, "key");
  EXPECT_NE(a, b);
  std::string out;
  ASSERT_TRUE(DecryptBytes(a, "key", out));
  EXPECT_EQ(out, plain);
  ASSERT_TRUE(DecryptBytes(EncryptBytes("", "key"), "key", out));
  EXPECT_EQ(out, "");
}

TEST(Cipher, WrongKeyOrChangedByteFailsWhole) {
  std::string sealed = EncryptBytes("secret ledger", "right");
  // The old content shows that a failed open clears the output.
  std::string out = "stale";
  EXPECT_FALSE(DecryptBytes(sealed, "wrong", out));
  EXPECT_TRUE(out.empty());
  // Flipping one bit in each byte in turn covers the whole sealed string, not just the text part.
  for (size_t i = 0; i < sealed.size(); ++i) {
    std::string changed = sealed;
    changed[i] ^= 0x01;
    EXPECT_FALSE(DecryptBytes(changed, "right", out)) << "byte " << i;
  }
  EXPECT_FALSE(DecryptBytes(sealed.substr(0, sealed.size() - 1), "right", out));
  EXPECT_FALSE(DecryptBytes("", "right", out));
}

TEST(Cipher, InPlaceFormsMatchTheCopyingOnes) {
  std::string plain(100000, '\0');
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(i * 7);
  std::string data = plain;
  platform::EncryptInPlace(data, "key");
  std::string out;
  ASSERT_TRUE(DecryptBytes(data, "key", out));
  EXPECT_EQ(out, plain);
  // A failed in-place open empties its buffer, so the wrong key is tried on a copy.
  std::string wrong = data;
  EXPECT_FALSE(platform::DecryptInPlace(wrong, "other"));
  EXPECT_TRUE(wrong.empty());
  data[data.size() / 2] ^= 0x01;
  EXPECT_FALSE(platform::DecryptInPlace(data, "key"));
  data = EncryptBytes(plain, "key");
  ASSERT_TRUE(platform::DecryptInPlace(data, "key"));
  EXPECT_EQ(data, plain);
  std::string empty;
  platform::EncryptInPlace(empty, "key");
  ASSERT_TRUE(platform::DecryptInPlace(empty, "key"));
  EXPECT_EQ(empty, "");
}
