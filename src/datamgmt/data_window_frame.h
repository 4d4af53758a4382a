#pragma once
// The drawn frame shared by the clean-up and repair windows: the host window
// with the owner's skin ("dycc.ini", section "皮肤", key = the first 8 bytes of
// the owner's caption), white theme, close button only, the title drawn on the
// banner (the form label `titleLabel`), the form's buttons drawn as kit
// buttons that click them and drawn twins of the listed form labels.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/kit_form_surface.h"
#include "platform/forms/form.h"
#include "uikit/dui_button.h"

namespace datamgmt {

class DataWindowFrame {
 public:
  DataWindowFrame(platform::forms::Form& form, std::string programFolder, std::string ownerCaption);
  // Attaches the kit when it runs; the form's own controls show otherwise.
  void Attach(const std::string& titleLabel, const std::vector<std::string>& buttons,
              const std::vector<std::string>& labels);
  void Detach();
  bool Drawn() const { return surface_ != nullptr; }
  // A form label shown or hidden: its drawn twin on the screen when the kit draws the
  // window, else the form label itself.
  void ShowLabel(const std::string& name, bool shown);

 private:
  platform::forms::Form& form_;
  std::string programFolder_, skinKey_;
  std::unique_ptr<core::KitFormSurface> surface_;
  std::vector<std::pair<std::string, std::unique_ptr<uikit::DuiButton>>> buttons_;
  std::vector<std::pair<std::string, uikit::DuiLabel*>> labels_;
};

// Opens a data window modeless over `owner` (which may be null), or brings the
// open one forward. `make` sets the window up over its form and gives what
// runs when the form has closed.
using DataWindowMaker =
    std::function<std::function<void()>(platform::forms::Form* form, const std::string& ownerCaption)>;
void OpenDataWindow(const platform::forms::FormDefinition& definition, platform::forms::Form* owner,
                    const DataWindowMaker& make);

// What every data window holds: its form, the context it was opened with and
// its drawn frame. A window class derives from it, adds Wire() and is opened
// with OpenDataWindowOf.
template <typename Context>
struct DataWindowBase {
  DataWindowBase(platform::forms::Form* form, Context context, std::string ownerCaption, const std::string& folder)
      : form_(form), context_(std::move(context)), frame_(*form, folder, std::move(ownerCaption)) {}
  void Closed() { frame_.Detach(); }

  platform::forms::Form* form_;
  Context context_;
  DataWindowFrame frame_;
};

template <typename Window, typename Context>
void OpenDataWindowOf(const platform::forms::FormDefinition& definition, const Context& context,
                      platform::forms::Form* owner) {
  OpenDataWindow(definition, owner, [&](platform::forms::Form* form, const std::string& ownerCaption) {
    auto window = std::make_shared<Window>(form, context, ownerCaption);
    window->Wire();
    return std::function<void()>([window] { window->Closed(); });
  });
}

}  // namespace datamgmt
