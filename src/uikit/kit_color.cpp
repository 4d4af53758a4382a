/*
 * Repacks colour channels by shift and mask; red and blue trade places between the two formats.
 */
#include "uikit/kit_color.h"

namespace uikit {

// For example, colour 0x0000FF with alpha 255 gives 0xFEFF0000.
Argb ColorToArgb(ColorRef colour, int alpha) {
  if (alpha == 255) alpha = 254;
  const Argb red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  return (Argb(alpha & 0xFF) << 24) | (red << 16) | (green << 8) | blue;
}

int SplitArgb(Argb argb, int& red, int& green, int& blue) {
  red = (argb >> 16) & 0xFF;
  green = (argb >> 8) & 0xFF;
  blue = argb & 0xFF;
  return (argb >> 24) & 0xFF;
}

// Unlike ColorToArgb this stores 255 unchanged; only the low byte of alpha is used.
Argb SetColorAlpha(Argb argb, int alpha) { return (argb & 0x00FFFFFFu) | (Argb(alpha & 0xFF) << 24); }

ColorRef ArgbToColorRef(Argb argb, int* alphaOut) {
  int r, g, b;
  const int a = SplitArgb(argb, r, g, b);
  if (alphaOut) *alphaOut = a;
  return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}

}  // namespace uikit
