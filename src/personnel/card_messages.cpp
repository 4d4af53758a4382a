/*
 * Asks or informs over a card window through the kit's box or, without the kit's globals, a plain
 * one, answering in the kit's button codes either way.
 */
#include "personnel/card_messages.h"

#include <QWidget>

#include "core/program_lifetime.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "uikit/message_box.h"

namespace personnel::editing {

int SayInCardWindow(platform::forms::Form& form, const std::string& text, int buttonSet, int icon) {
  if (!core::GlobalsExist()) {
    // Only button set 1 adds a cancel button here; others show the plain box's default.
    const int answer = platform::forms::RuntimeMessageBox(
        text, (buttonSet == 1 ? platform::forms::kButtonsOkCancel : 0) + icon, "提示：", form.Window());
    return answer == platform::forms::kResultOk ? uikit::MbConfirm : uikit::MbCancel;
  }
  const int answer =
      uikit::ShowMessageBox(core::Kit(core::KitGroup::Personnel), form.Handle(), text, buttonSet, "提示：", icon);
  return answer;
}

}  // namespace personnel::editing
