#pragma once
// Runs a print set-up window through the modal seam: `drive` acts as the user
// on the form once it shows; message boxes (the runtime's and the kit's) are
// answered with their first button and their texts kept; the font dialog
// answers with `fontChoice`.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "support/test_support.h"
#include "uikit/kit_instance.h"

namespace printing::testing {

struct Message {
  std::string text;
  int style = 0;
  bool kit = false;
};

class SetupWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Run(const std::function<void()>& open, const std::function<void(platform::forms::Form&)>& drive);
  // A PNG of the window for a person to look at.
  void Screenshot(platform::forms::Form& form, const std::string& name);

  testsupport::ScopedProgramFolder home;
  std::string ini = home / "dycc.ini";
  uikit::KitInstance kit{"system"};
  std::vector<Message> messages;
  std::string fontChoice = "楷体";
  std::string fontOffered;
};

}  // namespace printing::testing
