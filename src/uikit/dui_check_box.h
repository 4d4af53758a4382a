#pragma once
// DuiCheckBox: a 17 x 17 box drawn from the kit's shared check sprite,
// followed by a caption whose "&" marks an Alt access key. A click, Enter or
// Space on the focused box, or its access key, reaches it as KitNotifyClick
// and toggles it; the host's click callback tells the application, which
// reads Checked. New looks fade in on the control timer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "uikit/control_font.h"
#include "uikit/dui_control.h"
#include "uikit/kit_color.h"

namespace uikit {

struct CheckBoxOptions {
  std::optional<Argb> TextColour;  // default black, alpha 210
  Argb BackgroundColour = 0;       // 0: no fill
  FontArguments Font;
  std::optional<int> Alignment;  // as DrawTextInRect; default 3 (also centres the box vertically)
  int TextEffect = 0;
  int BorderStyle = 0;
  std::optional<bool> Enabled;
};

class DuiCheckBox : public DuiControl {
 public:
  static constexpr int kCell = 17;
  // Sprite cells: plain and highlighted, unchecked and checked.
  static constexpr int kCellUnchecked = 0, kCellUncheckedHot = 17, kCellChecked = 34, kCellCheckedHot = 51;

  using DuiControl::DuiControl;

  int Create(KitWindowRef host, const std::string& caption, int x, int y, int width, int height, int checked = 0,
             const CheckBoxOptions& options = {});
  std::string Text(std::optional<std::string> caption = {});
  int Checked(std::optional<int> value = {});
  void SetTextColour(Argb colour);

  // Where the box is drawn in the control, and the sprite cell drawn last.
  KitRect BoxRect() const;
  int LastCell() const { return lastCell_; }

  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;

 private:
  void Repaint(platform::win::UINT message, int windowIndex, int controlIndex, int paintFlag, bool filtered);

  platform::win::UINT lastMessage_ = 0;
  std::string caption_;
  ControlFont font_;
  int alignment_ = 3;
  Argb textColour_ = 0xD2000000;
  Argb backgroundColour_ = 0;
  int textEffect_ = 0;
  int borderStyle_ = 0;
  int checked_ = 0;
  int fadeAlpha_ = 0;
  int lastCell_ = -1;
};

// A copy of a rectangle of the image in the image's pixel format; the caller
// disposes it.
platform::gdip::GpBitmap* CloneBitmapArea(platform::gdip::GpImage* image, float x, float y, float width, float height);

// The shared 68 x 17 sprite of the four check-box cells, as PNG bytes.
const std::vector<std::uint8_t>& CheckBoxSpritePng();

}  // namespace uikit
