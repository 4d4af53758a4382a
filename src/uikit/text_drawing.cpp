/*
 * Draws text through GDI+ with optional vertical centring and a shadow or halo, which is painted
 * first so that the text lies over it. The automatic effect colour follows from whether the text
 * colour is dark. The same darkness test, applied to pixels of a window's background buffer,
 * judges the backdrop. The title's rectangle is worked out here too, from the caption flags and
 * the number of buttons.
 */
#include "uikit/text_drawing.h"

#include "uikit/draw_primitives.h"
#include "uikit/dui_image.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

constexpr Argb kLightHalo = 0x5AFFFFFF;  // white, alpha 90
constexpr Argb kDarkHalo = 0x46000000;   // black, alpha 70

void DrawStringIn(GpGraphics* g, const std::string& text, GpFont* font, const KitRect& r, GpStringFormat* format,
                  Argb colour) {
  GpSolidFill* brush = CreateSolidBrush(colour);
  const RectF area{r.x, r.y, r.width, r.height};
  GdipDrawString(g, text, -1, font, &area, format, reinterpret_cast<GpBrush*>(brush));
  GdipDeleteBrush(reinterpret_cast<GpBrush*>(brush));
}

}  // namespace

KitRect CentreVertically(const KitRect& rect, float measuredHeight) {
  // A measured height of 17.8 in a rectangle 30 high gives h 17 and moves y down by 6.5. Text
  // taller than the rectangle gets a negative shift and sticks out equally above and below.
  const float h = float(Trunc(measuredHeight));
  return KitRect{rect.x, rect.y + (rect.height - h) / 2, rect.width, h};
}

Argb AutomaticEffectColour(Argb textColour) { return IsDarkColor(textColour) ? kLightHalo : kDarkHalo; }

void DrawTextInRect(const KitRect& rect, GpGraphics* g, const std::string& text, GpFont* font, Argb colour,
                    int alignment, int trimming, int hotkeyPrefix, int formatFlags, int effect,
                    std::optional<Argb> effectColour) {
  if (!g || !font) return;
  KitRect r = rect;
  DuiStringFormat format;
  format.CreateGenericTypographic();
  // Codes 3..5 give the same horizontal alignment as 0..2, for example 4 becomes 1, centre. Their
  // vertical part is done below by moving the rectangle.
  format.SetAlign(alignment > 2 ? alignment - 3 : alignment);
  format.SetTrimming(trimming);
  format.SetFlags(formatFlags);
  format.SetHotkeyPrefix(hotkeyPrefix);
  if (alignment > 2) {
    KitRect measured;
    if (MeasureString(g, text, font, format.Handle(), KitRect{}, measured)) r = CentreVertically(r, measured.height);
  }
  if (effect != EffectNone) {
    // Argb(-1) has all bits set, which as a colour is opaque white, so asking for opaque white
    // also gives the automatic colour.
    const Argb shade = effectColour && *effectColour != Argb(-1) ? *effectColour : AutomaticEffectColour(colour);
    if (effect == EffectShadowUpLeft || effect == EffectShadowDownRight) {
      KitRect moved = r;
      const float d = effect == EffectShadowUpLeft ? -1.0f : 1.0f;
      AdjustRectF(d, d, 0, 0, moved);
      DrawStringIn(g, text, font, moved, format.Handle(), shade);
    } else if (effect == EffectHalo) {
      DrawHaloText(r, g, text, format.Handle(), font, shade);
    }
  }
  DrawStringIn(g, text, font, r, format.Handle(), colour);
}

