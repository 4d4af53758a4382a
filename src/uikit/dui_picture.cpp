#include "uikit/dui_picture.h"

#include "uikit/control_paint.h"
#include "uikit/kit_instance.h"

using namespace platform::win;

namespace uikit {

int DuiPicture::Create(HWND host, int x, int y, int width, int height, bool enabled) {
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindPicture, enabled ? 1 : 0, 0);
  if (enabled && GetId() != 0) Redraw();
  return GetId();
}

LRESULT DuiPicture::HandleMessage(HWND, UINT message, WPARAM, LPARAM, int windowIndex, int controlIndex,
                                  int paintFlag) {
  if (message == WM_PAINT) {
    DuiWindowRecord* record = Kit().Registry.At(windowIndex);
    if (!record) return 0;
    const KitRect rect = GetRect();
    PaintControlsBelow(Kit(), windowIndex, controlIndex, rect, 0, paintFlag);
    if (image_.GetHandle()) DrawImageRect(record->FrameGraphics, image_.GetHandle(), rect, KitRect{}, false);
    CompleteControlPaint(Kit(), windowIndex, controlIndex, rect, 1, paintFlag, 1);
  } else if (message == WM_DESTROY) {
    image_.Dispose();
  }
  return 0;
}

}  // namespace uikit
