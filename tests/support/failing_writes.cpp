/*
 * Lowers the process's file-size limit around a callback; a guard object holds the old limit and
 * signal handler and restores both on leaving the scope.
 */
#include "support/failing_writes.h"

#include <sys/resource.h>

#include <csignal>

namespace testsupport {

namespace {

// Puts the limit and the signal back even when `work` throws.
class LimitRestorer {
 public:
  LimitRestorer() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~LimitRestorer() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  LimitRestorer(const LimitRestorer&) = delete;
  LimitRestorer& operator=(const LimitRestorer&) = delete;
  const rlimit& saved() const { return saved_; }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace

void WithFileWritesFailing(const std::function<void()>& work, std::uint64_t limitBytes) {
  LimitRestorer restorer;
  rlimit small = restorer.saved();
  // Only the soft limit drops: an unprivileged process could not raise a lowered hard limit again,
  // so the restore would fail.
  small.rlim_cur = static_cast<rlim_t>(limitBytes);
  setrlimit(RLIMIT_FSIZE, &small);
  work();
}

}  // namespace testsupport
