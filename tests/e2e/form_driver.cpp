/*
 * Answers modal requests in place of a user. Boxes are answered from preset values, while a form
 * is handed to the work registered under its name, or else to the shared `drive`, and closed
 * afterwards if still open.
 */
#include "form_driver.h"

#include <QPointer>
#include <QWidget>

#include "e2e_program.h"
#include "operators/login_window.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace e2e {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

// The lambda captures this, so the driver must stay at its address while the handler is in use.
FormDriver::FormDriver(std::string password)
    : password_(std::move(password)), handler_([this](const ModalRequest& r) { return Answer(r); }) {}

void FormDriver::DriveForm(const std::string& name, Work work) {
  // An empty work removes the entry, putting that form back on `drive`.
  if (work)
    forms_[name] = std::move(work);
  else
    forms_.erase(name);
}

ModalAnswer FormDriver::Answer(const ModalRequest& r) {
  ModalAnswer answer;
  if (r.kind == ModalKind::KitMessageBox || r.kind == ModalKind::MessageBox) {
    messages.push_back(r.text);
    answer.button = messageAnswer;
    return answer;
  }
  if (r.kind == ModalKind::InputBox) {
    // With inputs "a" and "b" queued, a third box gets the default answer.
    if (inputs.empty()) return answer;
    answer.accepted = true;
    answer.text = std::move(inputs.front());
    inputs.pop_front();
    return answer;
  }
  if (r.kind != ModalKind::Form || !r.form) return answer;
  platform::forms::Form& form = *r.form;
  const std::string name = form.Name();
  // Copied: the work may replace itself while it runs.
  const auto own = forms_.find(name);
  const Work work = own != forms_.end() ? own->second : drive;
  // Login returns early: it is neither recorded in `driven` nor closed here.
  if (name == operators::kLoginWindowName) {
    if (own != forms_.end())
      work(form);
    else
      SignInFirstOperator(password_);
    return answer;
  }
  platform::forms::ProcessEvents();
  driven.push_back(name);
  // The work may close the form, and its window may take the form with it.
  const QPointer<QWidget> window = form.Window();
  if (work) work(form);
  // The QPointer turns null with its window, so it is tested before form is touched.
  if (window && form.IsOpen()) platform::forms::CloseForm(&form);
  return answer;
}

}  // namespace e2e
