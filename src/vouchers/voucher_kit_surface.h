#pragma once
// The voucher window's drawn surface: the kit host with its skin, the banner
// under the caption, the title, the six image buttons and the skin button of
// the caption, and drawn twins of some form controls (labels, buttons, the
// header boxes and the two lists). A twin shows what its hidden form control
// holds; the form control stays the window's state, so the window's code reads
// and writes the form whether a kit runs or not.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/kit_image_buttons.h"
#include "vouchers/voucher_layout.h"

namespace platform::forms {
class Form;
}
namespace uikit {
class DuiButton;
class DuiControl;
class DuiImageButton;
class DuiLabel;
class DuiList;
class DuiPicture;
class DuiWindow;
}  // namespace uikit

namespace core {
class KitFormSurface;
class KitPeriodBoxes;
}  // namespace core

namespace vouchers {

inline constexpr int kVoucherImageButtons = 6;
// Captions of the image buttons, numbered 1 to 6 in this order.
inline constexpr const char* kVoucherImageCaptions[kVoucherImageButtons] = {"保存", "修改", "删除",
                                                                            "打印", "连打", "设置"};

// What the surface reports to the window.
struct VoucherSurfaceEvents {
  std::function<void(int number)> imageButton;  // 1 to 6
  // A drawn list was clicked on row `row` (from 0; -1 beside the rows).
  std::function<void(const std::string& name, int row)> listClicked;
  // The window's client width changed (also when it is first shown).
  std::function<void(int width)> sized;
};

class VoucherKitSurface {
 public:
  VoucherKitSurface(platform::forms::Form& form, std::string programFolder, VoucherSurfaceEvents events);
  ~VoucherKitSurface();
  VoucherKitSurface(const VoucherKitSurface&) = delete;
  VoucherKitSurface& operator=(const VoucherKitSurface&) = delete;

  // Skin from "dycc.ini" (or the default), host attached, banner, title and image buttons created.
  void Attach();
  // Before the window goes: the host lets go of it.
  void Detach();

  // Twins of form controls, made in the form control's place; the form control hides.
  // A label: text black, alpha 160; `alignment` as the kit's text drawing: 3 near, 5 far.
  void DrawLabel(const std::string& name, int alignment = 3);
  // A button: a click on it clicks the hidden form button, whose handlers act.
  void DrawButton(const std::string& name);
  // The header boxes, which take no typing: a click on one lays their overlay editor over it.
  void DrawHeaderBoxes(core::KitPeriodBoxes& boxes);
  // A one-column list (`column` its title, `columnWidth` wide) with the form list's rows; a
  // click on it is reported (`listClicked`).
  void DrawList(const std::string& name, const std::string& column, int columnWidth);

  // The twin of list `name` shows the form list's rows and chosen row.
  void ShowListRows(const std::string& name, const std::vector<std::string>& rows, int chosen);

  // Moves the twin of `name` (nothing when it has none).
  void Place(const std::string& name, const LayoutRect& place);
  // The banner as wide as the window, the image buttons at their places.
  void LayOut(int width, const VoucherWindowLayout& layout);
  // Applies skin picture `number` (1 to 6) to the window and the banner and keeps its path.
  void SwitchSkin(int number);

  // Test seams: a click on image button `number`, on the drawn button `name` (false when there
  // is none), on the caption's skin button, as the mouse gives it.
  void ClickImageButton(int number);
  bool ClickButton(const std::string& name);
  void ClickSkinButton();
  // The twin of `name`, and the drawn lists, for tests that look or click.
  const uikit::DuiControl* Drawn(const std::string& name) const;
  // What the drawn header box of `name` shows; empty when there is none.
  std::string EditText(const std::string& name) const;
  uikit::DuiList* DrawnList(const std::string& name) const;
  const uikit::DuiImageButton* ImageButton(int number) const;
  uikit::DuiWindow& Host();

 private:
  void Clicked(int kind, int controlId);
  std::string TwinName(int controlId) const;

  platform::forms::Form& form_;
  std::string programFolder_;
  VoucherSurfaceEvents events_;
  std::unique_ptr<core::KitFormSurface> surface_;  // host, skin, banner, title and the lists
  core::KitImageButtonRow imageButtons_;
  std::map<std::string, std::unique_ptr<uikit::DuiLabel>> labels_;
  std::map<std::string, std::unique_ptr<uikit::DuiButton>> buttons_;
  std::map<std::string, uikit::DuiControl*> twins_;  // every twin above by its form control's name
  core::KitPeriodBoxes* headerBoxes_ = nullptr;      // the window's, drawn here
};

}  // namespace vouchers
