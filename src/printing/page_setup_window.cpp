/*
 * Builds a modal form that edits one report's layout fields and stores them in its ini section.
 * The layout block fills and reads the boxes. The handlers tie it to the stored text: creation
 * loads it, the defaults button shows the caller's default without writing, the save button stores
 * it.
 */
#include "printing/page_setup_window.h"

#include "platform/forms/form.h"
#include "printing/layout_block.h"

namespace printing {

using platform::forms::EventKind;

void OpenPageSetup(const std::string& iniFile, const std::string& section, const std::string& defaultLayout) {
  platform::forms::FormDefinition definition = SetupFormDefinition(kPageSetupWindowName, 220);
  definition.controls = LayoutBlockControls(10, 10, "间隔");
  for (auto& button : SetupButtons(30, 176)) definition.controls.push_back(button);

  auto* form = new platform::forms::Form(definition);
  // The handlers capture this pointer by value, which keeps the block alive as long as they exist.
  auto block = std::make_shared<LayoutBlock>(*form, "间隔");
  block->Wire();
  form->On("", EventKind::Created, [=](platform::forms::Event&) {
    block->Open(ReadPageLayout(iniFile, section, defaultLayout, kPageLayoutFields));
  });
  form->On(kDefaultsButton, EventKind::Click,
           [=](platform::forms::Event&) { block->Show(FitLayoutFields(defaultLayout, kPageLayoutFields)); });
  form->On(kSaveButton, EventKind::Click, [=](platform::forms::Event&) {
    // A refusal ends the save before anything is written.
    if (const std::string why = block->Refusal(); !why.empty()) return ShowSetupMessage(*form, why);
    ShowKitSaveMessage(*form, WritePageLayout(iniFile, section, block->Take()));
  });
  RunSetupForm(form);
}

}  // namespace printing
