/*
 * Shows a message box over a payroll window and answers with the same two codes whichever box was
 * used.
 */
#include "payroll/payroll_statistics_messages.h"

#include <QWidget>

#include "core/program_lifetime.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "uikit/message_box.h"

namespace payroll {

int SayInPayrollWindow(platform::forms::Form& form, const std::string& text, int buttons, const std::string& title,
                       int icon) {
  // The runtime's box has its own button flags and results, so both are translated here; any
  // result other than OK counts as cancel.
  if (!core::GlobalsExist())
    return platform::forms::RuntimeMessageBox(text, (buttons == 1 ? platform::forms::kButtonsOkCancel : 0) + icon,
                                              title, form.Window()) == platform::forms::kResultOk
               ? uikit::MbConfirm
               : uikit::MbCancel;
  const int answer =
      uikit::ShowMessageBox(core::Kit(core::KitGroup::Payroll), form.Handle(), text, buttons, title, icon);
  return answer;
}

}  // namespace payroll
