#pragma once
// The maps, unmaps and destructions the X server reports on the root window, in the order it
// reports them, recorded on a connection and a thread of their own while the recorder lives.
// Besides the real ones of top-level windows (a window itself on a bare server, a manager's
// frame under one) these hold the unmaps a program announces for a window it takes off the
// screen (the synthetic UnmapNotify sent to the root), in the order the program asked for them.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace e2e {

struct RootEvent {
  enum Kind { Map, Unmap, Destroy } kind = Map;
  unsigned long window = 0;
};

class RootEvents {
 public:
  // Recording once this returns.
  RootEvents();
  ~RootEvents();
  RootEvents(const RootEvents&) = delete;
  RootEvents& operator=(const RootEvents&) = delete;

  bool IsRecording() const { return recording_; }
  // Ends the recording and hands it over.
  std::vector<RootEvent> Stop();

 private:
  void Record();

  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ready_{false};
  bool recording_ = false;
  std::mutex eventsLock_;
  std::vector<RootEvent> events_;
};

}  // namespace e2e
