// Table file format (".edb"), version 2.
//
// The file is either the plain image below followed by its checksum, or, for a
// table with a password, that image sealed in chunks by SealChunkedInPlace
// (platform/crypto/chunked_cipher.h) under the password: every chunk is
// authenticated, so a wrong password or any changed, moved or missing byte fails
// the open as a whole, and the chunks are sealed and opened on several threads.
//
// Plain image, all integers little-endian:
//   "TVTB"                     4 bytes, signature
//   u32 version                2
//   u32 field count            n >= 1
//   n field entries:           u8 type code, u32 text width (0 for other types),
//                              u16 name length, name (UTF-8)
//   u64 heap count             h (memo and byte-set values)
//   h heap entries:            u64 length, bytes
//   u32 row size               checked against the layout derived from the fields
//   u64 record count           r
//   r rows of row size bytes   the rows exactly as table_data.h lays them out
//   16 bytes                   BLAKE2b-128 of everything before it (plain files
//                              only; a sealed image has no checksum of its own)
// The rows come last so that a loaded image becomes the table's row buffer
// without a second copy of it; a sealed file keeps the plain image's bytes at
// their places after the seal's header, so sealing and opening happen in place.
#include "platform/table/table_file.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/crypto/chunked_cipher.h"
#include "platform/fs/file_io.h"
#include "platform/table/table_lock.h"

