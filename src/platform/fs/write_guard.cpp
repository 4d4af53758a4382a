/*
 * Holds one process-wide check that reads and writes both ask with their path: an empty answer
 * allows, any other text refuses and becomes the last file error.
 */
#include "platform/fs/write_guard.h"

#include <utility>

#include "platform/fs/fs_error.h"

namespace platform {
namespace {

WriteCheck& Check() {
  static WriteCheck check;
  return check;
}

}  // namespace

void SetWriteCheck(WriteCheck check) { Check() = std::move(check); }

bool ReadAllowed(const std::string& path) { return WriteAllowed(path); }

bool WriteAllowed(const std::string& path) {
  if (!Check()) return true;
  std::string refusal = Check()(path);
  if (refusal.empty()) return true;
  SetFsLastError(std::move(refusal), path);
  return false;
}

}  // namespace platform
