// The caption text of a kit window and the skin accessor.
#include "uikit/caption_button.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"
#include "uikit/text_drawing.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {

KitRect DuiWindow::TitleRect() const {
  return uikit::TitleRect(Width, Margin(), CaptionFlags, int(CaptionButtons.size()));
}

// The themed glow text of newer Windows has no counterpart here: every caption
// is drawn with the halo, white or black by the darkness of the skin behind it.
void DuiWindow::DrawTitle(const std::string& title, bool restoreBackground, bool present) {
  if (FrameStyleValue == 1 || CaptionFlags == 0 || !(CaptionFlags & CaptionTitle)) return;
  DuiWindowRecord* record = Record();
  if (!record || !record->FrameDC) return;
  const KitRect rect = TitleRect();
  if (rect.width <= kKitTolerance) return;
  if (restoreBackground)
    BitBlt(record->FrameDC, Trunc(rect.x), Trunc(rect.y), Trunc(rect.width), Trunc(rect.height), record->BackDC,
           Trunc(rect.x), Trunc(rect.y), SRCCOPY);
  const ColorRef base = IsBackdropDark(kit_, WindowIndex, rect) ? 0xFFFFFF : 0x000000;
  DrawTextInRect(rect, record->FrameGraphics, title, kit_.DefaultKitFont, ColorToArgb(base, 225), 3,
                 kTrimmingEllipsisCharacter, 0, 0, EffectHalo);
  if (present) RedrawRect(kit_, WindowIndex, rect, true, false);
}

GpImage* DuiWindow::SkinImage(std::optional<GpImage*> handle) {
  if (handle) Skin.SetHandle(*handle);
  return Skin.GetHandle();
}

}  // namespace uikit
