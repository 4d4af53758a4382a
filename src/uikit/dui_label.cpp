/*
 * Draws a text over an optional gradient and border. The text, colour and gradient setters store
 * their value and ask for a redraw; those with an optional argument return the value in force, so
 * calling them empty only reads. Nothing drawn is kept between paints: WM_PAINT builds the whole
 * look again from the stored options, and WM_DESTROY releases the font that Create built.
 */
#include "uikit/dui_label.h"

#include "uikit/control_paint.h"
#include "uikit/draw_primitives.h"
#include "uikit/kit_instance.h"
#include "uikit/text_drawing.h"

using namespace platform::win;

namespace uikit {
namespace {

// The marker is swapped only while drawing, so GradientStart and GradientEnd still return it to a
// caller that set no colour.
Argb GradientColour(Argb colour) { return colour == kNoGradientColour ? 0 : colour; }

}  // namespace

int DuiLabel::Create(KitWindowRef host, const std::string& text, int x, int y, int width, int height,
                     const LabelOptions& options) {
  options_ = options;
  text_ = text;
  font_.Build(Kit(), options.Font);
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindLabel,
                     options.Enabled ? 1 : 0, 0);
  if (options.Enabled) Redraw();
  return GetId();
}

std::string DuiLabel::Text(std::optional<std::string> text) {
  if (text) {
    text_ = *text;
    Redraw();
  }
  return text_;
}

void DuiLabel::SetTextColour(Argb colour) {
  options_.TextColour = colour;
  Redraw();
}

bool DuiLabel::AutoContrast(std::optional<bool> flag) {
  if (flag) autoContrast_ = *flag;
  return autoContrast_;
}

Argb DuiLabel::GradientStart(std::optional<Argb> colour) {
  if (colour) {
    options_.GradientStart = *colour;
    Redraw();
  }
  return options_.GradientStart;
}

Argb DuiLabel::GradientEnd(std::optional<Argb> colour) {
  if (colour) {
    options_.GradientEnd = *colour;
    Redraw();
  }
  return options_.GradientEnd;
}

int DuiLabel::GradientMode(std::optional<int> mode) {
  if (mode) {
    options_.GradientMode = *mode;
    Redraw();
  }
  return options_.GradientMode;
}

void DuiLabel::Paint(int windowIndex, int controlIndex, int paintFlag) {
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record) return;
  KitRect rect = GetRect();
  // The order is back to front: the controls below, border, gradient, then text, so the gradient
  // cannot cover the caption.
  PaintControlsBelow(Kit(), windowIndex, controlIndex, rect, 0, paintFlag);
  platform::gdip::GpGraphics* g = record->FrameGraphics;
  if (options_.BorderStyle != 0) DrawBorder(g, rect, std::uint32_t(options_.BorderStyle));
  if (options_.GradientMode != -1)
    FillGradientRect(g, rect, GradientColour(options_.GradientStart), GradientColour(options_.GradientEnd),
                     options_.GradientMode);
  if (!text_.empty()) {
    AdjustRectF(2, 2, -4, -4, rect);
    // Only the RGB part is replaced: 0xE6000000 has alpha 230, and the white or black chosen keeps
    // it. The result is written back, so TextColour() returns the shade picked at the last paint.
    if (autoContrast_) {
      const int alpha = int(options_.TextColour >> 24);
      options_.TextColour = ColorToArgb(IsBackdropDark(Kit(), windowIndex, rect) ? 0xFFFFFF : 0x000000, alpha);
    }
    DrawTextInRect(rect, g, text_, font_.Get(), options_.TextColour, options_.Alignment, options_.Trimming,
                   options_.HotkeyPrefix, options_.FormatFlags, options_.TextEffect);
  }
  // The rectangle is read again because rect may have been adjusted for the text.
  CompleteControlPaint(Kit(), windowIndex, controlIndex, GetRect(), 0, paintFlag, paintFlag != 0 ? 1 : 0);
}

LRESULT DuiLabel::HandleMessage(HWND, UINT message, WPARAM, LPARAM, int windowIndex, int controlIndex, int paintFlag) {
  if (message == WM_PAINT) {
    Paint(windowIndex, controlIndex, paintFlag);
  } else if (message == WM_DESTROY) {
    font_.Release();
  }
  return 0;
}

}  // namespace uikit
