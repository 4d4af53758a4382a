#pragma once
// What a box, a cell or a set of them gives when read: the value, or the
// message that says why there is none. One reading serves both the check and
// the use, so a caller never reads the same text twice (and never reads it
// differently the second time).
//
//   const core::Reading<core::YearMonth> period = core::ReadPeriodBoxes(yearText, monthText);
//   if (!period) return Say(period.Refusal());
//   Load(period->Year(), period->Month());
#include <optional>
#include <string>
#include <utility>

namespace core {

template <class T>
class [[nodiscard]] Reading {
 public:
  // Implicit, so that a reader returns the value it read as it is.
  Reading(T value) : value_(std::move(value)) {}
  static Reading Refused(std::string why) { return Reading(RefusedTag{}, std::move(why)); }

  explicit operator bool() const { return value_.has_value(); }
  const T& operator*() const { return *value_; }
  const T* operator->() const { return &*value_; }
  // Why there is no value; empty when there is one.
  const std::string& Refusal() const { return refusal_; }
  // Whether the reading gave `value`: a refusal equals no value.
  friend bool operator==(const Reading& reading, const T& value) { return reading && *reading == value; }

 private:
  struct RefusedTag {};
  Reading(RefusedTag, std::string why) : refusal_(std::move(why)) {}

  std::optional<T> value_;
  std::string refusal_;
};

}  // namespace core
