#pragma once
// What a failed system call means, said for the user with what to do about it
// (never the system's own English text).
#include <string>

namespace platform {

// The reason for the error number `system` (errno).
std::string SystemReason(int system);

}  // namespace platform
