// Composition of a kit window into its buffers and the presentation on screen.
#include <QWidget>
#include <algorithm>

#include "uikit/caption_button.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_picture.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"
#include "uikit/sizing_border.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

// The window layer answers WM_GETICON of a window without an icon of its own
// with the program's icon, which is what the class icon is to every window here.
bool HasIconOfItsOwn(HWND hwnd) {
  const QWidget* widget = WidgetFromWindow(hwnd);
  return widget && widget->testAttribute(Qt::WA_SetWindowIcon);
}

// Width of the band over which an unscaled skin melts into the theme colour.
int EdgeBand(int size) { return size <= 100 ? size / 2 : 100; }

// The caller owns the result and disposes of it. On failure it is null, and the skin is then drawn
// without the alpha scaling.
GpImageAttributes* AlphaAttributes(int alpha) {
  GpImageAttributes* attributes = nullptr;
  if (GdipCreateImageAttributes(&attributes) != Ok) return nullptr;
  ColorMatrix matrix{};
  for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
  matrix.m[3][3] = float(alpha) / 255.0f;
  GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, 1, &matrix, nullptr, ColorMatrixFlagsDefault);
  return attributes;
}

bool IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

KitRect RectToRectF(const RECT& r) {
  return KitRect{float(r.left), float(r.top), float(r.right - r.left), float(r.bottom - r.top)};
}

int DuiWindow::Margin() const {
  const DuiWindowRecord* record = Record();
  // Without a record the answer is 5, as for a window that is not maximised.
  return record && IsZoomed(record->Hwnd) ? 0 : 5;
}

// The picture is built from back to front: background buffer, copy to the frame buffer, then icon,
// title, controls and border on top, and a transfer of the whole frame to the screen at the end.
bool DuiWindow::Compose(const std::vector<std::uint8_t>* skinBytes, std::optional<ColorRef> themeColour, bool fadeIn) {
  DuiWindowRecord* record = Record();
  if (!record || !record->WindowDC) return false;
  Composing = 1;
  const HWND hwnd = record->Hwnd;
  const int w = Width, h = Height;
  const int m = IsZoomed(hwnd) ? 0 : 5;

  if (skinBytes) Skin.LoadFromMemory(*skinBytes);
  // ColorRef(-1) counts as not given. A given colour beats the skin's, and with neither colour nor
  // skin the stored one stays.
  if (themeColour && *themeColour != ColorRef(-1)) {
    ThemeColour = *themeColour;
  } else if (Skin.GetHandle()) {
    ThemeColour = ArgbToColorRef(Skin.GetPixel(int(0.85 * Skin.Width()), int(0.85 * Skin.Height())));
  }

  DrawBackground(w, h, m);
  if (OnPaintBackground) {
    // The copy keeps the routine alive if it replaces or clears OnPaintBackground while it runs.
    const PaintCallback copy = OnPaintBackground;
    copy(record->BackGraphics, w, h);
  }
  BitBlt(record->FrameDC, 0, 0, w, h, record->BackDC, 0, 0, SRCCOPY);
  if (FrameStyleValue != 1) {
    DrawCaptionIcon(m);
    DrawTitle(GetWindowText(hwnd), false, false);
  }
  LayoutCaptionButtons(m);
  if (OnPaintOverlay) {
    const PaintCallback copy = OnPaintOverlay;
    copy(record->BackGraphics, w, h);
  }
  RedrawControls(std::nullopt, 0);

  if (FrameStyleValue != 1) {
    if (!record->IsLayered()) SetRoundRegion(hwnd, w, h, m, FrameStyleValue);
    DrawWindowFrame(kit_, WindowIndex, w, h, m, FrameStyleValue);
    // m is 0 when the window is maximised, which leaves no room around it for a shadow.
    if (record->IsLayered() && m > 0)
      DrawShadowRings(record->FrameGraphics, KitRect{float(m), float(m), float(w - 2 * m), float(h - 2 * m)},
                      FrameStyleValue, 0);
  }
  if (fadeIn) {
    // The finished image stays in the frame buffer without being presented here, and Composing is
    // still 1 on return.
    StartTimer(kit_, hwnd, KitFadeInTimerId);
    return true;
  }
  if (!record->IsLayered()) {
    BitBlt(record->WindowDC, 0, 0, w, h, record->FrameDC, 0, 0, SRCCOPY);
  } else {
    BitBlt(record->LayerDC, 0, 0, w, h, record->FrameDC, 0, 0, SRCCOPY);
    PresentLayeredWindow(hwnd, record->LayerDC, w, h);
  }
  Composing = 0;
  return true;
}

