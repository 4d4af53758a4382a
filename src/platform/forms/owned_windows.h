#pragma once
// Windows a form owns: above their owner on a desktop, and gone and back with
// it where no window manager takes them along. Internal to platform_forms.
class QWidget;

namespace platform::forms {

// Makes `window` a window of `owner`. A window manager keeps it above its owner and
// minimises it with it: it learns the owner from WM_TRANSIENT_FOR, which Qt writes for
// dialog-type windows only, so the window becomes one (its frame hints are kept). On a
// bare X server the program itself hides the owner's windows while the owner is
// minimised and shows them again above it when it comes back.
void MakeOwnedWindow(QWidget* window, QWidget* owner);

}  // namespace platform::forms
