/*
 * Draws a caption button from the kit's sprite and turns its click into a window command.
 * HandleMessage is the entry: it picks a look for mouse and paint messages, passes timer ticks to
 * the fade, and sends clicks to Act. The last message is remembered so that repeats don't repaint
 * the same face.
 */
#include "uikit/caption_button.h"

#include "uikit/control_paint.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

using namespace platform::win;

namespace uikit {

int DuiCaptionButton::Create(KitWindowRef host, int x, int y, int width, int height, int style, bool enabled) {
  style_ = style;
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindCaptionButton,
                     enabled ? 1 : 0, 1);
  if (enabled && GetId() != 0) Redraw();
  return GetId();
}

int DuiCaptionButton::CellX(int style, bool maximized, Look look) {
  // Three faces of a style lie side by side, pitch apart: hover for style 8 on a maximised window
  // is 207 + 29 = 236, and pressed for style 4 is 0 + 2 * 40 = 80. These positions must match the
  // cells painted in caption_sprite.cpp.
  int normal = -1, pitch = 29;
  switch (style) {
    case 4:
      normal = 0;
      pitch = 40;
      break;
    case 8: normal = maximized ? 207 : 120; break;
    case 16: normal = 294; break;
    case 32: normal = 381; break;
    case 64: normal = 468; break;
    case 128: normal = 555; break;
    case 256: normal = 642; break;
    default: return -1;
  }
  const int step = look == Look::Normal ? 0 : look == Look::Hover ? 1 : 2;
  return normal + step * pitch;
}

void DuiCaptionButton::DrawLook(HWND host, int windowIndex, int controlIndex, int paintFlag, Look look) {
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record) return;
  const KitRect rect = GetRect();
  PaintControlsBelow(Kit(), windowIndex, controlIndex, rect, fadeAlpha_, paintFlag);
  const int x = CellX(style_, IsZoomed(host) != FALSE, look);
  // A style without faces, or a missing sprite, skips the image, but the paint is still completed
  // below.
  if (x >= 0 && Kit().KitSkinSprite.GetHandle())
    DrawImageRect(record->FrameGraphics, Kit().KitSkinSprite.GetHandle(), rect, MakeRect(float(x), 2, rect.width, 19),
                  true);
  // Set after the controls below were painted with the previous value, so it counts from the next
  // step on.
  fadeAlpha_ = look == Look::Pressed ? 153 : 102;
  CompleteControlPaint(Kit(), windowIndex, controlIndex, rect, 0, paintFlag, 0, false);
}

// Commands are posted, not sent, so this handler returns before the window starts to close or
// resize.
void DuiCaptionButton::Act(HWND host) {
  if (UserData() != 0) return;
  if (style_ == 4) {
    PostMessage(host, WM_CLOSE, 0, 0);
  } else if (style_ == 8) {
    PostMessage(host, WM_SYSCOMMAND, IsZoomed(host) ? SC_RESTORE : SC_MAXIMIZE, 0);
  } else if (style_ == 16 && !IsIconic(host)) {
    PostMessage(host, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  }
}

LRESULT DuiCaptionButton::HandleMessage(HWND host, UINT message, WPARAM wParam, LPARAM, int windowIndex,
                                        int controlIndex, int paintFlag) {
  const DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  const bool pressedHere = record && record->Owner && record->Owner->PressedIndex == controlIndex;
  switch (message) {
    case WM_TIMER: StepControlFade(Kit(), host, wParam, windowIndex, GetRect(), fadeAlpha_); break;
    case KitNotifyClick: Act(host); break;
    case WM_PAINT: DrawLook(host, windowIndex, controlIndex, paintFlag, Look::Normal); break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      // The value 1 also silences the hover and pressed looks; other non-zero values only stop
      // Act.
      if (UserData() == 1) return 0;
      // Moves while the button is held keep the pressed face; the release
      // (still routed to the pressed control) brings back the hover face.
      if (!(pressedHere && message == WM_MOUSEMOVE) && lastMessage_ != message)
        DrawLook(host, windowIndex, controlIndex, paintFlag, Look::Hover);
      break;
    case WM_LBUTTONDOWN:
      if (UserData() == 1) return 0;
      if (lastMessage_ != message) DrawLook(host, windowIndex, controlIndex, paintFlag, Look::Pressed);
      break;
    default: break;
  }
  // Any message counts, so a paint or timer tick between two moves lets the next move draw again.
  lastMessage_ = message;
  return 0;
}

}  // namespace uikit
