#pragma once
// Whole-file reads and atomic whole-file writes. Paths are native paths
// (see NativePath). Failures return false and leave a text in FsLastError().
#include <string>
#include <string_view>

namespace platform {

bool ReadFileBytes(const std::string& path, std::string& bytes);

// Writes to a temporary file in the same folder, fsyncs it, renames it over the
// target and fsyncs the folder: a crash leaves either the old or the new file.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

bool FileExists(const std::string& path);

// The reason for the last failure of a file operation on this thread.
const std::string& FsLastError();
void SetFsLastError(std::string text);

}  // namespace platform