void DuiWindow::DrawBackground(int w, int h, int m) {
  DuiWindowRecord* record = Record();
  GpGraphics* g = record->BackGraphics;
  GpImage* skin = Skin.GetHandle();
  const int skinW = skin ? Skin.Width() : 0, skinH = skin ? Skin.Height() : 0;
  // An 80 pixel wide skin gets a 40 pixel band, a 300 pixel wide one a band of 100.
  const int bx = EdgeBand(skinW), by = EdgeBand(skinH);
  const KitRect inner{float(m), float(m), float(w - 2 * m), float(h - 2 * m)};

  if (FrameStyleValue == 1) {
    GdipGraphicsClear(g, 0x00FFFFFF);
    if (!skin) return;
    if (IsRectEmpty(GridMargins)) {
      GdipDrawImageRect(g, skin, 0, 0, float(skinW), float(skinH));
    } else {
      DrawNinePatch(g, skin, KitRect{0, 0, float(w), float(h)}, RectToRectF(GridMargins));
    }
    return;
  }

  if (!record->IsLayered()) {
    GdipGraphicsClear(g, ColorToArgb(ThemeColour, 255));
    if (!skin) return;
    if (record->StretchSkin != 0) {
      GdipDrawImageRect(g, skin, inner.x, inner.y, inner.width, inner.height);
      return;
    }
    GdipDrawImageRect(g, skin, float(m), float(m), float(skinW), float(skinH));
    // The gradients run from the theme colour at alpha 0 to the same colour at 255, so the skin's
    // lower and right edges pass into the cleared background without a seam. With skinH 300 and m
    // 5 the lower band starts at 206 and ends at 306, one pixel past the skin's edge at 305.
    if (BlendSkinEdges != 0) {
      const Argb clear = ColorToArgb(ThemeColour, 0), solid = ColorToArgb(ThemeColour, 255);
      FillGradientRect(g, KitRect{float(m), float(skinH + m - by + 1), float(skinW + m), float(by)}, clear, solid, 1);
      FillGradientRect(g, KitRect{float(skinW + m - bx + 1), float(m), float(bx), float(skinH + m)}, clear, solid, 0);
    }
    return;
  }

  // A layered window may carry any number but -1 as its alpha; the clamp keeps it usable for both
  // the fill colour and the matrix.
  const int a = std::clamp(record->Alpha, 0, 255);
  GdipGraphicsClear(g, 0x00FFFFFF);
  const Argb fill = ColorToArgb(ThemeColour, a);
  if (FrameStyleValue == 0) {
    FillRect(g, inner, fill);
  } else {
    DrawRoundRect(g, inner, 7, fill);
  }
  if (!skin) return;
  GpImageAttributes* attributes = AlphaAttributes(a);
  // DrawSkinLayered clips to the outline. A stretched skin in a square frame already fits inner
  // exactly and needs no clip; an unscaled one is clipped to the plain rectangle by corner 0.
  if (FrameStyleValue != 0) {
    DrawSkinLayered(g, Skin, inner, 9, fill, record->StretchSkin, attributes, BlendSkinEdges);
  } else if (record->StretchSkin != 0) {
    GdipDrawImageRectRect(g, skin, inner.x, inner.y, inner.width, inner.height, 0, 0, float(skinW), float(skinH),
                          UnitPixel, attributes);
  } else {
    DrawSkinLayered(g, Skin, inner, 0, fill, 0, attributes, BlendSkinEdges);
  }
  if (attributes) GdipDisposeImageAttributes(attributes);
}

HICON WindowIcon(const KitInstance& kit, HWND hwnd) {
  if (!kit.Settings().ClassIconFallback && !HasIconOfItsOwn(hwnd)) return nullptr;
  HICON icon = reinterpret_cast<HICON>(SendMessage(hwnd, WM_GETICON, ICON_SMALL, 0));
  if (!icon) icon = reinterpret_cast<HICON>(SendMessage(hwnd, WM_GETICON, ICON_BIG, 0));
  if (icon || !kit.Settings().ClassIconFallback) return icon;
  if ((icon = GetClassIcon(hwnd, true))) return icon;
  // A form's window has a class of its own; it shows the kit's class icon.
  return GetClassIcon("DuiHost", true);
}

