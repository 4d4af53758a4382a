#include "documents/travel_messages.h"

#include <QWidget>

#include "core/program_lifetime.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "uikit/message_box.h"

namespace documents {

bool SayInTravelWindow(platform::forms::Form& form, const std::string& text, int buttons, int icon) {
  if (!core::GlobalsExist())
    return platform::forms::RuntimeMessageBox(text, (buttons == 1 ? platform::forms::kButtonsOkCancel : 0) + icon,
                                              "提示：", form.Window()) == platform::forms::kResultOk;
  const int answer =
      uikit::ShowMessageBox(core::Kit(core::KitGroup::Travel), form.Handle(), text, buttons, "提示：", icon);
  return answer == uikit::MbConfirm;
}

}  // namespace documents
