/*
 * Starts the globals and kits, and finds a window's kit by asking each group's registry for its
 * handle.
 */
#include "support/kit_start.h"

#include "platform/win/win.h"
#include "uikit/kit_instance.h"

namespace testsupport {

void StartKitsOnce() {
  // Globals already there mean the start is done, so each test may call this.
  if (core::GlobalsExist()) return;
  core::InitializeAll();
  core::StartKitInstances();
}

std::optional<core::KitGroup> KitGroupOfWindow(QWidget* window) {
  const platform::win::HWND hwnd = platform::win::WindowFromWidget(window);
  for (int group = 0; group < core::kKitGroupCount; ++group) {
    const uikit::DuiWindowRegistry& registry = core::Kit(static_cast<core::KitGroup>(group)).Registry;
    if (registry.WindowIndexByHandle(hwnd) != 0) return static_cast<core::KitGroup>(group);
  }
  return std::nullopt;
}

}  // namespace testsupport
