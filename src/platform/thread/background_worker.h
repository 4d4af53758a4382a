#pragma once
// One piece of work on a thread of its own, stopped safely: the work is asked
// to stop through a flag it reads, and the stop waits for it. Results reach
// the GUI thread as posted routines; the work itself never touches a window.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QObject;

namespace platform {

class BackgroundWorker {
 public:
  // Hands a routine to the GUI thread (queued; it runs once the GUI thread's
  // event loop gets to it, and never after the worker was stopped).
  using Post = std::function<void(std::function<void()>)>;
  using Work = std::function<void(const std::atomic<bool>& cancelled, const Post& post)>;

  // Made on the GUI thread.
  BackgroundWorker();
  ~BackgroundWorker();  // Stop()
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  // Starts `work`; false while an earlier work still runs.
  bool Start(Work work);
  // Whether a started work has not finished yet.
  bool Running() const { return running_.load(); }
  // Asks the work to stop, waits until its thread has ended and drops every
  // routine it posted that has not run yet. Safe to call when nothing runs.
  void Stop();

 private:
  std::unique_ptr<QObject> receiver_;  // lives on the GUI thread; posted routines run through it
  std::thread thread_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> running_{false};
};

}  // namespace platform
