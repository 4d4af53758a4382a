#include "uikit/kit_groups.h"

namespace uikit {

KitGroupSettings PlainGroupSettings() { return KitGroupSettings{}; }

KitGroupSettings DocumentsGroupSettings() {
  KitGroupSettings settings;
  settings.BoxVariant = MessageBoxVariant::Documents;
  settings.MessageBoxClass = "DuiHost_MsgBox";
  settings.SkinPopupMenus = true;
  return settings;
}

}  // namespace uikit
