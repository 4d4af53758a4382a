/*
 * Shows messages in the personnel kit's box and opens personnel forms modally, deleting a form
 * that fails to open.
 */
#include "personnel/personnel_dialogs.h"

#include "core/program_lifetime.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "uikit/message_box.h"

namespace personnel {

int ShowPersonnelMessage(const platform::forms::Form& form, const std::string& text, int buttons, int icon) {
  return uikit::ShowMessageBox(core::Kit(core::KitGroup::Personnel), form.Handle(), text, buttons, "提示：", icon);
}

void OpenPersonnelDialog(platform::forms::Form* form, platform::forms::Form* owner, std::shared_ptr<void> keep) {
  // The handler does nothing; its capture is what holds `keep` for as long as the form has its
  // handlers.
  form->On("", platform::forms::EventKind::Destroyed, [keep](platform::forms::Event&) {});
  if (!platform::forms::OpenForm(form, owner, true)) delete form;
}

}  // namespace personnel
