/*
 * Shows a message in the kit group's box when the program's globals exist and in the forms
 * runtime's box otherwise; the travel variant reduces the answer to whether it was
 * uikit::MbConfirm.
 */
#include "documents/travel_messages.h"

#include <QWidget>

#include "core/program_lifetime.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "uikit/message_box.h"

namespace documents {

int SayInGroupBox(platform::forms::Form& form, core::KitGroup group, const std::string& text, int buttons, int icon) {
  // The runtime takes buttons and icon as one sum.
  if (!core::GlobalsExist())
    return platform::forms::RuntimeMessageBox(text, (buttons == 1 ? platform::forms::kButtonsOkCancel : 0) + icon,
                                              "提示：", form.Window());
  return uikit::ShowMessageBox(core::Kit(group), form.Handle(), text, buttons, "提示：", icon);
}

bool SayInTravelWindow(platform::forms::Form& form, const std::string& text, int buttons, int icon) {
  return SayInGroupBox(form, core::KitGroup::Travel, text, buttons, icon) == uikit::MbConfirm;
}

}  // namespace documents
