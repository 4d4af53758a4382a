#pragma once
// For tests that open module windows: the program's globals and kit instances,
// started once per test program as the program starts them.
#include <optional>

#include "core/program_lifetime.h"

class QWidget;

namespace testsupport {

void StartKitsOnce();

// The group whose kit instance has `window` attached; none when no kit draws it.
std::optional<core::KitGroup> KitGroupOfWindow(QWidget* window);

}  // namespace testsupport
