/*
 * Rebuilds one rectangle of a window's frame buffer in layers and then moves it to the screen.
 * PaintControlsBelow lays down the stored background and the controls with lower indexes, the
 * calling control draws itself, and CompleteControlPaint adds the controls with higher indexes.
 * The clip set by the first call stays on until the second removes it, so a primary paint needs
 * both, in that order. When a fade is chosen, StepControlFade later repeats PresentRect from the
 * frame buffer with a rising alpha.
 */
#include "uikit/control_paint.h"

#include "uikit/draw_primitives.h"
#include "uikit/dui_control.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

// Nested paints of the enabled controls in [first, last] that overlap the rectangle.
void PaintOverlapping(KitInstance& kit, int windowIndex, int first, int last, const KitRect& rect) {
  DuiWindowRecord* record = kit.Registry.At(windowIndex);
  // Control indexes start at 1, so the record sits at i - 1. A last of 0, as for the bottom
  // control, gives no pass at all, and the size is read again after a dispatched paint.
  for (int i = first; record && i <= last && i <= int(record->Controls.size()); ++i) {
    const DuiControlRecord& control = record->Controls[i - 1];
    if (control.Enabled != 0 && RectsOverlap(control.Rect, rect))
      DispatchControlMessage(kit, windowIndex, i, record->Hwnd, WM_PAINT, 0, PaintOrdinary, 0, 0);
  }
}

}  // namespace

void PaintControlsBelow(KitInstance& kit, int windowIndex, int controlIndex, const KitRect& rect, int presentFirst,
                        int paintFlag) {
  DuiWindowRecord* record = kit.Registry.At(windowIndex);
  if (!kit.Registry.IsValidWindowIndex(windowIndex, controlIndex, true) || !record->Owner) return;
  if (record->Owner->Composing != 0 || paintFlag != 1) return;
  // The frame buffer still holds the old look here, so showing it at full alpha completes a fade
  // that was under way before its pixels are overwritten.
  if (presentFirst != 0) PresentRect(kit, windowIndex, rect, 255);
  BitBlt(record->FrameDC, Trunc(rect.x), Trunc(rect.y), Trunc(rect.width), Trunc(rect.height), record->BackDC,
         Trunc(rect.x), Trunc(rect.y), SRCCOPY);
  SetClipRect(record->FrameGraphics, rect, CombineReplace);
  PaintOverlapping(kit, windowIndex, 1, controlIndex - 1, rect);
}

bool DrawImageRect(GpGraphics* g, GpImage* image, const KitRect& dest, const KitRect& source, bool sourceGiven) {
  // Without a given source only the size is replaced, by the image's own; source.x and source.y
  // still count.
  KitRect src = source;
  if (!sourceGiven) {
    UINT w = 0, h = 0;
    GdipGetImageWidth(image, &w);
    GdipGetImageHeight(image, &h);
    src.width = float(w);
    src.height = float(h);
  }
  return GdipDrawImageRectRect(g, image, dest.x, dest.y, dest.width, dest.height, src.x, src.y, src.width, src.height,
                               UnitPixel) == Ok;
}

void CompleteControlPaint(KitInstance& kit, int windowIndex, int controlIndex, const KitRect& rect, int noFade,
                          int paintFlag, int presentNow, bool skipPresent) {
  if (paintFlag == 0) {
    RepairFrameBand(kit, windowIndex, rect, false);
    return;
  }
  DuiWindowRecord* record = kit.Registry.At(windowIndex);
  if (!record || !record->Owner) return;
  DuiWindow& window = *record->Owner;
  DuiControlRecord* control = kit.Registry.ControlAt(windowIndex, controlIndex);
  if (control && window.FocusIndex == controlIndex && window.FocusMarks == 1)
    DrawBorder(record->FrameGraphics, control->Rect, BorderDashed);
  PaintOverlapping(kit, windowIndex, controlIndex + 1, int(record->Controls.size()), rect);
  // The shadow rings that RepairFrameBand draws can lie outside the rectangle, so the clip has to
  // go first.
  ResetClip(record->FrameGraphics);
  RepairFrameBand(kit, windowIndex, rect, paintFlag != 0);
  if (skipPresent) return;
  // Only the lowest bit forces an immediate present; a value of 2 still allows the fade.
  if (presentNow & 1) {
    PresentRect(kit, windowIndex, rect, 255);
  } else if (record->AnimateControls != 0 && noFade != 1 && control && control->Object) {
    // The fade timer belongs to the control object, so later ticks find it
    // after other windows or controls are removed.
    const std::uintptr_t id = control->Object->TimerId();
    KillTimer(record->Hwnd, id);
    StartTimer(kit, record->Hwnd, id);
  } else {
    PresentRect(kit, windowIndex, rect, 255);
  }
}

void PresentRect(KitInstance& kit, int windowIndex, const KitRect& rect, int alpha) {
  DuiWindowRecord* record = kit.Registry.At(windowIndex);
  if (!record) return;
  BLENDFUNCTION blend;
  blend.BlendOp = AC_SRC_OVER;
  blend.SourceConstantAlpha = BYTE(alpha);
  blend.AlphaFormat = 0;
  const int x = Trunc(rect.x), y = Trunc(rect.y), w = Trunc(rect.width), h = Trunc(rect.height);
  if (!record->IsLayered()) {
    AlphaBlend(record->WindowDC, x, y, w, h, record->FrameDC, x, y, w, h, blend);
  } else {
    // For a layered window the blend gathers in LayerDC, and the whole window is then presented
    // from it, not just the rectangle.
    AlphaBlend(record->LayerDC, x, y, w, h, record->FrameDC, x, y, w, h, blend);
    PresentLayeredWindow(record->Hwnd, record->LayerDC, record->WindowWidth(), record->WindowHeight());
  }
}

void StepControlFade(KitInstance& kit, platform::win::HWND host, platform::win::WPARAM timerId, int windowIndex,
                     const KitRect& rect, int& alpha) {
  // The check comes before the step, so the tick after the one at 255 ends the fade. Starting
  // values must be multiples of 51: from 210 the sum would be 261, which the BYTE cast in
  // PresentRect turns into 5.
  if (alpha >= 255) {
    platform::win::KillTimer(host, timerId);
    alpha = 0;
    return;
  }
  alpha += 51;
  PresentRect(kit, windowIndex, rect, alpha);
}

}  // namespace uikit
