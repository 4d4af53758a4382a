#include "platform/zip/deflate_trial.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

namespace platform::zipdetail {

namespace {

// Below this a trial costs about what deflating the file costs.
constexpr off_t kSmallFile = 16 << 10;
// Slices of a database page's size at evenly spaced places. A sealed table's
// first pages (its layout) and index pages deflate well, its record pages not
// at all: with fewer slices the first page weighs so much that a 10 MB sealed
// table looked worth deflating (it shrinks by 4%, in half a second).
constexpr off_t kSlice = 4 << 10;
constexpr int kSlices = 64;

struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// The compressed size of one slice at level 1, or the slice's own size when zlib fails.
std::size_t DeflatedSize(const unsigned char* data, std::size_t size, std::vector<unsigned char>& out) {
  uLongf length = static_cast<uLongf>(out.size());
  if (compress2(out.data(), &length, data, static_cast<uLong>(size), Z_BEST_SPEED) != Z_OK) return size;
  return length;
}

}  // namespace

bool WorthDeflating(const std::string& path) {
  const FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat st {};
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= kSmallFile) return true;
  std::vector<unsigned char> slice(static_cast<std::size_t>(kSlice));
  std::vector<unsigned char> out(compressBound(static_cast<uLong>(kSlice)));
  const off_t step = std::max<off_t>((st.st_size - kSlice) / (kSlices - 1), kSlice);
  std::size_t read = 0, deflated = 0;
  for (off_t at = 0; at + kSlice <= st.st_size && read < kSlices * static_cast<std::size_t>(kSlice); at += step) {
    const ssize_t n = ::pread(file.fd, slice.data(), slice.size(), at);
    if (n <= 0) return true;
    read += static_cast<std::size_t>(n);
    deflated += DeflatedSize(slice.data(), static_cast<std::size_t>(n), out);
  }
  return read == 0 || deflated * 8 <= read * 7;
}

}  // namespace platform::zipdetail
