#pragma once
// Colour conversions between Windows COLORREF (0x00BBGGRR) and the ARGB
// (0xAARRGGBB) values the drawing layer takes.
#include <cstdint>

namespace uikit {

using Argb = std::uint32_t;
using ColorRef = std::uint32_t;

// An alpha of 255 is stored as 254, so the top byte is never 0xFF.
Argb ColorToArgb(ColorRef colour, int alpha = 254);

// Returns the alpha; the three colour channels go to the out parameters.
int SplitArgb(Argb argb, int& red, int& green, int& blue);

Argb SetColorAlpha(Argb argb, int alpha);

// The alpha byte is dropped into alphaOut.
ColorRef ArgbToColorRef(Argb argb, int* alphaOut = nullptr);

}  // namespace uikit
