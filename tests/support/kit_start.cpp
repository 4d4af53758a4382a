#include "support/kit_start.h"

#include "core/program_lifetime.h"

namespace testsupport {

void StartKitsOnce() {
  if (core::GlobalsExist()) return;
  core::InitializeAll();
  core::StartKitInstances();
}

}  // namespace testsupport
