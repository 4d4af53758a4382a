/*
 * Gives the data windows their drawn frame, message boxes, opening and closing, and a guard
 * against re-entering long work. The frame and the messages need the kit, so both ask GlobalsExist
 * first and fall back to null or 0. One `busy` flag links the rest: BusyGuard holds it true for
 * its lifetime, and the handlers WireClosing installs read it to refuse a close.
 */
#include "datamgmt/archive_window_frame.h"

#include <QCoreApplication>

#include "core/kit_form_surface.h"
#include "core/program_lifetime.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/text/byte_text.h"
#include "uikit/message_box.h"

namespace datamgmt {

std::string DataWindowSkinKey(const platform::forms::Form* owner) {
  return owner ? platform::TextLeft(owner->Caption(), 8) : std::string();
}

core::KitFormSurfaceSetup DataWindowSurfaceSetup(const std::string& programFolder, const std::string& skinKey) {
  core::KitFormSurfaceSetup frame =
      core::ModuleWindowSetup(programFolder, skinKey, 0, 0xFFFFFF, {}, core::KitGroup::System);
  frame.options.CaptionFlags = uikit::CaptionClose;
  return frame;
}

std::unique_ptr<core::KitFormSurface> AttachDataWindowFrame(platform::forms::Form& form, const DataWindowSetup& setup) {
  if (!core::GlobalsExist()) return nullptr;
  auto surface = std::make_unique<core::KitFormSurface>(
      form, DataWindowSurfaceSetup(setup.place.programFolder, DataWindowSkinKey(setup.owner)), nullptr, nullptr);
  surface->Attach();
  return surface;
}

int DataMessage(platform::forms::Form& form, const std::string& text, int icon, int buttonSet) {
  if (!core::GlobalsExist()) return 0;
  return uikit::ShowMessageBox(core::Kit(core::KitGroup::System), form.Handle(), text, buttonSet, "提示：", icon);
}

bool DataConfirm(platform::forms::Form& form, const std::string& text) {
  return DataMessage(form, text, 0, 1) == uikit::MbConfirm;
}

platform::forms::Form* OpenDataForm(platform::forms::Form* form, platform::forms::Form* owner, bool modal,
                                    std::function<void()> closed) {
  // Hooked up before the open, since a modal OpenForm returns only after the form has closed.
  form->On("", platform::forms::EventKind::Destroyed, [closed](platform::forms::Event&) { closed(); });
  if (!platform::forms::OpenForm(form, owner, modal)) {
    delete form;
    return nullptr;
  }
  return modal ? nullptr : form;
}

void CloseOverReplacedData(platform::forms::Form& form, const DataWindowSetup& setup) {
  const std::function<void()> replaced = setup.dataReplaced;  // the window object may go with the form
  platform::forms::CloseForm(&form);
  if (replaced) replaced();
}

bool MayAct(const DataWindowSetup& setup) { return !setup.mayAct || setup.mayAct(); }

// The right to act is checked first, so a refusal closes no other window; an empty
// `closeOtherWindows` counts as ready.
bool ReadyToReplaceData(platform::forms::Form& form, const DataWindowSetup& setup) {
  return MayAct(setup) && (!setup.closeOtherWindows || setup.closeOtherWindows(form));
}

// Both handlers hold `busy` by reference and read it when they fire, so the flag must outlive
// them.
void WireClosing(platform::forms::Form& form, const std::string& exitButton, const bool& busy) {
  form.On("", platform::forms::EventKind::QueryClose, [&busy](platform::forms::Event& e) { e.cancel = busy; });
  form.On(exitButton, platform::forms::EventKind::Click, [&form, &busy](platform::forms::Event&) {
    if (!busy) platform::forms::CloseForm(&form);
  });
}

BusyGuard::BusyGuard(platform::forms::Form& form, std::vector<std::string> commands, bool& busy)
    : form_(form), commands_(std::move(commands)), busy_(busy) {
  busy_ = true;
  for (const std::string& name : commands_) {
    // Read before disabling, at the same index as its command. Names must be distinct: a second
    // entry would record the false just set, and the destructor would leave that command disabled.
    wasEnabled_.push_back(form_.Enabled(name));
    form_.SetEnabled(name, false);
  }
}

// Clears the flag whatever it was before, so guards sharing one flag must not nest.
BusyGuard::~BusyGuard() {
  for (std::size_t i = 0; i < commands_.size(); ++i) form_.SetEnabled(commands_[i], wasEnabled_[i]);
  busy_ = false;
}

// Excluded input is held back, not dropped: Qt delivers it at a later pass without this flag.
void BusyGuard::Step() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace datamgmt
