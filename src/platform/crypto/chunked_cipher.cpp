/*
 * Encrypts and decrypts a buffer in independent chunks, so that several threads can share the
 * work. The sealed form is a header, the text at its plain length, then one tag per chunk; sealing
 * therefore happens in place, with only the tags added at the end. Layout gives the place, nonce
 * and associated data of each chunk, and both directions must derive them alike. Sealing can pass
 * finished runs to a sink while later chunks are still being worked on, and opening can read its
 * chunks through a callback. The header must be complete before the first chunk is sealed, because
 * every tag covers it.
 */
#include "platform/crypto/chunked_cipher.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/crypto/cipher_key.h"

namespace platform {
namespace {

constexpr char kChunkTag[4] = {'T', 'V', 'C', '2'};
using cipherkey::kMac;
using cipherkey::kNonce;
// The header holds the mark, the chunk size in 4 bytes, the plain length in 8 and the nonce. The
// assertion makes sure the nonce ends exactly where the text begins.
constexpr std::size_t kChunkSizeAt = 4;
constexpr std::size_t kLengthAt = 8;
constexpr std::size_t kNonceAt = 16;
static_assert(kNonceAt + kNonce == kChunkedSealHeader);
// Below this many bytes a second thread costs more than it saves.
constexpr std::size_t kBytesPerThread = std::size_t{4} << 20;

// Copied with memcpy because the address need not be aligned for T; the bytes keep the machine's
// own order.
template <typename T>
void Store(unsigned char* at, T v) {
  std::memcpy(at, &v, sizeof v);
}
template <typename T>
T Load(const unsigned char* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Rounds up: 10 bytes in chunks of 4 make 3 chunks, 8 bytes make 2. An empty text still has one
// chunk, so that its header is covered by a tag.
std::size_t ChunkCount(std::size_t plainLength, std::size_t chunkSize) {
  return std::max<std::size_t>(1, plainLength / chunkSize + (plainLength % chunkSize != 0));
}

// Where everything of one sealed buffer lies; chunk i is worked on by Run(i).
struct Layout {
  unsigned char* base;
  std::size_t chunkSize;
  std::size_t plainLength;
  std::size_t count;

  const unsigned char* Header() const { return base; }
  unsigned char* Text(std::size_t i) const { return base + kChunkedSealHeader + i * chunkSize; }
  // The last chunk may be shorter: with 10 bytes in chunks of 4, chunk 2 starts at 8 and has 2
  // bytes.
  std::size_t TextLength(std::size_t i) const { return std::min(chunkSize, plainLength - i * chunkSize); }
  unsigned char* MacOf(std::size_t i) const { return base + kChunkedSealHeader + plainLength + i * kMac; }

  // The index is XORed into the last 8 bytes of the stored nonce, so no two chunks of a buffer
  // share a nonce under the same key. Chunk 0 uses the stored one unchanged.
  void Nonce(std::size_t i, unsigned char out[kNonce]) const {
    std::memcpy(out, base + kNonceAt, kNonce);
    std::uint64_t mixed = Load<std::uint64_t>(out + kNonce - 8) ^ static_cast<std::uint64_t>(i);
    Store(out + kNonce - 8, mixed);
  }
  // Binds each chunk to the header, its index and the chunk count. A chunk moved to another place,
  // or one from a buffer with another header, then fails its check.
  void AssociatedData(std::size_t i, unsigned char out[kChunkedSealHeader + 16]) const {
    std::memcpy(out, base, kChunkedSealHeader);
    Store(out + kChunkedSealHeader, static_cast<std::uint64_t>(i));
    Store(out + kChunkedSealHeader + 8, static_cast<std::uint64_t>(count));
  }
};

// At least 1, also when hardware_concurrency reports 0, and not more than there are chunks. 10 MiB
// allows 2 threads; anything under 8 MiB stays at 1.
std::size_t ThreadsFor(const Layout& layout) {
  return std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), layout.count,
                                std::max<std::size_t>(1, layout.plainLength / kBytesPerThread)});
}

// Starts up to `count` threads running `work`; fewer when the system refuses more.
template <typename Work>
std::vector<std::thread> StartHelpers(std::size_t count, Work& work) {
  std::vector<std::thread> helpers;
  try {
    // std::ref lets all threads run the one `work` object with its shared counters, so it must
    // outlive them; the callers join before it goes. Threads started before a refusal are kept and
    // returned.
    for (std::size_t t = 0; t < count; ++t) helpers.emplace_back(std::ref(work));
  } catch (const std::system_error&) {
  }
  return helpers;
}

// Runs work(i) for every chunk, spread over the machine's cores; false when any
// call returned false (the remaining chunks are then skipped).
template <typename Work>
bool ForEachChunk(const Layout& layout, Work work) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> ok{true};
  auto drain = [&] {
    // fetch_add gives each index to exactly one thread. After a failure the other threads finish
    // the chunk in hand and take no more.
    for (std::size_t i; ok.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < layout.count;) {
      if (!work(i)) ok = false;
    }
  };
  // One helper fewer than the thread count, because the calling thread drains too; if none start,
  // it does all the chunks itself.
  std::vector<std::thread> helpers = StartHelpers(ThreadsFor(layout) - 1, drain);
  drain();
  for (std::thread& t : helpers) t.join();
  return ok;
}

