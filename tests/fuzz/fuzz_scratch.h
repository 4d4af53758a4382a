#pragma once
// A scratch folder for one fuzzing run: readers that take a path get the input
// written to a file there. The folder goes when the run ends.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/fs/file_io.h"

namespace fuzz {

inline const std::string& ScratchFolder() {
  // Never destroyed: the clean-up at exit runs after the destructors of statics.
  static const std::string* folder = [] {
    // In memory where the system offers it: the readers' atomic writes sync every
    // file, which on a disk would slow the fuzzer to a crawl.
    std::string name =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm/tavrin-fuzz-XXXXXX" : "/tmp/tavrin-fuzz-XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return new std::string(std::move(name));
  }();
  return *folder;
}

// Writes the bytes to `name` in the scratch folder and gives its path.
inline std::string ScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchFolder() + "/" + name;
  if (!platform::WriteFileBytes(path, bytes)) std::abort();
  return path;
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
