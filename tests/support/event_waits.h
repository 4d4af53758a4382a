#pragma once
// Waiting for a state in the event loop, never for a stretch of time.
#include <functional>

namespace testsupport {

// Runs the event loop until `done` holds; whether it does. The guard (30 s by
// default) only ends a wait for what never comes: a loaded machine may take
// long, a healthy run never needs it.
bool PumpUntil(const std::function<bool()>& done, int guardMilliseconds = 30000);

}  // namespace testsupport
