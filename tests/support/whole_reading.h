#pragma once
// What a test reads of tables it keeps whole: the value of a reading, or a
// failure of the test with the reading's reason (and an empty value), so that
// a test never goes on with part of a table.
#include <gtest/gtest.h>

#include "core/typed_reading.h"

namespace testsupport {

template <class T>
T Whole(const core::Reading<T>& reading) {
  if (reading) return *reading;
  ADD_FAILURE() << "not read whole: " << reading.Refusal();
  return T{};
}

}  // namespace testsupport
