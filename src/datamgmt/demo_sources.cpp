/*
 * Binds DemoSources to the platform; each call of now reads the clock afresh.
 */
#include "datamgmt/demo_sources.h"

#include "platform/text/random_number.h"

namespace datamgmt {

DemoSources PlatformDemoSources() {
  return {[](int low, int high) { return platform::RandomNumber(low, high); }, [] { return platform::CurrentTime(); }};
}

}  // namespace datamgmt
