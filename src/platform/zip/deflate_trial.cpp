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

// One deflate stream for every slice of a trial. compress2 would set up and
// free a stream of a few hundred kilobytes per slice, and each free handed the
// memory back to the system: that churn cost half a large backup's time. The
// window fits one slice, so the sizes are those of deflating each slice alone.
class SliceDeflater {
 public:
  SliceDeflater() { ready_ = deflateInit2(&stream_, Z_BEST_SPEED, Z_DEFLATED, 12, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
  ~SliceDeflater() {
    if (ready_) deflateEnd(&stream_);
  }
  SliceDeflater(const SliceDeflater&) = delete;
  SliceDeflater& operator=(const SliceDeflater&) = delete;

  // The compressed size of one slice, or the slice's own size when zlib fails.
  std::size_t DeflatedSize(unsigned char* data, std::size_t size, std::vector<unsigned char>& out) {
    if (!ready_ || deflateReset(&stream_) != Z_OK) return size;
    stream_.next_in = data;
    stream_.avail_in = static_cast<uInt>(size);
    stream_.next_out = out.data();
    stream_.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return size;
    return out.size() - stream_.avail_out;
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

bool WorthDeflating(const std::string& path) {
  const FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat st {};
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= kSmallFile) return true;
  std::vector<unsigned char> slice(static_cast<std::size_t>(kSlice));
  std::vector<unsigned char> out(compressBound(static_cast<uLong>(kSlice)));
  SliceDeflater deflater;
  const off_t step = std::max<off_t>((st.st_size - kSlice) / (kSlices - 1), kSlice);
  std::size_t read = 0, deflated = 0;
  for (off_t at = 0; at + kSlice <= st.st_size && read < kSlices * static_cast<std::size_t>(kSlice); at += step) {
    const ssize_t n = ::pread(file.fd, slice.data(), slice.size(), at);
    if (n <= 0) return true;
    read += static_cast<std::size_t>(n);
    deflated += deflater.DeflatedSize(slice.data(), static_cast<std::size_t>(n), out);
  }
  return read == 0 || deflated * 8 <= read * 7;
}

}  // namespace platform::zipdetail
