#pragma once
// The module windows of a sign-in: every window open beside the main window
// was opened for the operator and the unit signed in, so none may outlive the
// sign-in (the lock, or the new sign-in after a restore or an import).
#include <vector>

namespace platform::forms {
class Form;
}

namespace app {

// Closes every open form but those `kept` (the main window; the data window
// about to replace the data), the newest first (an owned form before its
// owner), each asked as its close button would ask it (a window holding
// unsaved work asks; a busy one refuses). False when one stayed open: the
// caller then goes no further, with the windows left open as they are.
bool CloseModuleWindows(const std::vector<const platform::forms::Form*>& kept);

// Closes them all without asking: the data under them was just replaced, so
// what they show or hold belongs to no books any more.
void DropModuleWindows(const std::vector<const platform::forms::Form*>& kept);

}  // namespace app
