#pragma once
// Where the demo data and the date shift take their random numbers and the
// current time from: the platform's by default, fixed ones in tests.
#include <functional>

#include "platform/text/date_time.h"

namespace datamgmt {

struct DemoSources {
  std::function<int(int low, int high)> random;  // a whole number from low to high, both included
  std::function<platform::DateTime()> now;
};

// platform::RandomNumber and platform::CurrentTime.
DemoSources PlatformDemoSources();

}  // namespace datamgmt
