#pragma once
// A test seam of a multi-step write: a hook called with the number of each
// step (from 1, or from 0 where the caller starts there) once that step is on
// disk, so that a test can stop the process at any of them.
#include <functional>
#include <utility>

namespace core {

class StepHook {
 public:
  void Set(std::function<void(int step)> hook) { hook_ = std::move(hook); }
  // Counts `step` on and calls the hook with it.
  void Reached(int& step) const {
    ++step;
    if (hook_) hook_(step);
  }

 private:
  std::function<void(int)> hook_;
};

}  // namespace core
