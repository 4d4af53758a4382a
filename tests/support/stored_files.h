#pragma once
// The files of a folder with their bytes, to check that a command that
// refused changed no stored byte.
#include <filesystem>
#include <map>
#include <string>

#include "platform/fs/file_io.h"

namespace testsupport {

// Every file directly in `folder`, by name, with its bytes.
inline std::map<std::string, std::string> StoredFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes;
    platform::ReadFileBytes(entry.path().string(), bytes);
    files[entry.path().filename().string()] = bytes;
  }
  return files;
}

}  // namespace testsupport
