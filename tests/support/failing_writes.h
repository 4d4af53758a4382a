#pragma once
// Lets a test see how code copes when the disk refuses to write: while `work`
// runs, every file write past `limitBytes` fails (the process's file-size
// limit, with SIGXFSZ ignored so the write returns an error instead of ending
// the program). The old limit and signal handling come back afterwards.
#include <cstdint>
#include <functional>

namespace testsupport {

void WithFileWritesFailing(const std::function<void()>& work, std::uint64_t limitBytes = 64);

}  // namespace testsupport
