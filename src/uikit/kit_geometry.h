#pragma once
// Rectangles and packed words as the kit uses them: float rectangles in client
// pixels, fills covering width - 1 by height - 1, point tests with a small
// tolerance, and 16-bit halves of packed mouse positions.
#include <cstdint>

namespace uikit {

// x, y, width, height in client pixels of a kit window.
struct KitRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool operator==(const KitRect&) const = default;
};

constexpr double kKitTolerance = 1e-7;

KitRect MakeRect(float x, float y, float width, float height);

// True when the two rectangles share area; rectangles that only touch do not.
bool RectsOverlap(const KitRect& a, const KitRect& b);

// Left and top edges are inside, right and bottom edges outside.
bool PointInRectF(const KitRect& r, double x, double y);

void AdjustRectF(float dx, float dy, float dwidth, float dheight, KitRect& r);

// Low 16 bits sign-extended; the high 16 bits keep their sign too, so that mouse
// positions left of or above the window during a capture stay negative.
inline int LowWord(std::intptr_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }
inline int HighWord(std::intptr_t value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFF); }
inline std::intptr_t MakeLong(int low, int high) {
  return static_cast<std::intptr_t>(static_cast<std::uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}

// Integers from float coordinates truncate toward zero.
inline int Trunc(float v) { return static_cast<int>(v); }

}  // namespace uikit
