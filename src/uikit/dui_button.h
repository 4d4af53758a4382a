#pragma once
// The kit's push button (kind 2): a glass face with a vertical gradient, an
// outer and an inner frame (rounded or square) and a centred caption whose "&"
// marks the Alt access key. Its looks (normal, hover, pressed, focused, greyed)
// cross-fade on the control timer. Clicks reach the window's click callback
// through the host.
#include <string>

#include "uikit/control_font.h"
#include "uikit/dui_control.h"
#include "uikit/kit_color.h"

namespace uikit {

enum class ButtonLook { Normal, Hover, Pressed, Focused, Greyed };

struct ButtonFaceColours {
  Argb Fill, GradientTop, GradientBottom, OuterFrame, InnerFrame;
};
ButtonFaceColours FaceColours(ButtonLook look);

struct ButtonOptions {
  Argb TextColour = 0xD2000000;  // black, alpha 210
  FontArguments Font;
  int TextEffect = 0;
  std::optional<bool> Rounded;  // default: the host's frame style is not 0
  bool Enabled = true;
};

class DuiButton : public DuiControl {
 public:
  using DuiControl::DuiControl;

  int Create(KitWindowRef host, const std::string& caption, int x, int y, int width, int height,
             const ButtonOptions& options = {});
  std::string Text(std::optional<std::string> caption = {});
  bool Rounded() const { return rounded_; }
  int FadeAlpha() const { return fadeAlpha_; }
  platform::win::UINT LastMessage() const { return lastMessage_; }
  ButtonLook LastLook() const { return lastLook_; }
  platform::gdip::GpFont* Font() const { return font_.Get(); }

  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;

 private:
  void Repaint(platform::win::UINT message, int windowIndex, int controlIndex, int paintFlag);
  platform::win::UINT lastMessage_ = 0;
  std::string caption_;
  ControlFont font_;
  int textEffect_ = 0;
  int fadeAlpha_ = 0;
  Argb textColour_ = 0xD2000000;
  bool rounded_ = true;
  ButtonLook lastLook_ = ButtonLook::Normal;
};

// Registers the character after the first "&" of the caption as the control's
// Alt access key ("&" at the end removes the key; no "&" leaves it as it was).
bool RegisterMnemonic(platform::win::HWND window, int controlId, const std::string& caption);
// With centre: the image at its natural size centred in (x, y, width, height);
// without: at (x, y) in the given size, or its natural size where none is given.
void DrawImageCentered(platform::gdip::GpGraphics* g, platform::gdip::GpImage* image, float x, float y,
                       std::optional<float> width, std::optional<float> height, bool centre);
void DrawButtonFace(platform::gdip::GpGraphics* g, const KitRect& rect, const std::string& caption, Argb textColour,
                    platform::gdip::GpFont* font, int textEffect, bool rounded, ButtonLook look);

}  // namespace uikit
