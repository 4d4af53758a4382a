#pragma once
// Waiting for a state in the event loop, never for a stretch of time.
#include <chrono>
#include <functional>

namespace testsupport {

// How long a test waits for a state it needs before it calls the wait failed. It
// only ends a wait for what never comes: a healthy run never reaches it, and a
// loaded 2-core machine can be twenty times slower than a quiet one. Every wait
// for a needed state uses this one guard; a wait for what must NOT happen never
// does (it waits for a later event instead).
inline constexpr int kWaitGuardMs = 60000;
inline constexpr std::chrono::milliseconds kWaitGuard{kWaitGuardMs};

// Runs the event loop until `done` holds; whether it does.
bool PumpUntil(const std::function<bool()>& done, int guardMilliseconds = kWaitGuardMs);

// Returns once all the window system was sent before the call has reached the
// program and been handled: Qt's queued events, a round trip through the X
// server, then the events it delivered meanwhile. What an input must NOT cause
// is checked after this, not after a stretch of time.
void AfterARoundTrip();

}  // namespace testsupport
