/*
 * Draws a button with an optional picture beside or above its caption, and repaints it as the
 * mouse acts on it. HandleMessage passes paint and mouse messages to Paint, which picks a look
 * from the message and the selected state, then draws backdrop, outlines, face, picture and
 * caption in that order. The look also sets fadeAlpha_, which timer messages step afterwards.
 * Paint remembers the last message drawn, so repeated mouse messages cost nothing.
 */
#include "uikit/dui_image_button.h"

#include "uikit/control_paint.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_button.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"
#include "uikit/text_drawing.h"

using namespace platform::win;

namespace uikit {

// The second argument of ColorToArgb is the alpha. Resting has 0 throughout, so its outlines and
// face leave the backdrop as it is, yet it still has a fade start of 51.
ImageButtonLookValues LookValues(ImageButtonLook look) {
  const ColorRef white = 0xFFFFFF, black = 0;
  switch (look) {
    case ImageButtonLook::Selected:
      return {ColorToArgb(black, 20), ColorToArgb(white, 50), ColorToArgb(RGB(236, 236, 236), 100),
              ColorToArgb(RGB(236, 236, 236), 100), 204};
    case ImageButtonLook::RestingFramed:
      return {ColorToArgb(black, 80), ColorToArgb(white, 120), ColorToArgb(white, 80), ColorToArgb(white, 20), 51};
    case ImageButtonLook::Hover:
      return {ColorToArgb(black, 80), ColorToArgb(white, 120), ColorToArgb(white, 100), ColorToArgb(white, 10), 153};
    case ImageButtonLook::Pressed:
      return {ColorToArgb(black, 80), ColorToArgb(white, 80), ColorToArgb(white, 10), ColorToArgb(white, 120), 153};
    case ImageButtonLook::Resting:
    default: return {ColorToArgb(black, 0), ColorToArgb(white, 0), ColorToArgb(white, 0), ColorToArgb(white, 0), 51};
  }
}

// Keeps a margin of 4 around the content and a gap of 2 between picture and caption. For a 100 by
// 40 button at 0,0 with a 16 by 16 picture beside the caption, the picture gets x 4, width 16,
// height 32, and the caption x 22, width 74, ending at 96.
ImageButtonLayout LayOutImageButton(const KitRect& rect, bool hasPicture, bool imageAbove, int iw, int ih) {
  const float L = float(Trunc(rect.x)), T = float(Trunc(rect.y));
  const float W = float(Trunc(rect.width)), H = float(Trunc(rect.height));
  ImageButtonLayout layout{rect, rect};
  // Picture stays the whole button here, which does no harm as Paint draws it only when there is
  // an image.
  if (!hasPicture) {
    layout.Caption = KitRect{rect.x + 4, rect.y + 4, rect.width - 8, rect.height - 8};
  } else if (imageAbove) {
    layout.Picture = KitRect{L + 4, T + 4, W - 8, float(ih)};
    layout.Caption = KitRect{L + 4, T + ih + 6, W - 8, H - ih - 10};
  } else {
    layout.Picture = KitRect{L + 4, T + 4, float(iw), H - 8};
    layout.Caption = KitRect{L + iw + 6, T + 4, W - iw - 10, H - 8};
  }
  return layout;
}

int DuiImageButton::Create(KitWindowRef host, const std::string& caption, int x, int y, int width, int height,
                           const ImageButtonOptions& options) {
  if (image_.LoadFromMemory(options.Image)) {
    imageWidth_ = image_.Width();
    imageHeight_ = image_.Height();
  }
  caption_ = caption;
  imageAbove_ = options.ImageAbove;
  framed_ = options.Framed ? 1 : 0;
  font_.Build(Kit(), options.Font);
  formatFlags_ = options.FormatFlags;
  trimming_ = options.Trimming;
  // The default alignment follows the layout, so a caption under its picture is placed differently
  // from one beside it.
  alignment_ = options.Alignment.value_or(options.ImageAbove ? 4 : 3);
  hotkeyPrefix_ = options.HotkeyPrefix;
  textEffect_ = options.TextEffect;
  textColour_ = options.TextColour;
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindImageButton,
                     options.Enabled ? 1 : 0, 1);
  const DuiWindowRecord* record = HostRecord();
  if (record) RegisterMnemonic(record->Hwnd, GetId(), caption_);
  // An explicit option wins; otherwise the corners follow the host window's frame style, and are
  // square without a host record. The fallback is evaluated even when the option is given, so its
  // null checks are needed.
  const bool rounded = options.Rounded.value_or(record && record->Owner && record->Owner->FrameStyleValue != 0);
  rounded_ = rounded ? 7 : 0;
  if (options.Enabled) Redraw();
  return GetId();
}

// Redraws only on a real change. The value shows in the WM_PAINT look alone; hover, pressed and
// selected ignore it.
int DuiImageButton::Framed(std::optional<int> value) {
  if (value && *value != framed_) {
    framed_ = *value;
    Redraw();
  }
  return framed_;
}

