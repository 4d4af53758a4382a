#pragma once
// Whole-file reads and atomic whole-file writes. Paths are native paths
// (see NativePath). Failures return false and leave a text in FsLastError().
#include <functional>
#include <string>
#include <string_view>

namespace platform {

bool ReadFileBytes(const std::string& path, std::string& bytes);

// Writes to a temporary file in the same folder, fsyncs it, renames it over the
// target and fsyncs the folder: a crash leaves either the old or the new file.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

// The same atomic replace for bytes produced piece by piece (a large file that is
// written while the rest of it is still being made): `produce` gets `put`, which
// appends one piece and returns false once a write failed; the file is replaced
// only when `produce` returns true.
using FilePieceWriter = std::function<bool(std::string_view piece)>;
bool WriteFileByPieces(const std::string& path, const std::function<bool(const FilePieceWriter& put)>& produce);

bool FileExists(const std::string& path);

// The reason for the last failure of a file operation on this thread.
const std::string& FsLastError();
void SetFsLastError(std::string text);

}  // namespace platform