// Runs seal(i) for every chunk on helper threads while this thread hands the
// sealed form to `sink` in order: the header, each run of chunks as soon as it is
// complete, then the chunk tags.
template <typename Seal>
bool SealStreaming(const Layout& layout, Seal seal, const SealedPieceSink& sink) {
  // The end is capped at the plain length, as the last chunk may be short: chunk 3 of 10 bytes in
  // chunks of 4 gives 10, not 12.
  const auto offsetOf = [&](std::size_t chunk) { return std::min(chunk * layout.chunkSize, layout.plainLength); };
  const char* text = reinterpret_cast<const char*>(layout.base) + kChunkedSealHeader;
  std::unique_ptr<std::atomic<bool>[]> sealed(new std::atomic<bool>[layout.count]);
  for (std::size_t i = 0; i < layout.count; ++i) sealed[i] = false;
  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  auto work = [&] {
    for (std::size_t i; !stop.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < layout.count;) {
      seal(i);
      {
        // Setting the flag under the mutex keeps the wake from being lost between the waiter's
        // test and its sleep.
        std::lock_guard<std::mutex> lock(mutex);
        sealed[i] = true;
      }
      changed.notify_one();
    }
  };
  // A full set of helpers, since this thread is busy with the sink.
  std::vector<std::thread> helpers = StartHelpers(ThreadsFor(layout), work);
  if (helpers.empty()) work();  // no thread to seal beside this one: seal first, then hand out

  bool ok = sink(std::string_view(reinterpret_cast<const char*>(layout.base), kChunkedSealHeader));
  for (std::size_t done = 0; ok && done < layout.count;) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      // Waits only for the next chunk in order; later ones may already be done and are then picked
      // up in the same run. The lock is released before the sink is called, so a slow sink does
      // not hold up the sealing threads.
      changed.wait(lock, [&] { return sealed[done].load(); });
    }
    std::size_t upTo = done + 1;
    while (upTo < layout.count && sealed[upTo]) ++upTo;
    ok = sink(std::string_view(text + offsetOf(done), offsetOf(upTo) - offsetOf(done)));
    done = upTo;
  }
  // The tags go last because they are complete only when every chunk is sealed.
  if (ok) ok = sink(std::string_view(text + layout.plainLength, layout.count * kMac));
  // After a refusal by the sink this stops the helpers early. They must be joined before
  // returning, as they use locals of this function and the caller's key.
  stop = true;
  for (std::thread& t : helpers) t.join();
  return ok;
}

// The layout a sealed header describes for a sealed form of `sealedLength`
// bytes; false when the header is not a chunked seal's or does not fit that length.
bool ReadLayout(unsigned char* header, std::size_t sealedLength, Layout& out) {
  // The minimum length comes first: it makes the header readable and keeps the subtraction below
  // from wrapping.
  if (sealedLength < kChunkedSealHeader + kMac || std::memcmp(header, kChunkTag, sizeof kChunkTag) != 0) return false;
  const std::size_t chunkSize = Load<std::uint32_t>(header + kChunkSizeAt);
  const std::uint64_t plainLength = Load<std::uint64_t>(header + kLengthAt);
  // Bounding the length before the sum below keeps a huge stored value from overflowing it; a
  // chunk size of 0 would divide by zero.
  if (chunkSize == 0 || plainLength > sealedLength - kChunkedSealHeader) return false;
  const std::size_t count = ChunkCount(plainLength, chunkSize);
  // The total must match exactly, so missing or extra bytes are refused before any decryption.
  if (sealedLength != kChunkedSealHeader + plainLength + count * kMac) return false;
  out = Layout{header, chunkSize, static_cast<std::size_t>(plainLength), count};
  return true;
}

// Checks chunk i of the layout and decrypts it in place at `text`.
bool OpenChunk(const Layout& layout, std::size_t i, unsigned char* text, const unsigned char* mac,
               const cipherkey::Key& key) {
  unsigned char nonce[kNonce], ad[kChunkedSealHeader + 16];
  layout.Nonce(i, nonce);
  layout.AssociatedData(i, ad);
  // Input and output are the same buffer. The call gives 0 only when the tag matches the text, the
  // associated data, the nonce and the key.
  return crypto_aead_xchacha20poly1305_ietf_decrypt_detached(text, nullptr, text, layout.TextLength(i), mac, ad,
                                                             sizeof ad, nonce, key.data()) == 0;
}

}  // namespace

std::size_t ChunkedSealOverhead(std::size_t plainLength, std::size_t chunkSize) {
  if (chunkSize == 0) chunkSize = kDefaultSealChunk;
  return kChunkedSealHeader + ChunkCount(plainLength, chunkSize) * kMac;
}

