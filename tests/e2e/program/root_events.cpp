/*
 * Records top-level window events, and screen frames if asked, on a thread with its own X
 * connection. The constructor returns once that thread has set ready_, after its event selection
 * reached the server or the connection failed. Stop() joins the thread and moves the events out.
 * TakeFrames() calls Stop() itself and drops what it returns, so events that are wanted must be
 * fetched first.
 */
#include "root_events.h"

#include <chrono>
#include <cstddef>

#include "x_session.h"

// Xlib last: its macros (Status, Bool, None) break Qt's headers.
#include <X11/Xlib.h>

namespace e2e {

namespace {

using namespace std::chrono_literals;

// Enough for every frame of an opening; a screen that keeps changing stops being recorded
// there rather than filling the memory.
constexpr std::size_t kMostFrames = 300;

}  // namespace

RootEvents::RootEvents(Frames frames) : photograph_(frames == Frames::Photographed) {
  // Started in the body, when the members declared after thread_ are initialised as well.
  thread_ = std::thread([this] { Record(); });
  while (!ready_) std::this_thread::sleep_for(1ms);
}

RootEvents::~RootEvents() { Stop(); }

std::vector<RootEvent> RootEvents::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  const std::lock_guard<std::mutex> hold(lock_);
  return std::move(events_);
}

std::vector<QImage> RootEvents::TakeFrames() {
  Stop();
  const std::lock_guard<std::mutex> hold(lock_);
  return std::move(frames_);
}

void RootEvents::Record() {
  Display* display = XOpenDisplay(nullptr);
  // A plain bool is enough: it is written before the atomic ready_, which the constructor waits
  // for.
  recording_ = display != nullptr;
  if (!display) {
    ready_ = true;
    return;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  ready_ = true;
  bool mapped = false;
  QImage last;
  while (!stop_) {
    while (XPending(display) > 0) {
      XEvent event{};
      XNextEvent(display, &event);
      RootEvent recorded;
      // Maps of override-redirect windows, such as menus, are left out, while their unmaps and
      // destructions are kept.
      if (event.type == MapNotify && !event.xmap.override_redirect)
        recorded = {RootEvent::Map, event.xmap.window};
      else if (event.type == UnmapNotify)
        recorded = {RootEvent::Unmap, event.xunmap.window};
      else if (event.type == DestroyNotify)
        recorded = {RootEvent::Destroy, event.xdestroywindow.window};
      else
        continue;
      mapped = mapped || recorded.kind == RootEvent::Map;
      const std::lock_guard<std::mutex> hold(lock_);
      events_.push_back(recorded);
    }
    if (!photograph_ || !mapped) {
      std::this_thread::sleep_for(1ms);
      continue;
    }
    QImage frame = ReadWholeScreen(display);
    if (frame.isNull() || frame == last) continue;
    last = frame;
    const std::lock_guard<std::mutex> hold(lock_);
    // Once the list is full, frames are still read but no longer kept.
    if (frames_.size() < kMostFrames) frames_.push_back(std::move(frame));
  }
  XCloseDisplay(display);
}

}  // namespace e2e
