#pragma once
// The drawn frame shared by the clean-up and repair windows: the host window
// with the owner's skin ("dycc.ini", section "皮肤", key = the first 8 bytes of
// the owner's caption), white theme, close button only, the title drawn on the
// banner (the form label `titleLabel`), the form's buttons drawn as kit
// buttons that click them and drawn twins of the listed form labels.
#include <memory>
#include <string>
#include <vector>

#include "core/kit_form_surface.h"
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
  // The drawn twin of a form label shows the label's text again.
  void ShowLabel(const std::string& name, const std::string& text);

 private:
  platform::forms::Form& form_;
  std::string programFolder_, skinKey_;
  std::unique_ptr<core::KitFormSurface> surface_;
  std::vector<std::pair<std::string, std::unique_ptr<uikit::DuiButton>>> buttons_;
  std::vector<std::pair<std::string, uikit::DuiLabel*>> labels_;
};

}  // namespace datamgmt
