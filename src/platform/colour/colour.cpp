/*
 * Converts between the two colour layouts by exchanging the red and blue bytes; green keeps its
 * place. The QColor functions go through the same two conversions.
 */
#include "platform/colour/colour.h"

#include <algorithm>

namespace platform {

std::uint32_t BgrToArgb(std::int64_t bgr, int alpha) {
  if (bgr < 0) return 0;
  // Bits above the three colour bytes are dropped: 0x0000FF at alpha 255 gives 0xFFFF0000.
  const auto v = static_cast<std::uint32_t>(bgr & 0xFFFFFF);
  const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
  return (a << 24) | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

std::int64_t ArgbToBgr(std::uint32_t argb) {
  return static_cast<std::int64_t>(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
}

QColor BgrToQColor(std::int64_t bgr) {
  if (bgr < 0) return QColor();
  return QColor::fromRgba(BgrToArgb(bgr));
}

std::int64_t QColorToBgr(const QColor& colour) {
  if (!colour.isValid()) return -1;
  return ArgbToBgr(colour.rgba());
}

}  // namespace platform
