#pragma once
// One check before every change the program makes to files: a table saved
// or made, a file written, replaced, appended, copied, renamed or deleted, a
// folder made, copied into or removed. The program sets it to refuse writes
// into a data folder that is no longer the one it holds (renamed or moved
// away while it runs, and maybe another folder put at its name). Without a
// check every write may go ahead.
#include <functional>
#include <string>

namespace platform {

// Empty when the file at `path` may be written; else why not.
using WriteCheck = std::function<std::string(const std::string& path)>;
void SetWriteCheck(WriteCheck check);

// True when `path` may be written; false with the reason in FsLastError().
bool WriteAllowed(const std::string& path);

}  // namespace platform
