#pragma once
// Single-file operations on native paths. Failures return false and leave a
// text in FsLastError().
#include <string>
#include <string_view>

namespace platform {

// Copies the bytes of `from` over `to` (replacing it); the target is written
// atomically, so a failed copy leaves the previous target intact.
bool CopyFileTo(const std::string& from, const std::string& to);

// Removes one file (or symbolic link); false when it does not exist or is a folder.
bool DeleteFileAt(const std::string& path);

// Renames or moves a file or folder within one file system. Refuses to replace an
// existing target, so a rename never destroys another file.
bool RenameFileTo(const std::string& from, const std::string& to);

// Appends the bytes at the end of the file, creating it when missing (logs that
// only ever grow). The bytes are on disk when this returns true.
bool AppendFileBytes(const std::string& path, std::string_view bytes);

}  // namespace platform