namespace platform::tabledata {
namespace {

constexpr char kMagic[4] = {'T', 'V', 'T', 'B'};
constexpr std::uint32_t kVersion = 2;
constexpr std::size_t kChecksum = 16;
std::atomic<std::size_t> sealChunkSize{kDefaultSealChunk};

// Bytes in front of the plain image while it is built: room for the seal's header.
std::size_t RoomFor(const TableData& table) { return table.password.empty() ? 0 : kChunkedSealHeader; }
// Bytes the file adds after the plain image.
std::size_t TailFor(const TableData& table, std::size_t imageSize) {
  return table.password.empty() ? kChecksum : ChunkedSealOverhead(imageSize, sealChunkSize) - kChunkedSealHeader;
}

template <typename T>
void Put(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  bool Get(T& v) {
    if (bytes_.size() - pos_ < sizeof v) return false;
    std::memcpy(&v, bytes_.data() + pos_, sizeof v);
    pos_ += sizeof v;
    return true;
  }
  bool Take(std::size_t n, std::string_view& out) {
    if (bytes_.size() - pos_ < n) return false;
    out = bytes_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  std::size_t Pos() const { return pos_; }
  std::size_t Left() const { return bytes_.size() - pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

void Checksum(std::string_view data, unsigned char out[kChecksum]) {
  if (sodium_init() < 0) std::abort();
  crypto_generichash(out, kChecksum, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                     nullptr, 0);
}

void PutHeader(std::string& out, const TableData& table) {
  out.append(kMagic, 4);
  Put<std::uint32_t>(out, kVersion);
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(table.Fields().size()));
  for (const FieldSlot& f : table.Fields()) {
    Put<std::uint8_t>(out, static_cast<std::uint8_t>(f.def.type));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(f.def.width));
    Put<std::uint16_t>(out, static_cast<std::uint16_t>(f.def.name.size()));
    out += f.def.name;
  }
  Put<std::uint64_t>(out, table.Heap().size());
  for (const std::string& v : table.Heap()) {
    Put<std::uint64_t>(out, v.size());
    out += v;
  }
  Put<std::uint32_t>(out, table.RowSize());
  Put<std::uint64_t>(out, table.Count());
}

// Seals or checksums a plain image (after RoomFor(table) bytes of room) and
// leaves it on disk beside the table's file, locked.
bool PrepareImage(std::string& image, const TableData& table, PreparedTableFile& out, std::string& error) {
  const auto lockIt = [&](int fd) {
    out.lockFd = LockNewFile(fd);
    return out.lockFd >= 0;
  };
  bool written;
  if (table.password.empty()) {
    unsigned char sum[kChecksum];
    Checksum(image, sum);
    image.append(reinterpret_cast<const char*>(sum), kChecksum);
    written = PrepareReplacement(
        table.path, [&](const FilePieceWriter& put) { return put(image); }, out.file, lockIt);
  } else {
    // The file is written while the later chunks are still being sealed.
    written = PrepareReplacement(
        table.path,
        [&](const FilePieceWriter& put) { return SealChunkedInPlace(image, table.password, sealChunkSize, put); },
        out.file, lockIt);
  }
  if (!written) {
    if (out.lockFd >= 0) ::close(out.lockFd);
    out.lockFd = -1;
    error = "写入数据表文件失败：" + FsLastError();
    return false;
  }
  return true;
}

// Parses a plain image (without its checksum) into `out`, taking the buffer
// over as the row buffer: the rows stay where they lie.
bool ParseImage(RowBuffer& image, TableData& out, std::string& error) {
  Reader in(std::string_view(image.data(), image.size()));
  std::string_view magic;
  std::uint32_t version = 0, fieldCount = 0;
  if (!in.Take(4, magic) || std::memcmp(magic.data(), kMagic, 4) != 0) {
    error = "不是数据表文件";
    return false;
  }
  if (!in.Get(version) || version != kVersion) {
    error = "数据表文件版本不支持";
    return false;
  }
  const char* truncated = "数据表文件不完整或已损坏";
  if (!in.Get(fieldCount) || fieldCount == 0 || fieldCount > 65535) {
    error = truncated;
    return false;
  }
  std::vector<FieldDef> fields;
  for (std::uint32_t i = 0; i < fieldCount; ++i) {
    std::uint8_t type = 0;
    std::uint32_t width = 0;
    std::uint16_t nameLength = 0;
    std::string_view name;
    if (!in.Get(type) || !in.Get(width) || !in.Get(nameLength) || !in.Take(nameLength, name)) {
      error = truncated;
      return false;
    }
    fields.push_back(FieldDef{std::string(name), static_cast<FieldType>(type), static_cast<int>(width)});
  }
  if (!out.SetFields(fields, error)) {
    error = "数据表文件的字段表无效：" + error;
    return false;
  }
  std::uint64_t heapCount = 0;
  if (!in.Get(heapCount) || heapCount > in.Left() / 8) {
    error = truncated;
    return false;
  }
  auto& heap = out.Heap();
  heap.reserve(heapCount);
  for (std::uint64_t i = 0; i < heapCount; ++i) {
    std::uint64_t length = 0;
    std::string_view value;
    if (!in.Get(length) || length > in.Left() || !in.Take(length, value)) {
      error = truncated;
      return false;
    }
    heap.emplace_back(value);
  }
  std::uint32_t rowSize = 0;
  std::uint64_t count = 0;
  if (!in.Get(rowSize) || rowSize != out.RowSize() || !in.Get(count) || count > in.Left() / rowSize ||
      in.Left() != count * rowSize) {
    error = truncated;
    return false;
  }
  if (!out.AdoptLoadedRows(std::move(image), in.Pos(), count, error)) {
    error = "数据表文件已损坏：" + error;
    return false;
  }
  return true;
}

// Checks a plain (unsealed) file's bytes and drops its checksum.
bool CheckPlainFile(RowBuffer& bytes, const std::string& path, const std::string& password, std::string& error) {
  if (bytes.size() < 4 + kChecksum || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    error = "不是数据表文件：" + path;
    return false;
  }
  if (!password.empty()) {
    error = "数据表应有密码保护，文件却没有加密（可能已被替换）：" + path;
    return false;
  }
  unsigned char sum[kChecksum];
  const std::size_t imageSize = bytes.size() - kChecksum;
  Checksum(std::string_view(bytes.data(), imageSize), sum);
  if (std::memcmp(sum, bytes.data() + imageSize, kChecksum) != 0) {
    error = "数据表文件不完整或已被改动：" + path;
    return false;
  }
  bytes.resize(imageSize);
  return true;
}

// Parses a checked plain image into a fresh table and hands it to `out`.
bool Adopt(RowBuffer& image, const std::string& path, const std::string& password, TableData& out,
           std::string& error) {
  TableData loaded;
  loaded.path = path;
  loaded.password = password;
  if (!ParseImage(image, loaded, error)) {
    error += "：" + path;
    return false;
  }
  out = std::move(loaded);
  return true;
}

// Reads `length` bytes at `offset` of an open file in full.
bool ReadAt(int fd, std::size_t offset, std::size_t length, char* out) {
  while (length > 0) {
    const ssize_t n = ::pread(fd, out, length, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // the file became shorter while it was read
      return false;
    }
    out += n;
    offset += static_cast<std::size_t>(n);
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// A sealed file is read chunk by chunk on the threads that open the chunks,
// straight into the table's row buffer: no copy of the file is held beside it.
bool LoadTableFile(const std::string& path, const std::string& password, TableData& out,
                   std::string& error) {
  if (!FileExists(path)) {
    error = "数据表文件不存在：" + path;
    return false;
  }
  const auto readFailed = [&] {
    SetFsLastError("cannot read " + path + ": " + std::strerror(errno));
    error = "读取数据表文件失败：" + FsLastError();
    return false;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetFsLastError("cannot open " + path + ": " + std::strerror(errno));
    error = "读取数据表文件失败：" + FsLastError();
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) errno = EISDIR;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return readFailed();
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  char head[kChunkedSealHeader + 16] = {};
  const std::size_t headSize = std::min(size, sizeof head);
  bool readOk = ReadAt(fd, 0, headSize, head);
  int readErrno = errno;
  RowBuffer bytes;
  if (readOk && LooksChunkSealed(std::string_view(head, headSize))) {
    if (password.empty()) {
      ::close(fd);
      error = "数据表有密码，未提供密码：" + path;
      return false;
    }
    std::atomic<bool> readFailure{false};
    std::atomic<int> failedErrno{0};
    const bool opened = OpenChunkedFromReader(
        size,
        [&](std::size_t offset, std::size_t length, unsigned char* into) {
          if (ReadAt(fd, offset, length, reinterpret_cast<char*>(into))) return true;
          failedErrno = errno;
          readFailure = true;
          return false;
        },
        password,
        [&](std::size_t plainLength) {
          bytes.resize(plainLength);
          return reinterpret_cast<unsigned char*>(bytes.data());
        });
    ::close(fd);
    if (readFailure) {
      errno = failedErrno;
      return readFailed();
    }
    if (!opened) {
      error = "数据表密码错误或文件已被改动：" + path;
      return false;
    }
  } else {
    if (readOk) {
      bytes.resize(size);
      readOk = ReadAt(fd, 0, size, bytes.data());
      readErrno = errno;
    }
    ::close(fd);
    if (!readOk) {
      errno = readErrno;
      return readFailed();
    }
    if (!CheckPlainFile(bytes, path, password, error)) return false;
  }
  return Adopt(bytes, path, password, out, error);
}

bool ParseTableBytes(std::string text, const std::string& path, const std::string& password, TableData& out,
                     std::string& error) {
  RowBuffer bytes;
  if (LooksChunkSealed(text)) {
    if (password.empty()) {
      error = "数据表有密码，未提供密码：" + path;
      return false;
    }
    if (!OpenChunkedInPlace(text, password)) {
      error = "数据表密码错误或文件已被改动：" + path;
      return false;
    }
    bytes.assign(text.begin() + kChunkedSealHeader, text.end());
  } else {
    bytes.assign(text.begin(), text.end());
    if (!CheckPlainFile(bytes, path, password, error)) return false;
  }
  return Adopt(bytes, path, password, out, error);
}

void SetSealChunkSize(std::size_t bytes) { sealChunkSize = bytes == 0 ? kDefaultSealChunk : bytes; }

bool PrepareTableFile(const TableData& table, PreparedTableFile& out, std::string& error) {
  std::string image(RoomFor(table), '\0');
  PutHeader(image, table);
  const std::size_t imageSize = image.size() - RoomFor(table) + table.RowBytes().size();
  image.reserve(RoomFor(table) + imageSize + TailFor(table, imageSize));
  image += table.RowBytes();
  return PrepareImage(image, table, out, error);
}

void DiscardTableFile(PreparedTableFile& prepared) {
  DiscardReplacement(prepared.file);
  if (prepared.lockFd >= 0) ::close(prepared.lockFd);
  prepared = {};
}

bool SaveTableFile(const TableData& table, std::string& error) {
  PreparedTableFile prepared;
  if (!PrepareTableFile(table, prepared, error)) return false;
  bool ok = CommitReplacement(prepared.file);
  if (!ok) error = "写入数据表文件失败：" + FsLastError();
  ::close(prepared.lockFd);
  return ok;
}

}  // namespace platform::tabledata
