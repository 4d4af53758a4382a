#include "platform/table/work_sharing.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::tabledata {

namespace {

// One helper thread that waits for work for the life of the process.
class Helper {
 public:
  Helper() : thread_([this] { Serve(); }) {
    // Never joined: it waits for work until the process ends.
    thread_.detach();
  }

  void Share(std::size_t count, const std::function<void(std::size_t)>& part) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      part_ = &part;
      count_ = count;
      next_.store(0);
      helperDone_ = false;
      ++round_;
    }
    wake_.notify_one();
    Take(count, part);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return helperDone_; });
    part_ = nullptr;
  }

 private:
  void Take(std::size_t count, const std::function<void(std::size_t)>& part) {
    for (std::size_t i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) part(i);
  }

  void Serve() {
    std::uint64_t seen = 0;
    for (;;) {
      const std::function<void(std::size_t)>* part = nullptr;
      std::size_t count = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return round_ != seen; });
        seen = round_;
        part = part_;
        count = count_;
      }
      Take(count, *part);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        helperDone_ = true;
      }
      done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(std::size_t)>* part_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  std::uint64_t round_ = 0;
  bool helperDone_ = true;
  std::thread thread_;
};

}  // namespace

void ShareWork(std::size_t count, const std::function<void(std::size_t)>& part) {
  if (count < 2) {
    for (std::size_t i = 0; i < count; ++i) part(i);
    return;
  }
  // A forked child has no helper thread: it makes its own (the parent's
  // helper object is left as the fork found it).
  static std::mutex one;
  const std::lock_guard<std::mutex> lock(one);
  static Helper* helper = nullptr;
  static pid_t owner = 0;
  if (helper == nullptr || owner != ::getpid()) {
    helper = new Helper();
    owner = ::getpid();
  }
  helper->Share(count, part);
}

}  // namespace platform::tabledata