void DuiWindow::DrawCaptionIcon(int m) {
  if (!(CaptionFlags & CaptionIcon)) return;
  DuiWindowRecord* record = Record();
  if (HICON icon = WindowIcon(kit_, record->Hwnd)) {
    DuiImage image;
    if (GpImage* handle = image.FromIcon(icon)) {
      GdipDrawImageRectRect(record->BackGraphics, handle, float(m + 6), float(m + 6), 16, 16, 0, 0,
                            float(image.Width()), float(image.Height()), UnitPixel);
      // Compose has already copied the background to the frame, so the icon's cell is copied once
      // more on its own.
      BitBlt(record->FrameDC, m + 6, m + 6, 16, 16, record->BackDC, m + 6, m + 6, SRCCOPY);
    }
  }
  if (Icon && Icon->IsCreated()) Icon->Move(m + 6, m + 6);
}

void DuiWindow::LayoutCaptionButtons(int m) {
  if (CaptionFlags == 0) return;
  int x = Trunc(float(Width - m - 3));
  // The close button is 39 wide against 28 for the others, so 11 is taken off once, for the first
  // in the list. With Width 400 and m 5, 392 - 11 - 28 puts it at 353 and the next at 325, the
  // places CreateCaptionParts chose.
  if (CaptionFlags & CaptionClose) x -= 11;
  for (auto& button : CaptionButtons) {
    x -= 28;
    button->Move(x, m + 1);
  }
}

void DuiWindow::RedrawControls(std::optional<int> controlId, int paintFlag) {
  DuiWindowRecord* record = Record();
  if (!record) return;
  if (controlId) {
    // The id is turned into an index because Send works by index. An unknown id or a disabled
    // control is passed over in silence.
    const int index = kit_.Registry.ControlIndexById(WindowIndex, *controlId);
    const DuiControlRecord* control = kit_.Registry.ControlAt(WindowIndex, index);
    if (control && control->Enabled != 0) Send(index, WM_PAINT, 0, PaintOrdinary, paintFlag);
    return;
  }
  const KitRect whole{0, 0, float(Width), float(Height)};
  // Size and element are read afresh in each pass, so a paint handler that changes the list leaves
  // no stale iterator. Control indexes start at 1, hence i + 1.
  for (size_t i = 0; i < record->Controls.size(); ++i) {
    if (record->Controls[i].Enabled != 0 && RectsOverlap(record->Controls[i].Rect, whole))
      Send(int(i) + 1, WM_PAINT, 0, PaintOrdinary, paintFlag);
  }
}

void DrawNinePatch(GpGraphics* g, GpImage* image, const KitRect& d, const KitRect& c) {
  if (!image) return;
  UINT iw = 0, ih = 0;
  GdipGetImageWidth(image, &iw);
  GdipGetImageHeight(image, &ih);
  const float IW = float(iw), IH = float(ih);
  // c is in image pixels; RW and BH are what is left of the image to the right of it and below it.
  // A 30 by 30 image with centre 10, 10, 10, 10 drawn into 100 by 50 gives RW = BH = 10, MW = 80
  // and MH = 30. The destination must be larger than the fixed borders, or MW and MH turn
  // negative.
  const float RW = IW - c.x - c.width, BH = IH - c.y - c.height;
  const float MW = d.width - c.x - RW, MH = d.height - c.y - BH;
  struct Cell {
    float dx, dy, dw, dh, sx, sy, sw, sh;
  };
  const Cell cells[] = {
      {d.x, d.y, c.x, c.y, 0, 0, c.x, c.y},
      {d.x + c.x, d.y, MW, c.y, c.x, 0, c.width, c.y},
      {d.x + d.width - RW, d.y, RW, c.y, IW - RW, 0, RW, c.y},
      {d.x, d.y + c.y, c.x, MH, 0, c.y, c.x, c.height},
      {d.x + c.x, d.y + c.y, MW, MH, c.x, c.y, c.width, c.height},
      {d.x + d.width - RW, d.y + c.y, RW, MH, IW - RW, c.y, RW, c.height},
      {d.x, d.y + d.height - BH, c.x, BH, 0, IH - BH, c.x, BH},
      {d.x + c.x, d.y + d.height - BH, MW, BH, c.x, IH - BH, c.width, BH},
      {d.x + d.width - RW, d.y + d.height - BH, RW, BH, IW - RW, IH - BH, RW, BH},
  };
  for (const Cell& cell : cells)
    GdipDrawImageRectRect(g, image, cell.dx, cell.dy, cell.dw, cell.dh, cell.sx, cell.sy, cell.sw, cell.sh, UnitPixel);
}

