#pragma once
// The voucher window's drawn surface: the kit host with its skin, the banner
// under the caption, the title, the six image buttons and the skin button of
// the caption. The window's own controls stay native form controls.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::forms {
class Form;
}
namespace uikit {
class DuiButton;
class DuiImageButton;
class DuiLabel;
class DuiPicture;
class DuiWindow;
}  // namespace uikit

namespace vouchers {

inline constexpr int kVoucherImageButtons = 6;
// Captions of the image buttons, numbered 1 to 6 in this order.
inline constexpr const char* kVoucherImageCaptions[kVoucherImageButtons] = {"保存", "修改", "删除",
                                                                            "打印", "连打", "设置"};
// The tool picture "skin/rs/<n>.png" of each image button, chosen by what the
// picture shows (the shipped pictures are numbered for the other windows):
// save, edit, delete, print, print (batch), settings.
inline constexpr int kVoucherImagePictures[kVoucherImageButtons] = {5, 2, 3, 4, 4, 6};

class VoucherKitSurface {
 public:
  // `imageButton` receives the number (1 to 6) of a clicked image button.
  VoucherKitSurface(platform::forms::Form& form, std::string programFolder, std::function<void(int)> imageButton);
  ~VoucherKitSurface();
  VoucherKitSurface(const VoucherKitSurface&) = delete;
  VoucherKitSurface& operator=(const VoucherKitSurface&) = delete;

  // Skin from "dycc.ini" (or the default), host attached, drawn controls created.
  void Attach();
  // Before the window goes: the host lets go of it.
  void Detach();
  // Draws the form's label `name` on the surface (text black, alpha 160) in its place; the
  // native label hides. `alignment` as the kit's text drawing: 3 near, 5 far.
  void DrawLabel(const std::string& name, int alignment = 3);
  // Draws the form's button `name` on the surface in its place; a click on it clicks the
  // hidden native button, whose handlers act.
  void DrawButton(const std::string& name);
  // Applies skin picture `number` (1 to 6) to the window and the banner and keeps its path.
  void SwitchSkin(int number);
  // Places the banner and image buttons for a window `width` wide.
  void LayOut(int width);

  // Test seam: a click on image button `number` as the mouse gives it.
  void ClickImageButton(int number);
  // Test seam: a click on the drawn button `name`; false when there is none.
  bool ClickButton(const std::string& name);
  // Test seam: a click on the caption's skin button.
  void ClickSkinButton();
  uikit::DuiWindow& Host() { return *host_; }

 private:
  platform::forms::Form& form_;
  std::string programFolder_;
  std::function<void(int)> imageButton_;
  std::unique_ptr<uikit::DuiWindow> host_;
  std::unique_ptr<uikit::DuiPicture> banner_;
  std::unique_ptr<uikit::DuiLabel> title_;
  std::array<std::unique_ptr<uikit::DuiImageButton>, kVoucherImageButtons> imageButtons_;
  std::vector<std::unique_ptr<uikit::DuiLabel>> labels_;
  std::map<std::string, std::unique_ptr<uikit::DuiButton>> buttons_;
};

}  // namespace vouchers
