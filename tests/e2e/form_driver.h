#pragma once
// Answers the program's modal requests as a user driving one window at a time:
// message boxes recorded and answered, input boxes typed into from a queue,
// the login window signed in with the password, every other form given to the
// test's work for it, recorded and closed.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/modal.h"
#include "uikit/message_box.h"

namespace e2e {

class FormDriver {
 public:
  using Work = std::function<void(platform::forms::Form&)>;

  // Installed as the modal handler for the driver's lifetime.
  explicit FormDriver(std::string password);

  std::vector<std::string> messages;  // the texts of the message boxes, in order
  std::vector<std::string> driven;    // the names of the forms driven, in order
  // The button every message box is answered with.
  int messageAnswer = uikit::MbConfirm;
  // The texts the next input boxes are answered with, one a box; a box asked
  // for when the queue is empty is cancelled.
  std::deque<std::string> inputs;
  // The work for a form that has none of its own (DriveForm).
  Work drive;

  // Forms of that name get `work` wherever they open, also over a window being
  // driven; the login window too, in place of the sign-in. Empty work removes it.
  void DriveForm(const std::string& name, Work work);

  // The answer to one request, for a handler of the test's own that answers
  // some requests itself and leaves the rest to the driver.
  platform::forms::ModalAnswer Answer(const platform::forms::ModalRequest& request);

 private:
  std::string password_;
  std::map<std::string, Work> forms_;
  platform::forms::ScopedModalHandler handler_;
};

}  // namespace e2e