std::string DuiImageButton::Text(std::optional<std::string> caption) {
  if (caption) {
    caption_ = *caption;
    // The mnemonic comes from the caption, so a new caption has to be registered again.
    if (const DuiWindowRecord* record = HostRecord()) RegisterMnemonic(record->Hwnd, GetId(), caption_);
    Redraw();
  }
  return caption_;
}

void DuiImageButton::LoadImage(const std::vector<std::uint8_t>& bytes) {
  image_.LoadFromMemory(bytes);
  Redraw();
}

void DuiImageButton::SetTextColour(Argb colour) {
  textColour_ = colour;
  Redraw();
}

// Stores the setting without a redraw; it takes effect at the next Paint.
int DuiImageButton::AutoContrast(std::optional<int> value) {
  if (value) autoContrast_ = *value;
  return autoContrast_;
}

void DuiImageButton::Paint(UINT m, int windowIndex, int controlIndex, int f) {
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (!record || !record->Owner) return;
  // WM_PAINT is always drawn. Other messages are dropped when they repeat the last one drawn, so a
  // run of mouse moves paints the hover look once, and a move over the button being pressed keeps
  // its pressed look.
  if (m != WM_PAINT) {
    if ((UserData() != 0 && f == 1) || lastMessage_ == m) return;
    if (m == WM_MOUSEMOVE && record->Owner->PressedIndex == controlIndex) return;
  }
  KitRect r = GetRect();
  // This call gets fadeAlpha_ as the previous look and the timer left it; the new look's start
  // value is set further down.
  PaintControlsBelow(Kit(), windowIndex, controlIndex, r, fadeAlpha_, f);
  ImageButtonLayout layout =
      LayOutImageButton(r, image_.GetHandle() != nullptr, imageAbove_, imageWidth_, imageHeight_);
  ImageButtonLook look;
  if (UserData() != 0) {
    look = ImageButtonLook::Selected;
  } else if (m == WM_PAINT) {
    look = framed_ != 0 ? ImageButtonLook::RestingFramed : ImageButtonLook::Resting;
  } else if (m == WM_MOUSEMOVE) {
    look = ImageButtonLook::Hover;
  } else {
    // Both mouse button messages arrive here. Picture and caption shift by one pixel to look
    // pushed in, while the outline stays put.
    look = ImageButtonLook::Pressed;
    AdjustRectF(1, 1, 0, 0, layout.Picture);
    AdjustRectF(1, 1, 0, 0, layout.Caption);
  }
  const ImageButtonLookValues values = LookValues(look);
  fadeAlpha_ = values.FadeStart;
  platform::gdip::GpGraphics* g = record->FrameGraphics;
  // rounded_ only chooses the branch; the corner values 6 and 4 are fixed here. Either way r
  // shrinks by one pixel on each side, so the gradient below fills just inside the outer line.
  if (rounded_ != 0) {
    DrawRoundRect(g, r, 6, std::nullopt, values.OuterLine);
    AdjustRectF(1, 1, -2, -2, r);
    DrawRoundRect(g, r, 4, std::nullopt, values.InnerLine);
  } else {
    DrawBorder(g, r, values.OuterLine);
    AdjustRectF(1, 1, -2, -2, r);
    DrawBorder(g, r, values.InnerLine);
  }
  FillGradientRect(g, r, values.FaceTop, values.FaceBottom, 1);
  if (image_.GetHandle())
    DrawImageCentered(g, image_.GetHandle(), layout.Picture.x, layout.Picture.y, layout.Picture.width,
                      layout.Picture.height, true);
  if (autoContrast_ != 0) {
    // Only the alpha of the text colour survives: 0x80FF0000 over a dark backdrop becomes
    // 0x80FFFFFF. The result replaces textColour_, so a colour set earlier is not restored when
    // the contrast setting is switched off.
    const int alpha = int(textColour_ >> 24);
    textColour_ = ColorToArgb(IsBackdropDark(Kit(), windowIndex, layout.Caption) ? 0xFFFFFF : 0x000000, alpha);
  }
  DrawTextInRect(layout.Caption, g, caption_, font_.Get(), textColour_, alignment_, trimming_, hotkeyPrefix_,
                 formatFlags_, textEffect_);
  // The rectangle is fetched again because r was shrunk for the inner line.
  CompleteControlPaint(Kit(), windowIndex, controlIndex, GetRect(), 0, f, 0, false);
  lastLook_ = look;
  lastLayout_ = layout;
  // Recorded only after a full paint, so a dropped message does not change what counts as a
  // repeat.
  lastMessage_ = m;
}

LRESULT DuiImageButton::HandleMessage(HWND host, UINT message, WPARAM wParam, LPARAM, int windowIndex, int controlIndex,
                                      int paintFlag) {
  switch (message) {
    case WM_DESTROY:
      image_.Dispose();
      font_.Release();
      break;
    case WM_TIMER: StepControlFade(Kit(), host, wParam, windowIndex, GetRect(), fadeAlpha_); break;
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: Paint(message, windowIndex, controlIndex, paintFlag); break;
    default: break;
  }
  return 0;
}

}  // namespace uikit
