#pragma once
// One check before every change the program makes to files: a table saved
// or made, a file written, replaced, appended, copied, renamed or deleted, a
// folder made, copied into or removed; and before every read from files: a
// table opened, a file read or copied, a folder listed or copied, an archive
// packed or read. The program sets it to refuse both in a data folder that is
// no longer the one it holds (renamed or moved away while it runs, and maybe
// another folder put at its name). Without a check everything may go ahead.
#include <functional>
#include <string>

namespace platform {

// Empty when the file at `path` may be written; else why not.
using WriteCheck = std::function<std::string(const std::string& path)>;
void SetWriteCheck(WriteCheck check);

// True when `path` may be written; false with the reason in FsLastError().
bool WriteAllowed(const std::string& path);
// True when `path` may be read; false with the reason in FsLastError(). The
// same check as for a write: a place that may not be written is not read.
bool ReadAllowed(const std::string& path);

}  // namespace platform
