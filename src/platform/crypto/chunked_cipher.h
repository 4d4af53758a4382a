#pragma once
// Sealing of large buffers (whole tables) in chunks that are encrypted and
// checked on several threads, without a second buffer of the data's size.
//
// Sealed form, integers little-endian:
//   "TVC2"            4 bytes, tag
//   u32 chunk size    plain bytes per chunk (the last one may be shorter)
//   u64 plain length  L
//   24 bytes          random nonce base, fresh for every seal
//   L bytes           ciphertext, each byte where its plain byte stood
//   n x 16 bytes      Poly1305 tag of each chunk, n = max(1, ceil(L / chunk size))
// Chunk i is sealed with XChaCha20-Poly1305 under the nonce base with i mixed
// into its last 8 bytes, and authenticates the 40-byte header, i and n: a chunk
// moved, repeated, dropped or taken from another seal, a cut, or any changed
// header byte fails the open as a whole, like a wrong key.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kChunkedSealHeader = 40;
inline constexpr std::size_t kDefaultSealChunk = std::size_t{1} << 20;

// Bytes the sealed form adds to `plainLength` plain bytes (header and chunk tags).
std::size_t ChunkedSealOverhead(std::size_t plainLength, std::size_t chunkSize = kDefaultSealChunk);

// `data` holds kChunkedSealHeader bytes of room (any content) followed by the
// plain bytes; they become the sealed form in place. The chunk tags are appended,
// within the spare capacity when it has ChunkedSealOverhead - kChunkedSealHeader
// bytes of it. A chunk size of 0 means the default.
// When `sink` is given it receives the whole sealed form in order, piece by piece,
// while later chunks are still being sealed (to write a file during the seal);
// sealing stops and false is returned as soon as `sink` returns false.
using SealedPieceSink = std::function<bool(std::string_view piece)>;
bool SealChunkedInPlace(std::string& data, std::string_view keyText, std::size_t chunkSize = kDefaultSealChunk,
                        const SealedPieceSink& sink = {});

// Checks and decrypts a sealed form in place. On success `data` holds
// kChunkedSealHeader bytes (the header) followed by the plain bytes; on any
// failure (not sealed, cut, changed, wrong key) it is left empty and false returned.
bool OpenChunkedInPlace(std::string& data, std::string_view keyText);

// The same for a sealed form of `sealedLength` bytes that is not in memory (a
// file): `read` fills `out` with `length` bytes from `offset` of the sealed form
// (false on a read error), and each chunk is read and opened on the thread that
// checks it, so that it is still in the cache when it is decrypted. The plain
// bytes go to the room that `plainRoom(plain length)` returns (nullptr refuses).
// On any failure the room is wiped and false returned.
using SealedPieceReader = std::function<bool(std::size_t offset, std::size_t length, unsigned char* out)>;
bool OpenChunkedFromReader(std::size_t sealedLength, const SealedPieceReader& read, std::string_view keyText,
                           const std::function<unsigned char*(std::size_t plainLength)>& plainRoom);

// True when the bytes start with the chunked tag (cheap check, no key needed).
bool LooksChunkSealed(std::string_view bytes);

}  // namespace platform
