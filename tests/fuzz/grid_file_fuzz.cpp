// Grid table files (".egd"). The input is the text before the "end" line; the
// target seals it with its checksum, as a file saved by the program would be,
// so the fuzzer reaches the record parser instead of stopping at the checksum.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_scratch.h"
#include "platform/grid/grid_file.h"
#include "platform/grid/grid_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(fuzz::Bytes(data, size));
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a 64, as the file format has it
  for (unsigned char ch : body) {
    h ^= ch;
    h *= 1099511628211ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  platform::grid::GridModel model;
  platform::grid::ReadGridFileText(body + "end checksum=" + hex + "\n", model);
  // The raw text too: a cut or foreign file.
  platform::grid::ReadGridFileText(body, model);
  return 0;
}
