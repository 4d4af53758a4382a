/*
 * Builds the two sets of group settings; the documents one overrides every field, so a field added
 * to the struct keeps its default there until it is set here too.
 */
#include "uikit/kit_groups.h"

namespace uikit {

KitGroupSettings PlainGroupSettings() { return KitGroupSettings{}; }

KitGroupSettings DocumentsGroupSettings() {
  KitGroupSettings settings;
  settings.BoxVariant = MessageBoxVariant::Documents;
  settings.MessageBoxClass = "DuiHost_MsgBox";
  settings.SkinPopupMenus = true;
  settings.FocusEventsOnActivation = false;
  settings.MouseWaitsWhileBusy = false;
  settings.EffectsMarkBusy = false;
  settings.FadeStartsFaint = false;
  settings.KillStrayTimers = true;
  settings.ClassIconFallback = false;
  return settings;
}

}  // namespace uikit
