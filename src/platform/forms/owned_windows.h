#pragma once
// Windows a form owns: above their owner on a desktop, and gone and back with
// it where no window manager takes them along. Internal to platform_forms.
#include <QPoint>
#include <QRect>

class QWidget;

namespace platform::forms {

// Makes `window` a window of `owner`. A window manager keeps it above its owner and
// minimises it with it: it learns the owner from WM_TRANSIENT_FOR, which Qt writes for
// dialog-type windows only, so the window becomes one (its frame hints are kept). On a
// bare X server the program itself hides the owner's windows while the owner is
// minimised and shows them again above it when it comes back.
void MakeOwnedWindow(QWidget* window, QWidget* owner);

// Where a window opened from `owner` goes so that it leaves the owner's caption buttons in
// sight and clickable: they stand in the owner's top band (kOwnerCaptionBand high) at its
// right end (the last kOwnerCaptionButtonsWidth pixels). A window over them moves below the
// band when it fits the work area `area` there, else to their left when it fits there; one
// clear of them, or that fits nowhere, stays at `window`'s place.
inline constexpr int kOwnerCaptionBand = 32;
inline constexpr int kOwnerCaptionButtonsWidth = 200;
QPoint ClearOfOwnersCaptionButtons(const QRect& window, const QRect& owner, const QRect& area);

}  // namespace platform::forms
