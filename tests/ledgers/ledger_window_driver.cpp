/*
 * Answers the modal requests raised while `open` runs: message texts and form names go to the log
 * in order, the form named `window` is handed to `drive`, and each form is closed before its
 * request is answered.
 */
#include "ledger_window_driver.h"

#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"

namespace ledgerfixture {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

void DriveWindow(const std::string& window, const std::function<void()>& open,
                 const std::function<void(platform::forms::Form&)>& drive, ModalLog& log) {
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
    if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) log.messages.push_back(r.text);
    // Message boxes and requests without a form get the default answer and go no further.
    if (r.kind != ModalKind::Form || !r.form) return ModalAnswer{};
    log.forms.push_back(r.form->Name());
    if (r.form->Name() == window) {
      platform::forms::ProcessEvents();
      drive(*r.form);
    }
    platform::forms::CloseForm(r.form);
    return ModalAnswer{};
  });
  open();
}

}  // namespace ledgerfixture
