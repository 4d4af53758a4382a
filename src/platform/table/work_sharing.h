#pragma once
// Work split in independent parts, done by the calling thread and one helper
// thread side by side: reading a run of blocks checks and decodes each on
// either, so a walk over a large table uses two cores.
#include <cstddef>
#include <functional>

namespace platform::tabledata {

// Calls part(i) once for every i < count, on the calling thread and the
// helper, and returns when every part is done. Parts must not touch what
// another part touches. Not reentrant: a part must not call it.
void ShareWork(std::size_t count, const std::function<void(std::size_t)>& part);

}  // namespace platform::tabledata
