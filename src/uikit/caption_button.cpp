#include "uikit/caption_button.h"

#include "uikit/control_paint.h"
#include "uikit/kit_instance.h"

using namespace platform::win;

namespace uikit {

int DuiCaptionButton::Create(HWND host, int x, int y, int width, int height, int style, bool enabled) {
  style_ = style;
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindCaptionButton,
                     enabled ? 1 : 0, 1);
  if (enabled && GetId() != 0) Redraw();
  return GetId();
}

int DuiCaptionButton::NormalCellX(int style, bool maximized) {
  switch (style) {
    case 4: return 0;
    case 8: return maximized ? 207 : 120;
    case 16: return 294;
    case 32: return 381;
    case 64: return 468;
    case 128: return 555;
    case 256: return 642;
    default: return -1;
  }
}

void DuiCaptionButton::DrawNormalFace(HWND host, int windowIndex, int controlIndex, int paintFlag) {
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record) return;
  const KitRect rect = GetRect();
  PaintControlsBelow(Kit(), windowIndex, controlIndex, rect, 0, paintFlag);
  const int x = NormalCellX(style_, IsZoomed(host) != FALSE);
  if (x >= 0 && Kit().KitSkinSprite.GetHandle())
    DrawImageRect(record->FrameGraphics, Kit().KitSkinSprite.GetHandle(), rect,
                  MakeRect(float(x), 2, rect.width, 19), true);
  CompleteControlPaint(Kit(), windowIndex, controlIndex, rect, 1, paintFlag, 1);
}

LRESULT DuiCaptionButton::HandleMessage(HWND host, UINT message, WPARAM, LPARAM, int windowIndex, int controlIndex,
                                        int paintFlag) {
  if (message == WM_PAINT) DrawNormalFace(host, windowIndex, controlIndex, paintFlag);
  return 0;
}

}  // namespace uikit
