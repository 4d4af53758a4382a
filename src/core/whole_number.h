#pragma once
// Whole-number fields (years, months, numbers): the tables store them as
// numbers of any type; they are read once as integers, rounded to the nearest,
// and compared as integers from then on.
#include <cmath>
#include <limits>

#include "platform/table/record.h"

namespace core {

// The nearest whole number; 0 for a value that is none (NaN) or beyond int.
inline int WholeNumber(double value) {
  if (!(value > std::numeric_limits<int>::min() - 0.5 && value < std::numeric_limits<int>::max() + 0.5)) return 0;
  return static_cast<int>(std::lround(value));
}

inline int ReadWholeNumber(const platform::Record& r, platform::FieldRef field) { return WholeNumber(r.Num(field)); }

}  // namespace core
