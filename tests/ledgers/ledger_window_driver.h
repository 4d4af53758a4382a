#pragma once
// Drives a ledger window through the forms' modal seam, recording what it
// says and which forms it opens.
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "support/kit_start.h"

namespace ledgerfixture {

// The program's globals and the kit instances, once per test program.
using testsupport::StartKitsOnce;

struct ModalLog {
  std::vector<std::string> messages;  // message box texts, in order
  std::vector<std::string> forms;     // names of the forms opened, in order
};

// Calls `open`, which opens a window modally. When the form named `window`
// comes up its pending events run, then `drive`; every form opened is closed
// afterwards.
void DriveWindow(const std::string& window, const std::function<void()>& open,
                 const std::function<void(platform::forms::Form&)>& drive, ModalLog& log);

}  // namespace ledgerfixture
