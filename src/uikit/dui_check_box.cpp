/*
 * Draws a check box from a cell of a shared sprite and a caption beside it, and keeps its checked
 * state. HandleMessage flips the state on a click notice and passes paint and mouse messages to
 * Repaint. Repaint draws between PaintControlsBelow and CompleteControlPaint and sets the alpha
 * from which the timer ticks continue. Changes through Text, Checked and SetTextColour go through
 * Redraw instead.
 */
#include "uikit/dui_check_box.h"

#include "uikit/control_paint.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_button.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"
#include "uikit/text_drawing.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {

// The copy keeps the pixel format of the image, which must be a bitmap because of the cast. The
// result is null for a null image or when GDI+ rejects the area; otherwise the caller frees it
// with GdipDisposeImage.
GpBitmap* CloneBitmapArea(GpImage* image, float x, float y, float width, float height) {
  if (!image) return nullptr;
  PixelFormat format = 0;
  GdipGetImagePixelFormat(image, &format);
  GpBitmap* copy = nullptr;
  if (GdipCloneBitmapArea(x, y, width, height, format, reinterpret_cast<GpBitmap*>(image), &copy) != Ok) return nullptr;
  return copy;
}

int DuiCheckBox::Create(KitWindowRef host, const std::string& caption, int x, int y, int width, int height, int checked,
                        const CheckBoxOptions& options) {
  // The first check box of the group loads the shared sprite.
  if (!Kit().CheckSprite.GetHandle()) Kit().CheckSprite.LoadFromMemory(CheckBoxSpritePng());
  font_.Build(Kit(), options.Font);
  alignment_ = options.Alignment.value_or(3);
  textEffect_ = options.TextEffect;
  borderStyle_ = options.BorderStyle;
  checked_ = checked;
  textColour_ = options.TextColour.value_or(ColorToArgb(0, 210));
  backgroundColour_ = options.BackgroundColour;
  caption_ = caption;
  const bool enabled = options.Enabled.value_or(true);
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindCheckBox, enabled ? 1 : 0, 1);
  // The id exists only after DuiControl::Create, so the access key is registered here.
  RegisterMnemonic(host, GetId(), caption_);
  if (enabled) Redraw();
  return GetId();
}

std::string DuiCheckBox::Text(std::optional<std::string> caption) {
  if (caption) {
    caption_ = *caption;
    if (const DuiWindowRecord* record = HostRecord()) RegisterMnemonic(record->Hwnd, GetId(), caption_);
    Redraw();
  }
  return caption_;
}

int DuiCheckBox::Checked(std::optional<int> value) {
  // Setting the value it already has causes no repaint, so callers can set it repeatedly without
  // flicker or a new fade.
  if (value && *value != checked_) {
    checked_ = *value;
    Redraw();
  }
  return checked_;
}

void DuiCheckBox::SetTextColour(Argb colour) {
  textColour_ = colour;
  Redraw();
}

KitRect DuiCheckBox::BoxRect() const {
  const KitRect r = GetRect();
  // Alignments below 3 put the box 2 pixels under the top edge, the others centre it: a height of
  // 30 gives an offset of (30 - 18) / 2 = 6.
  const float y = alignment_ < 3 ? r.y + 2 : r.y + (r.height - 18) / 2;
  return KitRect{r.x + 2, y, float(kCell), float(kCell)};
}

LRESULT DuiCheckBox::HandleMessage(HWND host, UINT message, WPARAM wParam, LPARAM, int windowIndex, int controlIndex,
                                   int paintFlag) {
  switch (message) {
    case WM_DESTROY: font_.Release(); break;
    case WM_TIMER: StepControlFade(Kit(), host, wParam, windowIndex, GetRect(), fadeAlpha_); break;
    case KitNotifyClick:
      if (UserData() != 0) break;
      // A value of 1 goes to 0, and any other value goes to 1.
      checked_ = checked_ == 1 ? 0 : 1;
      // The filter is off because the last message is often a mouse move already, and the new
      // state would then not be drawn.
      Repaint(WM_MOUSEMOVE, windowIndex, controlIndex, paintFlag, false);  // the highlighted look at once
      break;
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: Repaint(message, windowIndex, controlIndex, paintFlag, true); break;
    default: break;
  }
  return 0;
}

void DuiCheckBox::Repaint(UINT message, int windowIndex, int controlIndex, int paintFlag, bool filtered) {
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record || !record->Owner) return;
  // WM_PAINT passes unfiltered. Mouse messages stop here when the box is greyed in a primary
  // paint, when they repeat the last one, or when the pointer moves while the box is held down.
  if (filtered && message != WM_PAINT) {
    if ((UserData() != 0 && paintFlag == 1) || message == lastMessage_) return;
    if (message == WM_MOUSEMOVE && record->Owner->PressedIndex == controlIndex) return;
  }
  const KitRect r = GetRect();
  // fadeAlpha_ still belongs to the previous fade: it is 0 once that fade has ended, and otherwise
  // makes the unfinished look appear in full first.
  PaintControlsBelow(Kit(), windowIndex, controlIndex, r, fadeAlpha_, paintFlag);
  GpGraphics* g = record->FrameGraphics;
  // A background of 0 means no fill, so the controls and background below show through.
  if (backgroundColour_ != 0) FillRect(g, r, backgroundColour_);
  // Hover, press and release all show the highlighted cell.
  const int cell = message == WM_PAINT ? (checked_ ? kCellChecked : kCellUnchecked)
                                       : (checked_ ? kCellCheckedHot : kCellUncheckedHot);
  // The cells lie side by side, and cell is the left edge of the wanted one. If the copy fails,
  // the box is left out but the caption is still drawn.
  if (GpBitmap* face = CloneBitmapArea(Kit().CheckSprite.GetHandle(), float(cell), 0, kCell, kCell)) {
    const KitRect box = BoxRect();
    GdipDrawImageRect(g, face, box.x, box.y, float(kCell), float(kCell));
    GdipDisposeImage(face);
  }
  lastCell_ = cell;
  // The caption starts 20 pixels in and ends 2 before the right edge: a width of 120 leaves 98 for
  // the text.
  const KitRect captionRect{r.x + 20, r.y + 2, r.width - 22, r.height - 5.5f};
  DrawTextInRect(captionRect, g, caption_, font_.Get(), textColour_, alignment_, 0, kHotkeyPrefixShow, 0, textEffect_);
  if (borderStyle_ != 0) DrawBorder(g, r, std::uint32_t(borderStyle_));
  // The value is set only after PaintControlsBelow has used the old one. From 204 the first timer
  // tick reaches 255 and shows the new look whole.
  fadeAlpha_ = 204;
  CompleteControlPaint(Kit(), windowIndex, controlIndex, r, 204, paintFlag, 0);
  lastMessage_ = message;
}

}  // namespace uikit
