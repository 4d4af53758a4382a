#include "platform/crypto/chunked_cipher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace platform;

namespace {

constexpr std::size_t kChunk = 64;
constexpr std::size_t kMac = 16;

std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 31 + i / 251);
  return s;
}

std::string Seal(const std::string& plain, const char* key = "key", std::size_t chunk = kChunk) {
  std::string data(kChunkedSealHeader, '\0');
  data += plain;
  SealChunkedInPlace(data, key, chunk);
  return data;
}

// Opens a sealed buffer as a file would be read, piece by piece, into `plain`.
bool OpensFromReader(const std::string& sealed, const char* key, std::string& plain) {
  return OpenChunkedFromReader(
      sealed.size(),
      [&](std::size_t offset, std::size_t length, unsigned char* out) {
        if (offset > sealed.size() || length > sealed.size() - offset) return false;
        std::memcpy(out, sealed.data() + offset, length);
        return true;
      },
      key,
      [&](std::size_t length) {
        plain.assign(length, '\x5a');
        return reinterpret_cast<unsigned char*>(plain.data());
      });
}

// Both ways of opening must agree on every buffer, and give the same bytes.
bool Opens(std::string sealed, const char* key = "key") {
  std::string fromReader;
  const bool readerOpened = OpensFromReader(sealed, key, fromReader);
  const bool opened = OpenChunkedInPlace(sealed, key);
  EXPECT_EQ(opened, readerOpened);
  if (opened && readerOpened) {
    EXPECT_TRUE(sealed.substr(kChunkedSealHeader) == fromReader);
  }
  if (!readerOpened) {
    EXPECT_EQ(fromReader.find_first_not_of('\0'), std::string::npos) << "a failed open leaves no plain bytes";
  }
  return opened;
}

// The pieces of a sealed buffer, to rearrange them as an attacker would.
struct Pieces {
  std::string header;
  std::vector<std::string> texts, macs;

  explicit Pieces(const std::string& sealed) : header(sealed.substr(0, kChunkedSealHeader)) {
    std::uint64_t length = 0;
    std::memcpy(&length, sealed.data() + 8, 8);
    for (std::size_t at = 0; at < length; at += kChunk) {
      texts.push_back(sealed.substr(kChunkedSealHeader + at, std::min<std::size_t>(kChunk, length - at)));
    }
    for (std::size_t at = kChunkedSealHeader + length; at < sealed.size(); at += kMac)
      macs.push_back(sealed.substr(at, kMac));
  }
  // Joins the pieces again, with the header's plain length fitted to the texts.
  std::string Join() const {
    std::string out = header;
    std::uint64_t length = 0;
    for (const std::string& t : texts) length += t.size();
    std::memcpy(out.data() + 8, &length, 8);
    for (const std::string& t : texts) out += t;
    for (const std::string& m : macs) out += m;
    return out;
  }
};

}  // namespace

TEST(ChunkedCipher, RoundTripsAroundChunkBoundaries) {
  for (std::size_t n :
       {std::size_t{0}, std::size_t{1}, kChunk - 1, kChunk, kChunk + 1, 5 * kChunk + 7, std::size_t{100000}}) {
    const std::string plain = Pattern(n);
    std::string data = Seal(plain);
    EXPECT_EQ(data.size(), n + ChunkedSealOverhead(n, kChunk)) << n;
    EXPECT_TRUE(LooksChunkSealed(data));
    if (n >= 16) {
      EXPECT_EQ(data.find(plain.substr(0, 16)), std::string::npos) << n;
    }
    std::string fromReader;
    ASSERT_TRUE(OpensFromReader(data, "key", fromReader)) << n;
    EXPECT_EQ(fromReader, plain) << n;
    ASSERT_TRUE(OpenChunkedInPlace(data, "key")) << n;
    EXPECT_EQ(data.substr(kChunkedSealHeader), plain) << n;
  }
  // The default chunk size, large enough to be spread over several threads.
  const std::string big = Pattern(9 << 20);
  std::string data = Seal(big, "key", 0);
  std::string fromReader;
  ASSERT_TRUE(OpensFromReader(data, "key", fromReader));
  EXPECT_TRUE(fromReader == big);
  ASSERT_TRUE(OpenChunkedInPlace(data, "key"));
  EXPECT_TRUE(data.substr(kChunkedSealHeader) == big);
}

// A read that fails part way (a file cut or unreadable while it is read) fails
// the open and wipes what was opened before it.
TEST(ChunkedCipher, FailedReadFailsTheOpen) {
  const std::string sealed = Seal(Pattern(9 << 20), "key", 0);
  for (std::size_t failAt : {std::size_t{0}, kChunkedSealHeader, std::size_t{5} << 20, sealed.size() - kMac}) {
    std::string plain;
    const bool opened = OpenChunkedFromReader(
        sealed.size(),
        [&](std::size_t offset, std::size_t length, unsigned char* out) {
          if (offset <= failAt && failAt < offset + length) return false;
          std::memcpy(out, sealed.data() + offset, length);
          return true;
        },
        "key",
        [&](std::size_t length) {
          plain.assign(length, '\x5a');
          return reinterpret_cast<unsigned char*>(plain.data());
        });
    EXPECT_FALSE(opened) << failAt;
    EXPECT_EQ(plain.find_first_not_of('\0'), std::string::npos) << failAt;
  }
}

