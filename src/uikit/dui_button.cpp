/*
 * Draws a push button and turns the host's messages into its looks. HandleMessage sends paint and
 * mouse messages to Repaint, which picks a look and a starting alpha, then calls
 * PaintControlsBelow, DrawButtonFace and CompleteControlPaint in that order. If that starts the
 * fade, WM_TIMER messages carry it on through StepControlFade, which works on the same fadeAlpha_.
 * The last message is kept so that a repeated mouse message does not start the fade again.
 */
#include "uikit/dui_button.h"

#include "uikit/control_paint.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"
#include "uikit/text_drawing.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kLightBlue = RGB(0, 136, 255);
constexpr ColorRef kDeepBlue = RGB(0, 96, 192);
constexpr Argb kGreyedText = 0x5A000000;  // black, alpha 90

}  // namespace

// The values come in the order fill, gradient top, gradient bottom, outer frame, inner frame, and
// their alphas let the background show through. Pressed turns the shading round: the normal face
// goes from white at the top to black at the bottom, the pressed one from black at the top to
// nothing.
ButtonFaceColours FaceColours(ButtonLook look) {
  switch (look) {
    case ButtonLook::Hover:
      return {ColorToArgb(kWhite, 170), ColorToArgb(kWhite, 180), ColorToArgb(kLightBlue, 110),
              ColorToArgb(kDeepBlue, 110), ColorToArgb(kWhite, 30)};
    case ButtonLook::Pressed:
      return {ColorToArgb(kWhite, 170), ColorToArgb(kBlack, 60), ColorToArgb(kWhite, 0), ColorToArgb(kBlack, 80),
              ColorToArgb(kWhite, 60)};
    case ButtonLook::Focused:
      return {ColorToArgb(kWhite, 170), ColorToArgb(kWhite, 180), ColorToArgb(kLightBlue, 90),
              ColorToArgb(kDeepBlue, 110), ColorToArgb(kWhite, 60)};
    case ButtonLook::Greyed:
      // Both gradient colours have alpha 0, so a greyed face shows just its flat fill.
      return {ColorToArgb(RGB(96, 96, 96), 60), ColorToArgb(kBlack, 0), ColorToArgb(kBlack, 0), ColorToArgb(kBlack, 50),
              ColorToArgb(kWhite, 40)};
    case ButtonLook::Normal:
    default:
      return {ColorToArgb(kWhite, 170), ColorToArgb(kWhite, 180), ColorToArgb(kBlack, 60), ColorToArgb(kBlack, 80),
              ColorToArgb(kWhite, 60)};
  }
}

bool RegisterMnemonic(HWND window, int controlId, const std::string& caption) {
  if (!window || controlId == 0) return false;
  const size_t amp = caption.find('&');
  if (amp == std::string::npos) return false;
  // For "E&xit" the code is that of "x", 120; for "Save&" it is 0. The unsigned cast keeps
  // characters above 127 from becoming negative codes.
  const int code = amp + 1 < caption.size() ? int(static_cast<unsigned char>(caption[amp + 1])) : 0;
  return SendMessage(window, KitMsgSetMnemonic, WPARAM(controlId), LPARAM(code)) == 1;
}

void DrawImageCentered(GpGraphics* g, GpImage* image, float x, float y, std::optional<float> width,
                       std::optional<float> height, bool centre) {
  if (!g || !image) return;
  UINT iw = 0, ih = 0;
  GdipGetImageWidth(image, &iw);
  GdipGetImageHeight(image, &ih);
  if (centre) {
    // An image 16 wide in a width of 40 moves right by 12; one 48 wide moves left by 4 and hangs
    // over on both sides. A missing width or height gives no shift in that direction.
    GdipDrawImageRect(g, image, x + (width.value_or(float(iw)) - float(iw)) / 2,
                      y + (height.value_or(float(ih)) - float(ih)) / 2, float(iw), float(ih));
  } else {
    GdipDrawImageRect(g, image, x, y, width.value_or(float(iw)), height.value_or(float(ih)));
  }
}