void DrawSkinLayered(GpGraphics* g, const DuiImage& skin, const KitRect& r, int clipCorner, Argb fill, int stretch,
                     const GpImageAttributes* attributes, int blendEdges) {
  GpImage* image = skin.GetHandle();
  if (!image) return;
  const ClipWithin skinArea(g);
  GpPath* path = nullptr;
  if (clipCorner != 0) {
    path = BuildRoundClipPath(r, clipCorner);
    SetClipPath(g, path, CombineIntersect);
  } else {
    SetClipRect(g, r, CombineIntersect);
  }
  const float W = float(skin.Width()), H = float(skin.Height());
  if (stretch == 1) {
    GdipDrawImageRectRect(g, image, r.x, r.y, r.width, r.height, 0, 0, W, H, UnitPixel, attributes);
  } else if (blendEdges != 0) {
    // Skin and gradients are first blended at full opacity in a scratch bitmap, then the alpha is
    // applied once to the result. Blended straight onto the translucent target, the overlapping
    // layers would add up to a denser band.
    const int tw = Trunc(r.width), th = Trunc(r.height);
    GpBitmap* scratch = nullptr;
    if (tw > 0 && th > 0 && GdipCreateBitmapFromScan0(tw, th, 0, PixelFormat32bppARGB, nullptr, &scratch) == Ok) {
      GpImage* scratchImage = reinterpret_cast<GpImage*>(scratch);
      GpGraphics* sg = nullptr;
      if (GdipGetImageGraphicsContext(scratchImage, &sg) == Ok) {
        GdipSetSmoothingMode(sg, SmoothingModeAntiAlias);
        GdipGraphicsClear(sg, SetColorAlpha(fill, 255));
        GdipDrawImageRect(sg, image, 0, 0, W, H);
        // The extra pixel in each band reaches just past the skin: W = 300 gives a right band from
        // 200 to 301.
        const float bx = float(EdgeBand(int(W))), by = float(EdgeBand(int(H)));
        const Argb clear = SetColorAlpha(fill, 0), solid = SetColorAlpha(fill, 255);
        FillGradientRect(sg, KitRect{0, H - by, W, by + 1}, clear, solid, 1);
        FillGradientRect(sg, KitRect{W - bx, 0, bx + 1, H}, clear, solid, 0);
        GdipDeleteGraphics(sg);
      }
      GdipDrawImageRectRect(g, scratchImage, r.x, r.y, float(tw), float(th), 0, 0, float(tw), float(th), UnitPixel,
                            attributes);
      GdipDisposeImage(scratchImage);
    }
  } else {
    GdipDrawImageRectRect(g, image, r.x, r.y, W, H, 0, 0, W, H, UnitPixel, attributes);
  }
  if (path) GdipDeletePath(path);
}

void SetRoundRegion(HWND hwnd, int width, int height, int m, int corner) {
  // A region leaves out its right and lower edge, hence the + 1: width 400 and m 5 give 5 to 396.
  // Once SetWindowRgn succeeds the system owns the region, so it is not deleted here.
  if (HRGN region = CreateRoundRectRgn(m, m, width - m + 1, height - m + 1, corner, corner))
    SetWindowRgn(hwnd, region, TRUE);
}

void PaintWindowFromFrame(HWND hwnd, HDC frameDC) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint also mark the area as painted; without them WM_PAINT would keep
  // coming.
  HDC dc = BeginPaint(hwnd, &paint);
  const RECT& r = paint.rcPaint;
  BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, frameDC, r.left, r.top, SRCCOPY);
  EndPaint(hwnd, &paint);
}

void PresentLayeredWindow(HWND hwnd, HDC memoryDC, int width, int height) {
  SIZE size{width, height};
  POINT origin{0, 0};
  BLENDFUNCTION blend;
  blend.BlendOp = AC_SRC_OVER;
  // 255 adds no further fading; the translucency comes from the alpha of the pixels.
  blend.SourceConstantAlpha = 255;
  blend.AlphaFormat = AC_SRC_ALPHA;
  UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, memoryDC, &origin, 0, &blend, ULW_ALPHA);
}

int SizingHitTest(LPARAM position, int width, int height) {
  // x is in the low word and y in the high word. Code 0 means no edge, and the cursor is then left
  // alone.
  const int code = SizingEdgeCode(LowWord(position), HighWord(position), width, height);
  if (code != 0) SetCursor(LoadCursor(nullptr, SizingCursorId(code)));
  return code;
}

}  // namespace uikit