TEST(ChunkedCipher, SealingTwiceGivesDifferentBytes) {
  const std::string plain = Pattern(300);
  EXPECT_NE(Seal(plain), Seal(plain)) << "a fresh nonce base per seal";
}

TEST(ChunkedCipher, WrongKeyOrAnyChangedByteFailsWhole) {
  const std::string sealed = Seal(Pattern(5 * kChunk + 7));
  std::string data = sealed;
  EXPECT_FALSE(OpenChunkedInPlace(data, "other"));
  EXPECT_TRUE(data.empty());
  for (std::size_t i = 0; i < sealed.size(); ++i) {
    std::string changed = sealed;
    changed[i] ^= 0x01;
    EXPECT_FALSE(Opens(changed)) << "byte " << i;
  }
  for (std::size_t cut = 0; cut < sealed.size(); ++cut) EXPECT_FALSE(Opens(sealed.substr(0, cut))) << "cut at " << cut;
  EXPECT_FALSE(Opens(sealed + "x"));
  // A header that claims another chunk size, even one that fits the length.
  std::string other = sealed;
  const std::uint32_t chunk = 2 * kChunk;
  std::memcpy(other.data() + 4, &chunk, 4);
  EXPECT_FALSE(Opens(other));
}

TEST(ChunkedCipher, RearrangedChunksFail) {
  const std::string sealed = Seal(Pattern(6 * kChunk));
  const Pieces intact(sealed);
  ASSERT_EQ(intact.texts.size(), 6u);
  ASSERT_EQ(intact.macs.size(), 6u);
  ASSERT_EQ(intact.Join(), sealed);
  ASSERT_TRUE(Opens(intact.Join()));

  struct Case {
    const char* what;
    void (*change)(Pieces&);
  };
  const Case cases[] = {
      {"two chunks swapped", [](Pieces& p) { std::swap(p.texts[1], p.texts[2]), std::swap(p.macs[1], p.macs[2]); }},
      {"a chunk repeated over another", [](Pieces& p) { p.texts[3] = p.texts[2], p.macs[3] = p.macs[2]; }},
      {"a chunk dropped", [](Pieces& p) { p.texts.erase(p.texts.begin() + 2), p.macs.erase(p.macs.begin() + 2); }},
      {"the last chunk dropped", [](Pieces& p) { p.texts.pop_back(), p.macs.pop_back(); }},
      {"the list cut after one chunk", [](Pieces& p) { p.texts.resize(1), p.macs.resize(1); }},
      {"a chunk appended twice", [](Pieces& p) { p.texts.push_back(p.texts.back()), p.macs.push_back(p.macs.back()); }},
      {"the last chunk shortened", [](Pieces& p) { p.texts.back().pop_back(); }},
  };
  for (const Case& c : cases) {
    Pieces p = intact;
    c.change(p);
    EXPECT_FALSE(Opens(p.Join())) << c.what;
  }

  // A chunk from another seal of the same bytes under the same key.
  Pieces mixed = intact;
  const Pieces other(Seal(Pattern(6 * kChunk)));
  mixed.texts[4] = other.texts[4];
  mixed.macs[4] = other.macs[4];
  EXPECT_FALSE(Opens(mixed.Join())) << "chunk of another seal";
}

// Large enough to be sealed on several threads while the pieces are handed out.
TEST(ChunkedCipher, StreamedPiecesFormTheSealedBuffer) {
  const std::string plain = Pattern((9 << 20) + 5);
  std::string data(kChunkedSealHeader, '\0');
  data += plain;
  std::string streamed;
  std::size_t pieces = 0;
  ASSERT_TRUE(SealChunkedInPlace(data, "key", 1 << 16, [&](std::string_view piece) {
    streamed += piece;
    ++pieces;
    return true;
  }));
  EXPECT_GT(pieces, 2u);
  EXPECT_TRUE(streamed == data);
  ASSERT_TRUE(OpenChunkedInPlace(streamed, "key"));
  EXPECT_TRUE(streamed.substr(kChunkedSealHeader) == plain);

  // A sink that fails stops the seal and is not called again.
  for (std::size_t failAt : {0, 1, 2}) {
    std::string again(kChunkedSealHeader, '\0');
    again += plain;
    std::size_t calls = 0;
    EXPECT_FALSE(SealChunkedInPlace(again, "key", 1 << 16, [&](std::string_view) { return calls++ < failAt; }));
    EXPECT_EQ(calls, failAt + 1);
  }
  // A small buffer goes to the sink whole.
  std::string small(kChunkedSealHeader, '\0');
  small += "凭证";
  std::string whole;
  ASSERT_TRUE(SealChunkedInPlace(small, "key", 0, [&](std::string_view piece) {
    whole += piece;
    return true;
  }));
  EXPECT_EQ(whole, small);
}
