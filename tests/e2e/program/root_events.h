#pragma once
// What the X server reports on the root window while a step runs, recorded on a connection
// and a thread of their own, so that nothing waits for the program's event loop: the maps,
// unmaps and destructions in the order the server reports them, and, when asked, the frames
// of the screen from the first map on. Besides the real events of top-level windows (a window
// itself on a bare server, a manager's frame under one) these hold the unmaps a program
// announces for a window it takes off the screen (the synthetic UnmapNotify sent to the root),
// in the order the program asked for them. A frame the program shows only for a moment is
// caught however busy the machine is, and the slower the program the longer it stays.
#include <QImage>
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
  enum class Frames { Left, Photographed };
  // Recording once this returns.
  explicit RootEvents(Frames frames = Frames::Left);
  ~RootEvents();
  RootEvents(const RootEvents&) = delete;
  RootEvents& operator=(const RootEvents&) = delete;

  bool IsRecording() const { return recording_; }
  // Ends the recording and hands the events over.
  std::vector<RootEvent> Stop();
  // After Stop: the whole-screen frames photographed from the first map on, each different
  // from the one before it.
  std::vector<QImage> TakeFrames();

 private:
  void Record();

  const bool photograph_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ready_{false};
  bool recording_ = false;
  std::mutex lock_;
  std::vector<RootEvent> events_;
  std::vector<QImage> frames_;
};

}  // namespace e2e
