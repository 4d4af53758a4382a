#pragma once
// The two colour forms of the program and the one place that converts them:
// Windows colour values 0x00BBGGRR (the grid, the forms, settings files and
// grid files: 0x0000FF is red) and the report engine's 0xAARRGGBB.
// A negative Windows value means "not set" (the control's own colour).
#include <QColor>
#include <cstdint>

namespace platform {

// The report engine's form, opaque unless an alpha is given. A negative
// (unset) value gives 0: fully transparent.
std::uint32_t BgrToArgb(std::int64_t bgr, int alpha = 255);
// Back to a Windows value; the alpha is dropped.
std::int64_t ArgbToBgr(std::uint32_t argb);

// For drawing with Qt: a negative value gives an invalid QColor (use the default).
QColor BgrToQColor(std::int64_t bgr);
std::int64_t QColorToBgr(const QColor& colour);  // -1 for an invalid QColor

}  // namespace platform
