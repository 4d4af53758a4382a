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
#include "uikit/dui_edit.h"
#include "uikit/dui_label.h"
#include "uikit/dui_list.h"
#include "uikit/dui_picture.h"
#include "uikit/dui_window.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_events.h"
#include "uikit/kit_color.h"
#include "uikit/kit_input.h"
#include "vouchers/voucher_window.h"

namespace vouchers {

namespace {

constexpr int kSkinButton = 64;
constexpr int kBannerTop = 32;
constexpr int kBannerHeight = 100;
constexpr std::uint32_t kFrameColour = 0xFF8800;  // the header edits' frame

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);  // a missing picture gives the empty skin
  return {bytes.begin(), bytes.end()};
}

uikit::KitInstance& LedgerKit() { return core::Kit(core::KitGroup::Ledger); }

}  // namespace

VoucherKitSurface::VoucherKitSurface(platform::forms::Form& form, std::string programFolder,
                                     VoucherSurfaceEvents events)
    : form_(form), programFolder_(std::move(programFolder)), events_(std::move(events)) {}

VoucherKitSurface::~VoucherKitSurface() = default;

void VoucherKitSurface::Attach() {
  host_ = std::make_unique<uikit::DuiWindow>(LedgerKit());
  host_->SetOnClick([this](const uikit::KitControlEvent& event) { Clicked(event.Kind, event.ControlId); });
  host_->SetOnSized([this](int width, int) {
    if (events_.sized) events_.sized(width);
  });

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
    // Outside the window until the first layout places it.
    imageButtons_[i]->Create(*host_, kVoucherImageCaptions[i], -160, kBannerTop, 62, 68, look);
  }
}

void VoucherKitSurface::Clicked(int kind, int controlId) {
  if (kind == uikit::KindCaptionButton && host_->CaptionButtonId(controlId) == kSkinButton) {
    SwitchSkin(platform::RandomNumber(1, 6));
    return;
  }
  if (kind == uikit::KindImageButton) {
    for (int i = 0; i < kVoucherImageButtons; ++i)
      if (imageButtons_[i] && imageButtons_[i]->GetId() == controlId && events_.imageButton) events_.imageButton(i + 1);
    return;
  }
  const std::string name = TwinName(controlId);
  if (name.empty()) return;
  if (kind == uikit::KindButton) {
    form_.Click(name);
  } else if (kind == uikit::KindEdit) {
    if (events_.editClicked) events_.editClicked(name);
  }
}

std::string VoucherKitSurface::TwinName(int controlId) const {
  for (const auto& [name, control] : twins_)
    if (control->GetId() == controlId) return name;
  return {};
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
  twins_[name] = label.get();
  labels_[name] = std::move(label);
  form_.SetVisible(name, false);
}

void VoucherKitSurface::DrawButton(const std::string& name) {
  if (!host_) return;
  const QRect place = form_.Geometry(name);
  uikit::ButtonOptions look;
  look.TextColour = 0xC8000000;  // black, alpha 200
  auto button = std::make_unique<uikit::DuiButton>(LedgerKit());
  button->Create(*host_, form_.Text(name), place.x(), place.y(), place.width(), place.height(), look);
  twins_[name] = button.get();
  buttons_[name] = std::move(button);
  form_.SetVisible(name, false);
}

void VoucherKitSurface::DrawEdit(const std::string& name) {
  if (!host_) return;
  const QRect place = form_.Geometry(name);
  uikit::EditOptions look;
  look.TextColour = 0xA0000000;  // black, alpha 160
  look.Font.Size = 12;
  // A border style beyond the named ones is the frame's colour.
  look.BorderStyle = static_cast<int>(uikit::ColorToArgb(kFrameColour, 220));
  look.Mode = uikit::DuiEdit::ModeReadOnly;  // typed into through the window's overlay editor only
  auto edit = std::make_unique<uikit::DuiEdit>(LedgerKit());
  edit->Create(*host_, form_.Text(name), place.x(), place.y(), place.width(), place.height(), look);
  twins_[name] = edit.get();
  edits_[name] = std::move(edit);
  form_.SetVisible(name, false);
}

