#pragma once
// A guard for the flag a window keeps while it changes its own lists, boxes and
// grids, so that their change events are not taken for the operator's choice:
//
//   const core::QuietChange quietly(quiet_);
//   form_->ListClear(kMonthList);   // the list's change handler sees quiet_ and does nothing
#include <utility>

namespace core {

// While it lives, `quiet` is true: a list or box the window changes itself raises no move
// of the operator's. The flag's former value comes back, so guards may nest.
class QuietChange {
 public:
  explicit QuietChange(bool& quiet) : quiet_(quiet), before_(std::exchange(quiet, true)) {}
  ~QuietChange() { quiet_ = before_; }
  QuietChange(const QuietChange&) = delete;
  QuietChange& operator=(const QuietChange&) = delete;

 private:
  bool& quiet_;
  bool before_;
};

}  // namespace core