void DrawButtonFace(GpGraphics* g, const KitRect& rect, const std::string& caption, Argb textColour, GpFont* font,
                    int textEffect, bool rounded, ButtonLook look) {
  const ButtonFaceColours colours = FaceColours(look);
  KitRect inner = rect;
  AdjustRectF(1, 1, -2, -2, inner);
  KitRect textRect = inner;
  // The caption moves one pixel right and down, so the face seems to sink under the pointer.
  if (look == ButtonLook::Pressed) AdjustRectF(1, 1, 0, 0, textRect);
  {
    // This scope must end before the frames are drawn: the outer frame follows rect, which lies
    // outside the rounded clip built from inner.
    const ClipWithin face(g);
    GpPath* clip = rounded ? BuildRoundClipPath(inner, 3) : nullptr;
    if (clip) SetClipPath(g, clip, CombineIntersect);
    FillRect(g, rect, colours.Fill);
    FillGradientRect(g, rect, colours.GradientTop, colours.GradientBottom);
    if (clip) GdipDeletePath(clip);
  }
  if (rounded) {
    DrawRoundRect(g, rect, 7, std::nullopt, colours.OuterFrame);
    DrawRoundRect(g, inner, 6, std::nullopt, colours.InnerFrame);
  } else {
    DrawBorder(g, rect, colours.OuterFrame);
    DrawBorder(g, inner, colours.InnerFrame);
  }
  DrawTextInRect(textRect, g, caption, font, look == ButtonLook::Greyed ? kGreyedText : textColour, 4,
                 kTrimmingEllipsisCharacter, kHotkeyPrefixShow, kFormatNoWrap, textEffect, Argb(-1));
}

int DuiButton::Create(KitWindowRef host, const std::string& caption, int x, int y, int width, int height,
                      const ButtonOptions& options) {
  font_.Build(Kit(), options.Font);
  textColour_ = options.TextColour;
  textEffect_ = options.TextEffect;
  caption_ = caption;
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindButton,
                     options.Enabled ? 1 : 0, 1);
  const DuiWindowRecord* record = HostRecord();
  // The access key is tied to the control's id, so this has to follow DuiControl::Create.
  if (record) RegisterMnemonic(record->Hwnd, GetId(), caption_);
  rounded_ = options.Rounded.value_or(record && record->Owner && record->Owner->FrameStyleValue != 0);
  if (options.Enabled) Redraw();
  return GetId();
}

std::string DuiButton::Text(std::optional<std::string> caption) {
  if (caption) {
    caption_ = *caption;
    if (const DuiWindowRecord* record = HostRecord()) RegisterMnemonic(record->Hwnd, GetId(), caption_);
    Redraw();
  }
  return caption_;
}

void DuiButton::Repaint(UINT message, int windowIndex, int controlIndex, int paintFlag) {
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record || !record->Owner) return;
  const bool mouse = message != WM_PAINT;
  // A greyed button ignores mouse messages of a primary paint. A repeated message is dropped too,
  // since each further mouse move would start the fade afresh. WM_PAINT is let through and
  // recorded as the last message, so the next move brings the hover look again.
  if (mouse && ((UserData() != 0 && paintFlag == 1) || message == lastMessage_)) return;
  // While the button is held down, moving the pointer must not replace the pressed look with the
  // hover one.
  if (message == WM_MOUSEMOVE && record->Owner->PressedIndex == controlIndex) return;
  ButtonLook look = ButtonLook::Normal;
  if (UserData() != 0) {
    look = ButtonLook::Greyed;
    fadeAlpha_ = 204;
  } else if (message == WM_PAINT) {
    look = HasFocus() ? ButtonLook::Focused : ButtonLook::Normal;
    fadeAlpha_ = 204;
  } else if (message == WM_MOUSEMOVE) {
    look = ButtonLook::Hover;
    // Hover comes in more slowly: from 153 the ticks show it at 204 and then 255, while a start at
    // 204 reaches 255 on the first tick.
    fadeAlpha_ = 153;
  } else {
    look = ButtonLook::Pressed;
    fadeAlpha_ = 204;
  }
  const KitRect rect = GetRect();
  // fadeAlpha_ was set to a nonzero value above, so the old look is presented in full before each
  // primary repaint.
  PaintControlsBelow(Kit(), windowIndex, controlIndex, rect, fadeAlpha_, paintFlag);
  DrawButtonFace(record->FrameGraphics, rect, caption_, textColour_, font_.Get(), textEffect_, rounded_, look);
  CompleteControlPaint(Kit(), windowIndex, controlIndex, rect, fadeAlpha_, paintFlag, 0);
  lastLook_ = look;
  lastMessage_ = message;
}

LRESULT DuiButton::HandleMessage(HWND host, UINT message, WPARAM wParam, LPARAM, int windowIndex, int controlIndex,
                                 int paintFlag) {
  switch (message) {
    // The font is released with the control's window message, not in a destructor here.
    case WM_DESTROY: font_.Release(); break;
    case WM_TIMER: StepControlFade(Kit(), host, wParam, windowIndex, GetRect(), fadeAlpha_); break;
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: Repaint(message, windowIndex, controlIndex, paintFlag); break;
    default: break;
  }
  return 0;
}

}  // namespace uikit