void VoucherKitSurface::DrawList(const std::string& name, const std::string& column, int columnWidth) {
  if (!host_) return;
  const QRect place = form_.Geometry(name);
  auto list = std::make_unique<uikit::DuiList>(LedgerKit());
  list->Create(*host_, place.x(), place.y(), place.width(), place.height());
  list->InsertColumn({}, column, columnWidth);
  // Reported once the click has chosen its row (a click that only ends a hover reports none).
  list->SetOnRowClick([this, name](int row) {
    if (events_.listClicked) events_.listClicked(name, row - 1);
  });
  twins_[name] = list.get();
  lists_[name] = std::move(list);
  std::vector<std::string> rows;
  for (int i = 0; i < form_.ListCount(name); ++i) rows.push_back(form_.ListItemText(name, i));
  ShowListRows(name, rows, form_.ListIndex(name));
  form_.SetVisible(name, false);
}

void VoucherKitSurface::ShowEditText(const std::string& name, const std::string& text) {
  if (auto it = edits_.find(name); it != edits_.end() && it->second->Text() != text) it->second->Text(text);
}

std::string VoucherKitSurface::EditText(const std::string& name) const {
  auto it = edits_.find(name);
  return it == edits_.end() ? std::string() : it->second->Text();
}

void VoucherKitSurface::ShowListRows(const std::string& name, const std::vector<std::string>& rows, int chosen) {
  auto it = lists_.find(name);
  if (it == lists_.end()) return;
  uikit::DuiList& list = *it->second;
  bool same = list.RowCount() == static_cast<int>(rows.size());
  for (int i = 0; same && i < list.RowCount(); ++i) same = list.CellText(i + 1, 1) == rows[i];
  if (!same) {
    list.DeleteAllRows();
    for (const std::string& row : rows) list.InsertRow({}, row);
  }
  if (list.SelectedRow() != chosen + 1) list.SelectedRow(chosen + 1);
  if (chosen >= 0) list.EnsureRowVisible(chosen + 1);
}

void VoucherKitSurface::Place(const std::string& name, const LayoutRect& place) {
  if (auto it = twins_.find(name); it != twins_.end())
    it->second->Move(place.x, place.y, place.width, place.height);
}

void VoucherKitSurface::LayOut(int width, const VoucherWindowLayout& layout) {
  if (!banner_) return;
  banner_->Move(std::nullopt, std::nullopt, width);
  for (int i = 0; i < kVoucherImageButtons; ++i)
    if (imageButtons_[i]) imageButtons_[i]->Move(layout.imageButtonX[i]);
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

bool VoucherKitSurface::ClickButton(const std::string& name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) return false;
  uikit::SimulateClick(*it->second);
  return true;
}

void VoucherKitSurface::ClickImageButton(int number) {
  if (const uikit::DuiImageButton* button = ImageButton(number)) uikit::SimulateClick(*button);
}

void VoucherKitSurface::ClickSkinButton() {
  for (const auto& button : host_->CaptionButtons)
    if (button && host_->CaptionButtonId(button->GetId()) == kSkinButton) uikit::SimulateClick(*button);
}

const uikit::DuiControl* VoucherKitSurface::Drawn(const std::string& name) const {
  auto it = twins_.find(name);
  return it == twins_.end() ? nullptr : it->second;
}

uikit::DuiList* VoucherKitSurface::DrawnList(const std::string& name) const {
  auto it = lists_.find(name);
  return it == lists_.end() ? nullptr : it->second.get();
}

const uikit::DuiImageButton* VoucherKitSurface::ImageButton(int number) const {
  return number >= 1 && number <= kVoucherImageButtons ? imageButtons_[number - 1].get() : nullptr;
}

}  // namespace vouchers
