/*
 * Opens a window with a modal handler in place, lets the test act on the form from inside that
 * handler, and records the messages and the font offered. The handler lasts only for the call to
 * Run, while the records stay in the fixture until the test ends.
 */
#include "setup_window_fixture.h"

#include "platform/forms/runtime.h"
#include "printing/layout_block.h"

namespace printing::testing {

using platform::forms::ModalAnswer;
using platform::forms::ModalKind;
using platform::forms::ModalRequest;

void SetupWindowTest::SetUp() {
  kit.DuiModuleInit();
  SetSetupMessageKit(&kit);
}

void SetupWindowTest::TearDown() { SetSetupMessageKit(nullptr); }

void SetupWindowTest::Run(const std::function<void()>& open, const std::function<void(platform::forms::Form&)>& drive) {
  platform::forms::ScopedModalHandler handler([&](const ModalRequest& r) {
    ModalAnswer answer;
    if (r.kind == ModalKind::MessageBox || r.kind == ModalKind::KitMessageBox)
      messages.push_back({r.text, r.style, r.kind == ModalKind::KitMessageBox});
    if (r.kind == ModalKind::Font) {
      fontOffered = r.font.name;
      answer.accepted = true;
      answer.font = r.font;
      // Only the name changes; the other font properties go back as they were offered.
      answer.font.name = fontChoice;
    }
    if (r.kind == ModalKind::Form && r.form) drive(*r.form);
    return answer;
  });
  open();
}

void SetupWindowTest::Screenshot(platform::forms::Form& form, const std::string& name) {
  EXPECT_TRUE(platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("printing") + "/" + name + ".png"));
}

}  // namespace printing::testing
