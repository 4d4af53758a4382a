#pragma once
// For tests that open module windows: the program's globals and kit instances,
// started once per test program as the program starts them.

namespace testsupport {

void StartKitsOnce();

}  // namespace testsupport
