/*
 * Pure functions that turn a point into a sizing edge code, the code into a cursor id and the
 * caption's buttons into a minimum size.
 */
#include "uikit/sizing_border.h"

namespace uikit {
namespace {
// Win32 cursor resource ids.
constexpr int kIdcSizeNwse = 32642;
constexpr int kIdcSizeNesw = 32643;
constexpr int kIdcSizeWe = 32644;
constexpr int kIdcSizeNs = 32645;
}  // namespace

int SizingEdgeCode(int x, int y, int width, int height) {
  const bool nearRight = double(width) - x < 10 - 1e-7;
  const bool nearBottom = double(height) - y < 10 - 1e-7;
  // Corners come before plain edges, because a corner point also passes an edge's test.
  if (y < 8 && x < 10) return 4;
  if (y < 8 && nearRight) return 5;
  if (y < 8) return 3;
  if (nearBottom && x < 10) return 7;
  if (nearBottom && nearRight) return 8;
  if (nearBottom) return 6;
  if (x < 8) return 1;
  if (nearRight) return 2;
  return 0;
}

int SizingCursorId(int edgeCode) {
  switch (edgeCode) {
    case 4:
    case 8: return kIdcSizeNwse;
    case 5:
    case 7: return kIdcSizeNesw;
    case 3:
    case 6: return kIdcSizeNs;
    case 1:
    case 2: return kIdcSizeWe;
    default: return 0;
  }
}

// Three buttons with flag 4 set give 28 * 3 + 11 + 40 = 135 wide.
TrackSize MinimumTrackSize(int captionButtonCount, int captionFlags) {
  return TrackSize{28 * captionButtonCount + ((captionFlags & 4) ? 11 : 0) + 40, 40};
}

}  // namespace uikit
