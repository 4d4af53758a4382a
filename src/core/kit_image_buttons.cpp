#include "core/kit_image_buttons.h"

#include "core/kit_form_surface.h"
#include "core/program_lifetime.h"
#include "platform/fs/program_folder.h"
#include "uikit/dui_window.h"
#include "uikit/kit_input.h"

namespace core {

void KitImageButtonRow::Create(uikit::DuiWindow& host, const std::string& programFolder,
                               const std::vector<std::string>& captions, const std::vector<int>& pictures,
                               const ImageButtonRowLook& look) {
  captions_ = captions;
  buttons_.clear();
  for (std::size_t i = 0; i < captions.size(); ++i) {
    uikit::ImageButtonOptions options;
    const int picture = i < pictures.size() ? pictures[i] : static_cast<int>(i) + 1;
    options.Image = PictureBytes(platform::InstalledPath(programFolder, "skin/rs/" + std::to_string(picture) + ".png"));
    options.ImageAbove = true;
    options.TextColour = look.textColour;
    options.Font.Size = look.fontSize;
    auto button = std::make_unique<uikit::DuiImageButton>(host.Kit());
    button->Create(host, captions[i], -160, look.top, look.width, look.height, options);
    buttons_.push_back(std::move(button));
  }
}

void KitImageButtonRow::Create(uikit::DuiWindow& host, const std::string& programFolder,
                               const std::vector<std::string>& captions, const ImageButtonRowLook& look) {
  Create(host, programFolder, captions, {}, look);
}

int KitImageButtonRow::NumberOf(int controlId) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->GetId() == controlId) return static_cast<int>(i) + 1;
  return 0;
}

int KitImageButtonRow::NumberOf(const std::string& caption) const {
  for (std::size_t i = 0; i < captions_.size(); ++i)
    if (captions_[i] == caption) return static_cast<int>(i) + 1;
  return 0;
}

void KitImageButtonRow::PlaceLeft(int number, int left) {
  if (number >= 1 && number <= Count()) buttons_[number - 1]->Move(left);
}

uikit::DuiImageButton* KitImageButtonRow::Button(int number) const {
  return number >= 1 && number <= Count() ? buttons_[number - 1].get() : nullptr;
}

void KitImageButtonRow::Click(int number) const {
  if (uikit::DuiImageButton* button = Button(number)) uikit::SimulateClick(*button);
}

}  // namespace core
