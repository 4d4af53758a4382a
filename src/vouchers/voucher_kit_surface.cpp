/*
 * Draws kit controls in place of the voucher form's own and turns clicks on them back into form
 * clicks or the window's events. Attach creates the host that the Draw methods need; before it
 * they return without drawing. Label, button and list twins are entered in twins_ under their form
 * control's name, and Place, Drawn and the click path look them up there. The header boxes stay
 * outside that map and are reached through a borrowed pointer.
 */
#include "voucher_kit_surface.h"

#include <QWidget>
#include <cstdint>
#include <vector>

#include "core/kit_form_surface.h"
#include "core/kit_period_boxes.h"
#include "core/program_lifetime.h"
#include "platform/forms/form.h"
#include "uikit/dui_button.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_label.h"
#include "uikit/dui_list.h"
#include "uikit/dui_window.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_color.h"
#include "uikit/kit_events.h"
#include "uikit/kit_input.h"
#include "vouchers/voucher_window.h"

namespace vouchers {

namespace {

constexpr int kBannerTop = 32;
constexpr int kBannerHeight = 100;
constexpr std::uint32_t kFrameColour = 0xFF8800;  // the header edits' frame

uikit::KitInstance& LedgerKit() { return core::Kit(core::KitGroup::Ledger); }

}  // namespace

// The form is held by reference and must outlive this object; nothing is drawn until Attach.
VoucherKitSurface::VoucherKitSurface(platform::forms::Form& form, std::string programFolder,
                                     VoucherSurfaceEvents events)
    : form_(form), programFolder_(std::move(programFolder)), events_(std::move(events)) {}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full definitions. Members go in reverse order, so buttons_ and labels_ are
// destroyed before surface_, which holds their host.
VoucherKitSurface::~VoucherKitSurface() = default;

void VoucherKitSurface::Attach() {
  core::KitFormSurfaceSetup setup;
  setup.programFolder = programFolder_;
  setup.skinKey = kVoucherCaption;
  setup.options.ThemeColour = 0xFFFFFF;
  setup.options.CaptionFlags = uikit::CaptionClose | uikit::CaptionMinimize | core::kSkinCaptionButton;
  setup.options.FrameStyle = 0;
  setup.options.StretchSkin = 1;  // the skin pictures are smaller than the window
  // Both callbacks capture this, so they depend on the object staying at one address; the deleted
  // copy operations keep that true.
  surface_ = std::make_unique<core::KitFormSurface>(
      form_, setup, [this](const uikit::KitControlEvent& event) { Clicked(event.Kind, event.ControlId); },
      [this](int width, int) {
        // An unset handler is skipped, since calling an empty std::function throws.
        if (events_.sized) events_.sized(width);
      });
  surface_->Attach();
  surface_->AddBanner(kBannerTop, kBannerHeight);

  const int width = form_.Window()->width();
  uikit::LabelOptions titleLook;
  titleLook.TextColour = 0xC8FFFFFF;  // white, alpha 200
  titleLook.Font.Name = "黑体";
  titleLook.Font.Size = 22;
  titleLook.Font.Style = 1;  // bold
  // At a width of 1024 the title is 524 wide and ends at x 532, short of the first image button,
  // which LayoutVoucherWindow puts at 634.
  surface_->AddLabel(std::string("  ") + kVoucherCaption, 8, 50, width - 500, 46, titleLook);

  core::ImageButtonRowLook look;
  look.height = 68;
  look.textColour = 0xA0FFFFFF;  // white, alpha 160
  imageButtons_.Create(surface_->Host(), programFolder_,
                       {std::begin(kVoucherImageCaptions), std::end(kVoucherImageCaptions)}, look);
}

// Image buttons and header edits are settled by kind first, because neither is in twins_. For the
// rest the id is turned into a form control name, and only a button passes the click on; a label
// twin has a name too but is ignored here. List clicks arrive through the callback given in
// DrawList.
void VoucherKitSurface::Clicked(int kind, int controlId) {
  if (kind == uikit::KindImageButton) {
    if (const int number = imageButtons_.NumberOf(controlId); number > 0 && events_.imageButton)
      events_.imageButton(number);
    return;
  }
  if (kind == uikit::KindEdit) {
    if (headerBoxes_) headerBoxes_->Clicked(controlId);
    return;
  }
  const std::string name = TwinName(controlId);
  if (!name.empty() && kind == uikit::KindButton) form_.Click(name);
}

// Searches by id through a map keyed by name; the empty result means that no twin has this id.
std::string VoucherKitSurface::TwinName(int controlId) const {
  for (const auto& [name, control] : twins_)
    if (control->GetId() == controlId) return name;
  return {};
}

void VoucherKitSurface::DrawLabel(const std::string& name, int alignment) {
  if (!surface_) return;
  const QRect place = form_.Geometry(name);
  uikit::LabelOptions look;
  look.TextColour = 0xA0000000;  // black, alpha 160
  look.Font.Size = 12;
  look.Alignment = alignment;
  auto label = std::make_unique<uikit::DuiLabel>(LedgerKit());
  label->Create(surface_->Host(), form_.Text(name), place.x(), place.y(), place.width(), place.height(), look);
  // twins_ borrows the pointer and labels_ owns the label. Moving the unique_ptr leaves the label
  // where it is on the heap, so the borrowed pointer stays valid.
  twins_[name] = label.get();
  labels_[name] = std::move(label);
  form_.SetVisible(name, false);
}

void VoucherKitSurface::DrawButton(const std::string& name) {
  if (!surface_) return;
  const QRect place = form_.Geometry(name);
  uikit::ButtonOptions look;
  look.TextColour = 0xC8000000;  // black, alpha 200
  auto button = std::make_unique<uikit::DuiButton>(LedgerKit());
  button->Create(surface_->Host(), form_.Text(name), place.x(), place.y(), place.width(), place.height(), look);
  twins_[name] = button.get();
  buttons_[name] = std::move(button);
  form_.SetVisible(name, false);
}

// Keeps the address of boxes, which must stay alive as long as this surface uses it. Until this
// call, edit clicks are ignored and EditText returns an empty string.
void VoucherKitSurface::DrawHeaderBoxes(core::KitPeriodBoxes& boxes) {
  if (!surface_) return;
  core::PeriodBoxLook look;
  look.textColour = 0xA0000000;  // black, alpha 160
  // A border style beyond the named ones is the frame's colour.
  look.borderStyle = static_cast<int>(uikit::ColorToArgb(kFrameColour, 220));
  boxes.Draw(surface_->Host(), look);
  headerBoxes_ = &boxes;
}

// The surface owns the list and twins_ only borrows it. The callback copies name because it runs
// long after this call has returned.
void VoucherKitSurface::DrawList(const std::string& name, const std::string& column, int columnWidth) {
  if (!surface_) return;
  // Reported once the click has chosen its row (a click that only ends a hover reports none).
  surface_->DrawList(name, column, columnWidth, {}, [this, name](int row) {
    if (events_.listClicked) events_.listClicked(name, row);
  });
  twins_[name] = surface_->DrawnList(name);
}

std::string VoucherKitSurface::EditText(const std::string& name) const {
  return headerBoxes_ ? headerBoxes_->DrawnText(headerBoxes_->IndexOf(name)) : std::string();
}

void VoucherKitSurface::ShowListRows(const std::string& name, const std::vector<std::string>& rows, int chosen) {
  if (surface_) surface_->ShowListRows(name, rows, chosen);
}

// Header boxes are not in twins_, so their names move nothing here.
void VoucherKitSurface::Place(const std::string& name, const LayoutRect& place) {
  if (auto it = twins_.find(name); it != twins_.end()) it->second->Move(place.x, place.y, place.width, place.height);
}

void VoucherKitSurface::LayOut(int width, const VoucherWindowLayout& layout) {
  if (!surface_) return;
  surface_->StretchBanner(width);
  // Buttons are numbered from 1 and the array from 0: imageButtonX[0] places button 1.
  for (int i = 0; i < kVoucherImageButtons; ++i) imageButtons_.PlaceLeft(i + 1, layout.imageButtonX[i]);
}

// Does nothing if Attach never ran; surface_ and the twins remain until destruction.
void VoucherKitSurface::Detach() {
  if (surface_) surface_->Detach();
}

// Call only after Attach; ClickSkinButton and Host have the same precondition.
void VoucherKitSurface::SwitchSkin(int number) { surface_->SwitchSkin(number); }

// Looks in buttons_ rather than twins_, so the name of a label or list gives false.
bool VoucherKitSurface::ClickButton(const std::string& name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) return false;
  uikit::SimulateClick(*it->second);
  return true;
}

void VoucherKitSurface::ClickImageButton(int number) { imageButtons_.Click(number); }

void VoucherKitSurface::ClickSkinButton() { surface_->ClickSkinButton(); }

uikit::DuiWindow& VoucherKitSurface::Host() { return surface_->Host(); }

const uikit::DuiControl* VoucherKitSurface::Drawn(const std::string& name) const {
  if (auto it = twins_.find(name); it != twins_.end()) return it->second;
  return headerBoxes_ ? headerBoxes_->Drawn(headerBoxes_->IndexOf(name)) : nullptr;
}

uikit::DuiList* VoucherKitSurface::DrawnList(const std::string& name) const {
  return surface_ ? surface_->DrawnList(name) : nullptr;
}

const uikit::DuiImageButton* VoucherKitSurface::ImageButton(int number) const { return imageButtons_.Button(number); }

}  // namespace vouchers
