#pragma once
// Single-file operations on native paths. Failures return false and leave a
// text in FsLastError().
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Copies the bytes of `from` over `to` (replacing it); the target is written
// atomically, so a failed copy leaves the previous target intact. The bytes are
// copied in pieces: a copy holds a piece of the file, not the file. A file that
// another program holds locked (a table it has open) is neither read nor
// replaced: its data on disk may be stale, and that program would write its own
// over the copy. Files that this program keeps open in memory are handled by
// the layer that registered OpenFileHooks (see there).
// A Scratch copy is a working copy removed after use (the staging folder of an
// archive): written without flushing it to disk (WriteScratchFile), with the
// same checks of open and locked files.
enum class CopyDurability { Durable, Scratch };
bool CopyFileTo(const std::string& from, const std::string& to);
bool CopyFileTo(const std::string& from, const std::string& to, CopyDurability durability);

// A layer that keeps files open in memory and writes them back later (the table
// database) registers these so that a copy neither reads a stale file nor is
// overwritten afterwards. The file system layer knows nothing else of it.
enum class OpenFileCopy { NotOpen, Done, Failed };
struct OpenFileHooks {
  // Before `path` is read: Done when it is open here and its changes are on
  // disk now, Failed (with FsLastError set) when they cannot be.
  std::function<OpenFileCopy(const std::string& path)> beforeRead;
  // Puts the content of the file `from` in place of `path` when `path` is open
  // here (the open copy takes it as its new content); Failed leaves file and
  // memory as they were.
  std::function<OpenFileCopy(const std::string& path, const std::string& from)> replaceOpen;
};
void SetOpenFileHooks(OpenFileHooks hooks);

// Whether another program holds a lock on the file (false when it is not there).
bool IsLockedByAnotherProgram(const std::string& path);

// Removes one file (or symbolic link); false when it does not exist or is a folder.
bool DeleteFileAt(const std::string& path);

// Renames or moves a file or folder within one file system. Refuses to replace an
// existing target, so a rename never destroys another file.
bool RenameFileTo(const std::string& from, const std::string& to);

// Appends the bytes at the end of the file, creating it when missing (logs that
// only ever grow). The bytes are on disk when this returns true.
bool AppendFileBytes(const std::string& path, std::string_view bytes);

}  // namespace platform
