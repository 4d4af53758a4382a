#pragma once
// A label (kind 3): a text, optionally over a linear gradient and inside a
// border. It never takes the kit focus and reacts to no input; with automatic
// contrast it turns its text white or black to suit the skin behind it.
#include <string>

#include "uikit/control_font.h"
#include "uikit/dui_control.h"
#include "uikit/kit_color.h"

namespace uikit {

constexpr Argb kNoGradientColour = Argb(-1);  // stands for fully transparent black

struct LabelOptions {
  Argb TextColour = 0xE6000000;  // black, alpha 230
  int GradientMode = -1;         // -1 none; 0 horizontal, 1 vertical, 2 and 3 diagonal
  Argb GradientStart = kNoGradientColour;
  Argb GradientEnd = kNoGradientColour;
  FontArguments Font;
  int Alignment = 3;         // as DrawTextInRect
  int FormatFlags = 0x1000;  // no wrapping
  int Trimming = 0;
  int HotkeyPrefix = 0;
  int TextEffect = 0;
  int BorderStyle = 0;  // 0 none, else a DrawBorder style
  bool Enabled = true;
};

class DuiLabel : public DuiControl {
 public:
  using DuiControl::DuiControl;

  int Create(KitWindowRef host, const std::string& text, int x, int y, int width, int height,
             const LabelOptions& options = {});
  std::string Text(std::optional<std::string> text = {});
  void SetTextColour(Argb colour);
  Argb TextColour() const { return options_.TextColour; }
  bool AutoContrast(std::optional<bool> flag = {});
  Argb GradientStart(std::optional<Argb> colour = {});
  Argb GradientEnd(std::optional<Argb> colour = {});
  int GradientMode(std::optional<int> mode = {});
  platform::gdip::GpFont* Font() const { return font_.Get(); }
  bool OwnsFont() const { return font_.Owned(); }

  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;

 private:
  void Paint(int windowIndex, int controlIndex, int paintFlag);
  std::string text_;
  ControlFont font_;
  LabelOptions options_;
  bool autoContrast_ = false;
};

}  // namespace uikit
