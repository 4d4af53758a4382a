#pragma once
// The body of one HTTP(S) address, read on the calling thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct HttpGetOptions {
  // Received and total bytes (total -1 when the server does not say); runs on the calling thread.
  std::function<void(std::int64_t received, std::int64_t total)> progress;
  const std::atomic<bool>* cancelled = nullptr;  // checked while waiting; set: the read stops
  int idleTimeoutMs = 30000;                     // no data for this long: failed
  std::int64_t maxBytes = std::int64_t{256} << 20;
};

struct HttpGetResult {
  bool ok = false;
  bool cancelled = false;
  int status = 0;     // the HTTP status, 0 when none arrived
  std::string body;   // only when ok
  std::string error;  // why not, when not ok
};

// Reads the whole body. Only status 200 with a body within `maxBytes` counts as ok.
HttpGetResult HttpGet(const std::string& url, const HttpGetOptions& options = {});

}  // namespace platform
