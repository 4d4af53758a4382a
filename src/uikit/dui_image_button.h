#pragma once
// An image button (kind 7): a picture beside (left of) or above its caption on
// a translucent white face with a two-line frame. At rest it shows only picture
// and text, or a light frame when framed; hover and press brighten it, press
// nudges picture and text by a pixel; a selected button (UserData non-zero)
// keeps a flat grey face.
#include <cstdint>
#include <string>
#include <vector>

#include "uikit/control_font.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image.h"
#include "uikit/kit_color.h"

namespace uikit {

enum class ImageButtonLook { Selected, RestingFramed, Resting, Hover, Pressed };

struct ImageButtonLookValues {
  Argb OuterLine, InnerLine, FaceTop, FaceBottom;
  int FadeStart;
};
ImageButtonLookValues LookValues(ImageButtonLook look);

// Where picture and caption go in a button at (left, top, width, height).
struct ImageButtonLayout {
  KitRect Picture;
  KitRect Caption;
};
ImageButtonLayout LayOutImageButton(const KitRect& rect, bool hasPicture, bool imageAbove, int imageWidth,
                                    int imageHeight);

struct ImageButtonOptions {
  bool Framed = false;
  std::vector<std::uint8_t> Image;
  bool ImageAbove = false;
  Argb TextColour = 0xD2000000;  // black, alpha 210
  FontArguments Font;
  std::optional<int> Alignment;  // default 4 with the picture above, else 3
  int FormatFlags = 0x1000;
  int Trimming = 0;
  int HotkeyPrefix = 1;
  int TextEffect = 0;
  std::optional<bool> Rounded;  // default: the host's frame style is not 0
  bool Enabled = true;
};

class DuiImageButton : public DuiControl {
 public:
  using DuiControl::DuiControl;

  int Create(KitWindowRef host, const std::string& caption, int x, int y, int width, int height,
             const ImageButtonOptions& options = {});
  int Framed(std::optional<int> value = {});
  std::string Text(std::optional<std::string> caption = {});
  // The stored picture size stays the one measured at Create.
  void LoadImage(const std::vector<std::uint8_t>& bytes);
  void SetTextColour(Argb colour);
  Argb TextColour() const { return textColour_; }
  int AutoContrast(std::optional<int> value = {});
  int Rounded() const { return rounded_; }
  int FadeAlpha() const { return fadeAlpha_; }
  ImageButtonLook LastLook() const { return lastLook_; }
  const ImageButtonLayout& LastLayout() const { return lastLayout_; }
  platform::gdip::GpFont* Font() const { return font_.Get(); }
  bool OwnsFont() const { return font_.Owned(); }

  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;

 private:
  void Paint(platform::win::UINT message, int windowIndex, int controlIndex, int paintFlag);

  platform::win::UINT lastMessage_ = 0;
  DuiImage image_;
  bool imageAbove_ = false;
  int imageWidth_ = 0, imageHeight_ = 0;
  int fadeAlpha_ = 0;
  std::string caption_;
  ControlFont font_;
  int formatFlags_ = 0x1000, trimming_ = 0, alignment_ = 3, hotkeyPrefix_ = 1, textEffect_ = 0;
  Argb textColour_ = 0xD2000000;
  int framed_ = 0;
  int autoContrast_ = 0;
  int rounded_ = 7;
  ImageButtonLook lastLook_ = ImageButtonLook::Resting;
  ImageButtonLayout lastLayout_;
};

}  // namespace uikit
