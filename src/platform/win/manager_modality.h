#pragma once
// The program keeps its own modality (ModalInFront: the other windows take no input, the
// waiting window comes to the front); the window manager is not told. A manager that knows a
// window is modal stacks it against the windows it owns: xfwm4 keeps it above them, openbox
// puts them below its owner, so a modeless window opened from a modal one is out of sight.
// Without it the manager keeps every window above its owner (WM_TRANSIENT_FOR) as it does for
// any other.
class QWidget;

namespace platform::win {

// Each time the window is mapped while Qt holds it modal, the manager is asked to drop the
// modal state Qt announced (_NET_WM_STATE_MODAL). Nothing without a window manager.
void KeepModalityFromTheManager(QWidget* window);

}  // namespace platform::win
