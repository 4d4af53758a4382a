/*
 * Computes each rectangle of the main window's navigation from the window size alone, placing
 * tiles before the links that hang from them.
 */
#include "app/main_layout.h"

namespace app {

namespace {

// A coordinate of the form (extent - span) / 2 + offset, truncated toward zero.
int Centred(int extent, int span, int offset = 0) { return static_cast<int>((extent - span) / 2.0 + offset); }

}  // namespace

MainLayout LayoutMainLabels(int w, int h) {
  MainLayout m;
  m.unitLabel = {Centred(w, 399), 100, 399, 30};
  m.footerLabel = {0, h - 39, w, 39};
  m.operatorLabel = {0, h - 39, 200, 39};
  m.noticeLabel = {Centred(w, 399), h - 130, 399, 28};

  m.tiles[0] = {Centred(w, 539), Centred(h, 280), 139, 100};
  for (int i = 2; i <= 3; ++i) m.tiles[i - 1] = {Centred(w, 539, (i - 1) * 180), Centred(h, 339), 160, 50};
  // The row abuts, as the step equals the tile width: for w = 1000 the tiles start at 330, 450 and
  // 570.
  for (int i = 4; i <= 6; ++i) m.tiles[i - 1] = {Centred(w, 580, (i - 3) * 120), m.tiles[0].y + 180, 120, 100};

  m.links[0] = {Centred(w, 300, 120), Centred(h, 339, 46), 100, 32};
  // Must run upwards, because each link reads the bottom of the one before it.
  for (int i = 2; i <= 3; ++i) m.links[i - 1] = {m.links[0].x, m.links[i - 2].Bottom(), 100, 32};
  const LayoutRect& tile3 = m.tiles[2];
  // Right edges line up with tile 3, so its rectangle has to be final by now.
  for (int i = 4; i <= 6; ++i) m.links[i - 1] = {tile3.Right() - 100, tile3.Bottom() + (i - 4) * 32, 100, 32};
  for (int i = 7; i <= 10; ++i) m.links[i - 1] = {Centred(w, 320, (i - 7) * 80), h - 160, 100, 28};

  m.tools[0] = {Centred(w, 420, 210), h - 100, 70, 32};
  m.tools[1] = {Centred(w, 420, 350), h - 100, 70, 32};
  return m;
}

}  // namespace app
