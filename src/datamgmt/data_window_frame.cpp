/*
 * Lays a drawn surface over a platform form, so that the window looks like the kit while the form
 * keeps its logic. Attach takes texts and places from the form's controls, and a press on a drawn
 * button comes back as a click of the form button of that name. Without the kit, surface_ stays
 * null and the form shows its own controls. OpenDataWindow ties a window's clean-up to its form's
 * Destroyed event.
 */
#include "datamgmt/data_window_frame.h"

#include <QWidget>

#include "core/program_lifetime.h"
#include "datamgmt/archive_window_frame.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/text/byte_text.h"

namespace datamgmt {

DataWindowFrame::DataWindowFrame(platform::forms::Form& form, std::string programFolder, std::string ownerCaption)
    : form_(form), programFolder_(std::move(programFolder)), skinKey_(platform::TextLeft(ownerCaption, 8)) {}

void DataWindowFrame::Attach(const std::string& titleLabel, const std::vector<std::string>& buttons,
                             const std::vector<std::string>& labels) {
  if (!core::GlobalsExist()) return;
  surface_ = std::make_unique<core::KitFormSurface>(
      form_, DataWindowSurfaceSetup(programFolder_, skinKey_),
      [this](const uikit::KitControlEvent& event) {
        for (const auto& [name, button] : buttons_)
          if (button->GetId() == event.ControlId) form_.Click(name);
      },
      [this](int width, int) {
        // surface_ is still null until make_unique has returned, hence the test.
        if (surface_) surface_->StretchBanner(width);
      });
  surface_->Attach();
  surface_->AddBanner(32, 60);
  surface_->DrawLabel(titleLabel, core::BannerTitleLook(22, 200));
  uikit::LabelOptions labelLook;
  labelLook.TextColour = 0xFA000000;
  labelLook.Font.Size = 12;
  for (const std::string& name : labels) labels_.emplace_back(name, &surface_->DrawLabel(name, labelLook));
  for (const std::string& name : buttons) {
    const QRect place = form_.Geometry(name);
    auto button = std::make_unique<uikit::DuiButton>(surface_->Host().Kit());
    button->Create(surface_->Host(), form_.Text(name), place.x(), place.y(), place.width(), place.height());
    form_.SetVisible(name, false);
    buttons_.emplace_back(name, std::move(button));
  }
}

// Once drawn, a name that was not given to Attach matches no twin and the call changes nothing.
void DataWindowFrame::ShowLabel(const std::string& name, bool shown) {
  if (!Drawn()) return form_.SetVisible(name, shown);
  for (auto& [labelName, label] : labels_)
    if (labelName == name) label->ShowOnScreen(shown);
}

void DataWindowFrame::Detach() {
  // labels_ holds bare pointers to labels the surface drew, so both lists are emptied before the
  // surface detaches. surface_ itself is kept, so Drawn() stays true afterwards.
  buttons_.clear();
  labels_.clear();
  if (surface_) surface_->Detach();
}

void OpenDataWindow(const platform::forms::FormDefinition& definition, platform::forms::Form* owner,
                    const DataWindowMaker& make) {
  // One window per definition name: when it is already open, `make` does not run and the new
  // context is not used.
  if (platform::forms::Form* open = platform::forms::FindForm(definition.name)) {
    platform::forms::ShowForm(open);
    return;
  }
  auto* form = new platform::forms::Form(definition);
  const std::function<void()> closed = make(form, owner ? owner->Caption() : std::string());
  form->On("", platform::forms::EventKind::Destroyed, [closed](platform::forms::Event&) { closed(); });
  if (!platform::forms::OpenForm(form, owner, false)) delete form;
}

}  // namespace datamgmt
