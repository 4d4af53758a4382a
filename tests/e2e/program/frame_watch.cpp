#include "frame_watch.h"

#include <chrono>
#include <cstddef>

#include "x_session.h"

// Xlib last: its macros (Status, Bool, None) break Qt's headers.
#include <X11/Xlib.h>

namespace e2e {

namespace {

using namespace std::chrono_literals;

// Enough for every frame of an opening; a window that keeps changing stops being recorded
// there rather than filling the memory.
constexpr std::size_t kMostFrames = 300;

}  // namespace

FrameWatch::FrameWatch() {
  thread_ = std::thread([this] { Watch(); });
  while (!ready_) std::this_thread::sleep_for(1ms);
}

FrameWatch::~FrameWatch() { Stop(); }

std::vector<QImage> FrameWatch::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  const std::lock_guard<std::mutex> hold(framesLock_);
  return std::move(frames_);
}

void FrameWatch::Watch() {
  Display* display = XOpenDisplay(nullptr);
  running_ = display != nullptr;
  if (!display) {
    ready_ = true;
    return;
  }
  // The maps of the root's children: a window itself on a bare server, a manager's frame
  // (mapped with its client) under a window manager.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  ready_ = true;
  bool mapped = false;
  while (!stop_ && !mapped) {
    while (XPending(display) > 0) {
      XEvent event{};
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) mapped = true;
    }
    if (!mapped) std::this_thread::sleep_for(1ms);
  }
  QImage last;
  while (!stop_) {
    QImage frame = ReadWholeScreen(display);
    if (frame.isNull() || frame == last) continue;
    last = frame;
    const std::lock_guard<std::mutex> hold(framesLock_);
    if (frames_.size() < kMostFrames) frames_.push_back(std::move(frame));
  }
  XCloseDisplay(display);
}

}  // namespace e2e
