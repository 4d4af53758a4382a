#pragma once
// A table handle that closes itself when it goes.
#include <utility>

#include "platform/table/table.h"

namespace core {

class ScopedTable {
 public:
  ScopedTable() = default;
  explicit ScopedTable(platform::TableHandle handle) : handle_(handle) {}
  ~ScopedTable() { Close(); }
  ScopedTable(ScopedTable&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
  ScopedTable& operator=(ScopedTable&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
  }
  ScopedTable(const ScopedTable&) = delete;
  ScopedTable& operator=(const ScopedTable&) = delete;

  platform::TableHandle operator*() const { return handle_; }
  platform::TableHandle Handle() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }

  // Closes now; false when the write-back failed (the reason in
  // platform::TableLastError(); the handle is given up all the same, the table
  // keeping its changes in memory for its next write-back).
  bool Close() {
    if (!handle_) return true;
    return platform::TableClose(std::exchange(handle_, 0));
  }

 private:
  platform::TableHandle handle_ = 0;
};

}  // namespace core
