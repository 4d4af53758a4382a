#pragma once
// Who holds the flock on a file or folder, from the kernel's list of locks
// (/proc/locks) and the holder's credentials (/proc/<pid>/status).
#include <optional>
#include <string>

#include "platform/instance/single_instance.h"

namespace platform {

// The user whose process holds an exclusive flock on `path`, and whether that
// user may write `path` (for a folder: make and remove files in it). Nothing
// when no lock is listed or the holder's process cannot be read.
std::optional<LockHolder> FindLockHolder(const std::string& path);

}  // namespace platform
