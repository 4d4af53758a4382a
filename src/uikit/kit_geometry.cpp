/*
 * Tests and shifts float rectangles; the tests compute in double, since float rounding would
 * swallow a tolerance this small.
 */
#include "uikit/kit_geometry.h"

namespace uikit {

KitRect MakeRect(float x, float y, float width, float height) { return KitRect{x, y, width, height}; }

// Each axis must overlap by more than the tolerance: x 0 with width 10 against x 10 gives 0 and
// fails.
bool RectsOverlap(const KitRect& a, const KitRect& b) {
  return double(a.x) - (double(b.x) + b.width) < -kKitTolerance && (double(a.x) + a.width) - b.x > kKitTolerance &&
         (double(a.y) + a.height) - b.y > kKitTolerance && double(a.y) - (double(b.y) + b.height) < -kKitTolerance;
}

bool PointInRectF(const KitRect& r, double x, double y) {
  return r.x - kKitTolerance <= x && r.y - kKitTolerance <= y && x < double(r.x) + r.width - kKitTolerance &&
         y < double(r.y) + r.height - kKitTolerance;
}

void AdjustRectF(float dx, float dy, float dwidth, float dheight, KitRect& r) {
  r.x += dx;
  r.y += dy;
  r.width += dwidth;
  r.height += dheight;
}

}  // namespace uikit
