#pragma once
// The frames a person sees while a window opens. From the moment the X server maps a new
// top-level window, the screen is photographed again and again on a connection and a
// thread of the watch's own, so the frames are taken whatever the program's event loop is
// doing: a frame the program shows only for a moment is caught however busy the machine
// is, and the slower the program, the longer such a frame stays to be caught.
#include <QImage>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace e2e {

class FrameWatch {
 public:
  // Starts watching; the watch is ready (it hears every map from then on) once this returns.
  FrameWatch();
  ~FrameWatch();
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;

  // Whether the watch runs: its own connection to $DISPLAY was made.
  bool IsRunning() const { return running_; }
  // Ends the watch and hands over the whole-screen frames taken since the first map, each
  // different from the one before it, in the order they showed.
  std::vector<QImage> Stop();

 private:
  void Watch();

  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ready_{false};
  bool running_ = false;
  std::mutex framesLock_;
  std::vector<QImage> frames_;
};

}  // namespace e2e
