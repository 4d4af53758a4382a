#pragma once
// The paint protocol of drawn controls: a control's paint handler calls
// PaintControlsBelow, draws itself into the host's frame buffer, then
// CompleteControlPaint; the screen gets the rectangle from PresentRect, at
// once or step by step from the control's fade timer.
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/win.h"
#include "uikit/kit_geometry.h"

namespace uikit {

class KitInstance;

// Restores the background under the rectangle, repaints the lower controls
// over it and leaves the frame buffer clipped to it. Only for a primary paint
// (paint flag 1) outside a composition.
void PaintControlsBelow(KitInstance& kit, int windowIndex, int controlIndex, const KitRect& rect, int presentFirst,
                        int paintFlag);

bool DrawImageRect(platform::gdip::GpGraphics* g, platform::gdip::GpImage* image, const KitRect& dest,
                   const KitRect& source, bool sourceGiven);

// Focus frame, upper controls, clip reset, frame band repair, then present now
// or start the control's fade timer.
void CompleteControlPaint(KitInstance& kit, int windowIndex, int controlIndex, const KitRect& rect, int noFade,
                          int paintFlag, int presentNow, bool skipPresent = false);

// Blends the rectangle of the frame buffer onto the screen with a constant alpha.
void PresentRect(KitInstance& kit, int windowIndex, const KitRect& rect, int alpha);

// One tick of a control's fade timer: the new look comes in by +51 alpha per
// tick; at full alpha the timer stops and the alpha is reset for the next fade.
void StepControlFade(KitInstance& kit, platform::win::HWND host, platform::win::WPARAM timerId, int windowIndex,
                     const KitRect& rect, int& alpha);

}  // namespace uikit
