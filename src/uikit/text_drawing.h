#pragma once
// Text of the kit: DrawTextInRect with its alignment codes, vertical centring
// and contrast effects (one-pixel shadows, blurred halo), the darkness tests
// behind automatic text colours, and the geometry of a window's title.
#include <optional>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/win.h"
#include "uikit/kit_color.h"
#include "uikit/kit_geometry.h"

namespace uikit {

class KitInstance;

// Text effects of DrawTextInRect.
enum TextEffect : int { EffectNone = 0, EffectShadowUpLeft = 1, EffectShadowDownRight = 2, EffectHalo = 3 };
constexpr int kTrimmingEllipsisCharacter = 3;
constexpr int kHotkeyPrefixShow = 1;
constexpr int kFormatNoWrap = 0x1000;

// Alignment 0..2 near, centre, far at the top; 3..5 the same centred
// vertically. An effect colour that is not given (or -1) follows the text
// colour: a light halo behind dark text, a dark one behind light text.
void DrawTextInRect(const KitRect& rect, platform::gdip::GpGraphics* g, const std::string& text,
                    platform::gdip::GpFont* font, Argb colour, int alignment, int trimming, int hotkeyPrefix = 0,
                    int formatFlags = 0, int effect = EffectNone, std::optional<Argb> effectColour = {});
// The text drawn small at four offsets and blown up again: a soft halo.
void DrawHaloText(const KitRect& rect, platform::gdip::GpGraphics* g, const std::string& text,
                  platform::gdip::GpStringFormat* format, platform::gdip::GpFont* font, Argb colour);
// The vertical placement of alignments 3..5: the rectangle narrowed to the
// whole part of the measured text height, centred in the original.
KitRect CentreVertically(const KitRect& rect, float measuredHeight);
Argb AutomaticEffectColour(Argb textColour);

// Dark unless at least two of red, green and blue reach 126.
bool IsDarkColor(Argb colour);
// Three samples of the window's background buffer on the middle line of the
// rectangle (at 20, 50 and 80 % of its width); dark only when all three are.
bool IsBackdropDark(KitInstance& kit, int windowIndex, const KitRect& rect);

// Where the title of a window of the given width goes: after the icon (or a
// small indent), short of the caption buttons.
KitRect TitleRect(int width, int margin, int captionFlags, int captionButtonCount);

}  // namespace uikit
