// Table files (".edb"). The input is a plain table image without its checksum;
// the target appends the checksum, as a file saved by the program would have
// it, so the fuzzer reaches the structure and row checks. Every record and
// field of a table that opens is then read.
#include <sodium.h>

#include <cstdint>
#include <string>

#include "fuzz_scratch.h"
#include "platform/table/table.h"

namespace {

void ReadEverything(const std::string& path) {
  platform::TableHandle h = platform::TableOpen(path);
  if (h == 0) return;
  const int fields = platform::TableFieldCount(h);
  for (std::size_t r = 1; r <= platform::TableRecordCount(h); ++r) {
    platform::TableGoTo(h, r);
    for (int f = 1; f <= fields; ++f) {
      platform::FieldValue value;
      platform::TableReadField(h, f, value);
      platform::TableReadText(h, f);
    }
  }
  platform::TableClose(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (sodium_init() < 0) return 0;
  std::string image(fuzz::Bytes(data, size));
  unsigned char sum[16];
  crypto_generichash(sum, sizeof sum, data, size, nullptr, 0);
  ReadEverything(fuzz::ScratchFile("sealed.edb", image + std::string(reinterpret_cast<const char*>(sum), sizeof sum)));
  ReadEverything(fuzz::ScratchFile("raw.edb", image));
  return 0;
}