bool LooksChunkSealed(std::string_view bytes) {
  return bytes.size() >= kChunkedSealHeader + kMac && std::memcmp(bytes.data(), kChunkTag, sizeof kChunkTag) == 0;
}

// The caller leaves kChunkedSealHeader bytes free before the plain text, so `data` must be at
// least that long. Afterwards it holds the whole sealed form, also when the sink has taken it.
bool SealChunkedInPlace(std::string& data, std::string_view keyText, std::size_t chunkSize,
                        const SealedPieceSink& sink) {
  if (chunkSize == 0) chunkSize = kDefaultSealChunk;
  // The header stores the chunk size in 32 bits, so a larger one is cut to fit.
  chunkSize = std::min<std::size_t>(chunkSize, UINT32_MAX);
  const std::size_t plainLength = data.size() - kChunkedSealHeader;
  const std::size_t count = ChunkCount(plainLength, chunkSize);
  // Grown before pointers into it are taken, since resizing may move the buffer.
  data.resize(data.size() + count * kMac);
  auto* base = reinterpret_cast<unsigned char*>(data.data());
  std::memcpy(base, kChunkTag, sizeof kChunkTag);
  Store(base + kChunkSizeAt, static_cast<std::uint32_t>(chunkSize));
  Store(base + kLengthAt, static_cast<std::uint64_t>(plainLength));
  cipherkey::Key key = cipherkey::DeriveKey(keyText);
  randombytes_buf(base + kNonceAt, kNonce);
  const Layout layout{base, chunkSize, plainLength, count};
  auto seal = [&](std::size_t i) {
    unsigned char nonce[kNonce], ad[kChunkedSealHeader + 16];
    layout.Nonce(i, nonce);
    layout.AssociatedData(i, ad);
    unsigned char* text = layout.Text(i);
    crypto_aead_xchacha20poly1305_ietf_encrypt_detached(text, layout.MacOf(i), nullptr, text, layout.TextLength(i), ad,
                                                        sizeof ad, nullptr, nonce, key.data());
    return true;
  };
  bool ok = true;
  // Streaming pays only with more than one thread; otherwise everything is sealed first and the
  // sink gets it in one piece.
  if (sink && ThreadsFor(layout) > 1) {
    ok = SealStreaming(layout, seal, sink);
  } else {
    ForEachChunk(layout, seal);
    if (sink) ok = sink(data);
  }
  sodium_memzero(key.data(), key.size());
  return ok;
}

// On success the plain text still lies behind the header, at kChunkedSealHeader; on failure `data`
// is empty.
bool OpenChunkedInPlace(std::string& data, std::string_view keyText) {
  auto refuse = [&] {
    data.clear();
    return false;
  };
  Layout layout{};
  if (!ReadLayout(reinterpret_cast<unsigned char*>(data.data()), data.size(), layout)) return refuse();
  cipherkey::Key key = cipherkey::DeriveKey(keyText);
  bool ok =
      ForEachChunk(layout, [&](std::size_t i) { return OpenChunk(layout, i, layout.Text(i), layout.MacOf(i), key); });
  sodium_memzero(key.data(), key.size());
  if (!ok) {
    // Chunks opened before the failure are plain now: wipe them with the rest.
    sodium_memzero(data.data(), data.size());
    return refuse();
  }
  data.resize(kChunkedSealHeader + layout.plainLength);
  return true;
}

// `read` is called from several threads at once and must allow that. `plainRoom` is asked once,
// after the header and tags have been read, for room for the whole plain text; null ends the
// opening.
bool OpenChunkedFromReader(std::size_t sealedLength, const SealedPieceReader& read, std::string_view keyText,
                           const std::function<unsigned char*(std::size_t plainLength)>& plainRoom) {
  unsigned char header[kChunkedSealHeader];
  Layout layout{};
  if (sealedLength < kChunkedSealHeader || !read(0, kChunkedSealHeader, header) ||
      !ReadLayout(header, sealedLength, layout))
    return false;
  std::vector<unsigned char> macs(layout.count * kMac);
  if (!read(kChunkedSealHeader + layout.plainLength, macs.size(), macs.data())) return false;
  unsigned char* plain = plainRoom(layout.plainLength);
  if (plain == nullptr) return false;
  // Only the header part of the layout is used here: the text and the tags
  // live in their own buffers.
  cipherkey::Key key = cipherkey::DeriveKey(keyText);
  bool ok = ForEachChunk(layout, [&](std::size_t i) {
    unsigned char* text = plain + i * layout.chunkSize;
    return read(kChunkedSealHeader + i * layout.chunkSize, layout.TextLength(i), text) &&
           OpenChunk(layout, i, text, macs.data() + i * kMac, key);
  });
  sodium_memzero(key.data(), key.size());
  // Chunks that passed may already be plain, so the whole room is wiped when one fails.
  if (!ok) sodium_memzero(plain, layout.plainLength);
  return ok;
}

}  // namespace platform