void DrawHaloText(const KitRect& rect, GpGraphics* g, const std::string& text, GpStringFormat* format, GpFont* font,
                  Argb colour) {
  const float W = rect.width, H = rect.height;
  // Buffer a holds the text at full size with 2 px to spare, b a third of that: a 100 x 20
  // rectangle gives 102 x 22 and 34 x 7. A rectangle under 1 px in width or height leaves b
  // without pixels and gets no halo.
  const int aw = Trunc(W + 2), ah = Trunc(H + 2);
  const int bw = Trunc((W + 2) / 3), bh = Trunc((H + 2) / 3);
  if (aw <= 0 || ah <= 0 || bw <= 0 || bh <= 0) return;
  GpBitmap* a = nullptr;
  GpBitmap* b = nullptr;
  if (GdipCreateBitmapFromScan0(aw, ah, 0, PixelFormat32bppARGB, nullptr, &a) != Ok) return;
  if (GdipCreateBitmapFromScan0(bw, bh, 0, PixelFormat32bppARGB, nullptr, &b) != Ok) {
    GdipDisposeImage(reinterpret_cast<GpImage*>(a));
    return;
  }
  GpImage* imageA = reinterpret_cast<GpImage*>(a);
  GpImage* imageB = reinterpret_cast<GpImage*>(b);
  GpGraphics* ga = nullptr;
  if (GdipGetImageGraphicsContext(imageA, &ga) == Ok) {
    GdipSetSmoothingMode(ga, SmoothingModeAntiAlias);
    GdipSetTextRenderingHint(ga, TextRenderingHintAntiAliasGridFit);
    // Four copies, offset by 1 or 2 px each way, thicken the strokes before they are shrunk. Where
    // the copies overlap, a translucent colour builds up.
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        DrawStringIn(ga, text, font, KitRect{float(i), float(j), W + 2, H + 2}, format, colour);
    GdipDeleteGraphics(ga);
  }
  GpGraphics* gb = nullptr;
  if (GdipGetImageGraphicsContext(imageB, &gb) == Ok) {
    GdipSetSmoothingMode(gb, SmoothingModeAntiAlias);
    GdipSetCompositingQuality(gb, CompositingQualityGammaCorrected);
    GdipSetInterpolationMode(gb, InterpolationModeHighQualityBilinear);
    // Shrinking to a third here and stretching back onto g below is what blurs the text.
    GdipDrawImageRectRect(gb, imageA, 0, 0, float(bw), float(bh), 0, 0, W + 2, H + 2, UnitPixel);
    GdipDeleteGraphics(gb);
  }
  // Starting 2 px up and to the left makes up for the offsets the copies were drawn with, so the
  // halo sits behind the text and not to its lower right.
  GdipDrawImageRectRect(g, imageB, rect.x - 2, rect.y - 2, W + 2, H + 3, 0, 0, float(bw), float(bh), UnitPixel);
  GdipDisposeImage(imageB);
  GdipDisposeImage(imageA);
}

bool IsDarkColor(Argb colour) {
  int r = 0, g = 0, b = 0;
  SplitArgb(colour, r, g, b);
  // Each channel that reaches 126 counts one: red (255, 0, 0) scores 1 and is dark, yellow (255,
  // 255, 0) scores 2 and is not.
  const int light = (r >= 126) + (g >= 126) + (b >= 126);
  return light < 2;
}

bool IsBackdropDark(KitInstance& kit, int windowIndex, const KitRect& rect) {
  DuiWindowRecord* record = kit.Registry.At(windowIndex);
  // With no window record or no background buffer the answer is not dark.
  if (!record || !record->BackDC) return false;
  const int yc = Trunc(rect.y + rect.height / 2);
  for (float share : {0.2f, 0.5f, 0.8f}) {
    const int x = Trunc(rect.x + share * rect.width);
    const ColorRef pixel = GetPixel(record->BackDC, x, yc);
    if (!IsDarkColor(ColorToArgb(pixel, 255))) return false;
  }
  return true;
}

// With width 300, m 5, the icon and close flags and three buttons, left is 33 and reserve 5 + 5 +
// 84 + 11 = 105, so the title is 162 wide.
KitRect TitleRect(int width, int m, int captionFlags, int captionButtonCount) {
  const int left = (captionFlags & CaptionIcon) ? m + 28 : m + 8;
  int reserve = m + 5 + 28 * captionButtonCount;
  if (captionFlags & CaptionClose) reserve += 11;
  return KitRect{float(left), float(m + 6), float(Trunc(float(width - reserve - left))), 17};
}

}  // namespace uikit
