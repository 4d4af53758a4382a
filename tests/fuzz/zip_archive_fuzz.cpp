// ZIP archives: the input is an archive, unpacked into an empty folder.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_scratch.h"
#include "platform/zip/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string archive = fuzz::ScratchFile("input.zip", fuzz::Bytes(data, size));
  const std::string target = fuzz::ScratchFolder() + "/out";
  platform::ZipUnpack(archive, target);
  std::error_code ec;
  std::filesystem::remove_all(target, ec);
  return 0;
}
