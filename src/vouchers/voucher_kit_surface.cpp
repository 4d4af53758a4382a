#include "voucher_kit_surface.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <QWidget>

#include "core/program_lifetime.h"
#include "platform/forms/form.h"
#include "platform/fs/file_io.h"
#include "platform/fs/program_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/text/random_number.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_picture.h"
#include "uikit/dui_window.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_events.h"
#include "uikit/kit_input.h"
#include "vouchers/voucher_layout.h"
#include "vouchers/voucher_window.h"

namespace vouchers {

namespace {

constexpr int kSkinButton = 64;
constexpr int kBannerTop = 32;
constexpr int kBannerHeight = 100;

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);  // a missing picture gives the empty skin
  return {bytes.begin(), bytes.end()};
}

uikit::KitInstance& LedgerKit() { return core::Kit(core::KitGroup::Ledger); }

}  // namespace

VoucherKitSurface::VoucherKitSurface(platform::forms::Form& form, std::string programFolder,
                                     std::function<void(int)> imageButton)
    : form_(form), programFolder_(std::move(programFolder)), imageButton_(std::move(imageButton)) {}

VoucherKitSurface::~VoucherKitSurface() = default;

void VoucherKitSurface::Attach() {
  host_ = std::make_unique<uikit::DuiWindow>(LedgerKit());
  host_->SetOnClick([this](const uikit::KitControlEvent& event) {
    if (event.Kind == uikit::KindCaptionButton && host_->CaptionButtonId(event.ControlId) == kSkinButton) {
      SwitchSkin(platform::RandomNumber(1, 6));
      return;
    }
    if (event.Kind == uikit::KindButton) {
      for (const auto& [name, button] : buttons_)
        if (button->GetId() == event.ControlId) form_.Click(name);
      return;
    }
    if (event.Kind != uikit::KindImageButton) return;
    for (int i = 0; i < kVoucherImageButtons; ++i)
      if (imageButtons_[i] && imageButtons_[i]->GetId() == event.ControlId) imageButton_(i + 1);
  });
  host_->SetOnSized([this](int width, int) { LayOut(width); });

  const std::string skinPath = platform::IniRead(programFolder_ + "/dycc.ini", "皮肤", kVoucherCaption,
                                                 platform::InstalledPath(programFolder_, "skin/bk/3.jpg"));
  const std::vector<std::uint8_t> skin = Bytes(skinPath);
  uikit::AttachOptions options;
  options.ThemeColour = 0xFFFFFF;
  options.CaptionFlags = uikit::CaptionClose | uikit::CaptionMinimize | kSkinButton;
  options.FrameStyle = 0;
  options.StretchSkin = 1;  // the skin pictures are smaller than the window
  host_->Attach(form_, skin, options);

  const int width = form_.Window()->width();
  banner_ = std::make_unique<uikit::DuiPicture>(LedgerKit());
  banner_->Create(*host_, 0, kBannerTop, width, kBannerHeight, skin, false, false, 0);

  uikit::LabelOptions titleLook;
  titleLook.TextColour = 0xC8FFFFFF;  // white, alpha 200
  titleLook.Font.Name = "黑体";
  titleLook.Font.Size = 22;
  titleLook.Font.Style = 1;  // bold
  title_ = std::make_unique<uikit::DuiLabel>(LedgerKit());
  title_->Create(*host_, std::string("  ") + kVoucherCaption, 8, 50, width - 500, 46, titleLook);

  for (int i = 0; i < kVoucherImageButtons; ++i) {
    uikit::ImageButtonOptions look;
    look.Image = Bytes(platform::InstalledPath(programFolder_, "skin/rs/" + std::to_string(kVoucherImagePictures[i]) + ".png"));
    look.ImageAbove = true;
    look.TextColour = 0xA0FFFFFF;  // white, alpha 160
    look.Font.Size = 14;
    imageButtons_[i] = std::make_unique<uikit::DuiImageButton>(LedgerKit());
    imageButtons_[i]->Create(*host_, kVoucherImageCaptions[i], -160, kBannerTop, 62, 68, look);
  }
  LayOut(width);
}

void VoucherKitSurface::DrawLabel(const std::string& name, int alignment) {
  if (!host_) return;
  const QRect place = form_.Geometry(name);
  uikit::LabelOptions look;
  look.TextColour = 0xA0000000;  // black, alpha 160
  look.Font.Size = 12;
  look.Alignment = alignment;
  auto label = std::make_unique<uikit::DuiLabel>(LedgerKit());
  label->Create(*host_, form_.Text(name), place.x(), place.y(), place.width(), place.height(), look);
  labels_.push_back(std::move(label));
  form_.SetVisible(name, false);
}

void VoucherKitSurface::DrawButton(const std::string& name) {
  if (!host_) return;
  const QRect place = form_.Geometry(name);
  uikit::ButtonOptions look;
  look.TextColour = 0xC8000000;  // black, alpha 200
  auto button = std::make_unique<uikit::DuiButton>(LedgerKit());
  button->Create(*host_, form_.Text(name), place.x(), place.y(), place.width(), place.height(), look);
  buttons_[name] = std::move(button);
  form_.SetVisible(name, false);
}

bool VoucherKitSurface::ClickButton(const std::string& name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) return false;
  uikit::SimulateClick(*it->second);
  return true;
}

void VoucherKitSurface::Detach() {
  if (host_ && host_->IsAttached()) host_->DetachNow();
}

void VoucherKitSurface::SwitchSkin(int number) {
  const std::string path = platform::InstalledPath(programFolder_, "skin/bk/" + std::to_string(number) + ".jpg");
  const std::vector<std::uint8_t> skin = Bytes(path);
  host_->Compose(&skin);
  banner_->SetImage(skin);
  platform::IniWrite(programFolder_ + "/dycc.ini", "皮肤", kVoucherCaption, path);
}

void VoucherKitSurface::LayOut(int width) {
  if (!banner_) return;
  banner_->Move(std::nullopt, std::nullopt, width);
  const VoucherWindowLayout layout = LayoutVoucherWindow(width);
  for (int i = 0; i < kVoucherImageButtons; ++i)
    if (imageButtons_[i]) imageButtons_[i]->Move(layout.imageButtonX[i]);
}

void VoucherKitSurface::ClickImageButton(int number) {
  if (number >= 1 && number <= kVoucherImageButtons && imageButtons_[number - 1])
    uikit::SimulateClick(*imageButtons_[number - 1]);
}

void VoucherKitSurface::ClickSkinButton() {
  for (const auto& button : host_->CaptionButtons)
    if (button && host_->CaptionButtonId(button->GetId()) == kSkinButton) uikit::SimulateClick(*button);
}

}  // namespace vouchers
