#include "root_events.h"

#include <chrono>

// Xlib last: its macros (Status, Bool, None) break Qt's headers.
#include <X11/Xlib.h>

namespace e2e {

using namespace std::chrono_literals;

RootEvents::RootEvents() {
  thread_ = std::thread([this] { Record(); });
  while (!ready_) std::this_thread::sleep_for(1ms);
}

RootEvents::~RootEvents() { Stop(); }

std::vector<RootEvent> RootEvents::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  const std::lock_guard<std::mutex> hold(eventsLock_);
  return std::move(events_);
}

void RootEvents::Record() {
  Display* display = XOpenDisplay(nullptr);
  recording_ = display != nullptr;
  if (!display) {
    ready_ = true;
    return;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  ready_ = true;
  while (!stop_) {
    if (XPending(display) == 0) {
      std::this_thread::sleep_for(1ms);
      continue;
    }
    XEvent event{};
    XNextEvent(display, &event);
    RootEvent recorded;
    if (event.type == MapNotify && !event.xmap.override_redirect)
      recorded = {RootEvent::Map, event.xmap.window};
    else if (event.type == UnmapNotify)
      recorded = {RootEvent::Unmap, event.xunmap.window};
    else if (event.type == DestroyNotify)
      recorded = {RootEvent::Destroy, event.xdestroywindow.window};
    else
      continue;
    const std::lock_guard<std::mutex> hold(eventsLock_);
    events_.push_back(recorded);
  }
  XCloseDisplay(display);
}

}  // namespace e2e
