/*
 * Checks where the main window's labels, tiles, links and tools land for a given window size. Each
 * row of one table holds a size, a lambda that picks one rectangle out of the computed layout, and
 * the rectangle wanted there; a single loop computes the layout for the row's size and compares.
 * The rows share no state, so their order is free. The sizes include one so small that some
 * coordinates turn negative.
 */
#include "app/main_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace app {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of LayoutRect; a failed comparison then shows text like 312,100 399x30.
void PrintTo(const LayoutRect& r, std::ostream* out) { *out << r.x << "," << r.y << " " << r.width << "x" << r.height; }
}  // namespace app

namespace {

using app::LayoutRect;
using app::MainLayout;

struct Case {
  int width;
  int height;
  // Used in the failure message only. The lambda decides what is read, with an index one below the
  // number in the name: tile 6 is tiles[5].
  const char* control;
  // Returns the rectangle by value, because the layout passed in by the loop is a temporary that
  // is gone once the statement ends.
  std::function<LayoutRect(const MainLayout&)> pick;
  LayoutRect expected;
};

TEST(LayoutMainLabels, PlacesOverWindowSizes) {
  // UnitLabel shows the rounding: (1024 - 399) / 2 = 312.5 becomes 312, and (300 - 399) / 2 =
  // -49.5 becomes -49, so the fraction is cut toward zero and not rounded down to -50.
  const Case cases[] = {
      // 1024 x 768: every kind of control once.
      {1024, 768, "UnitLabel", [](auto& m) { return m.unitLabel; }, {312, 100, 399, 30}},
      {1024, 768, "FooterLabel", [](auto& m) { return m.footerLabel; }, {0, 729, 1024, 39}},
      {1024, 768, "OperatorLabel", [](auto& m) { return m.operatorLabel; }, {0, 729, 200, 39}},
      {1024, 768, "NoticeLabel", [](auto& m) { return m.noticeLabel; }, {312, 638, 399, 28}},
      {1024, 768, "tile 1", [](auto& m) { return m.tiles[0]; }, {242, 244, 139, 100}},
      {1024, 768, "tile 2", [](auto& m) { return m.tiles[1]; }, {422, 214, 160, 50}},
      {1024, 768, "tile 3", [](auto& m) { return m.tiles[2]; }, {602, 214, 160, 50}},
      {1024, 768, "tile 4", [](auto& m) { return m.tiles[3]; }, {342, 424, 120, 100}},
      {1024, 768, "tile 6", [](auto& m) { return m.tiles[5]; }, {582, 424, 120, 100}},
      {1024, 768, "link 1", [](auto& m) { return m.links[0]; }, {482, 260, 100, 32}},
      {1024, 768, "link 3 under link 2", [](auto& m) { return m.links[2]; }, {482, 324, 100, 32}},
      {1024, 768, "link 4 under tile 3", [](auto& m) { return m.links[3]; }, {662, 264, 100, 32}},
      {1024, 768, "link 6", [](auto& m) { return m.links[5]; }, {662, 328, 100, 32}},
      {1024, 768, "link 7", [](auto& m) { return m.links[6]; }, {352, 608, 100, 28}},
      {1024, 768, "link 10 overlaps link 9", [](auto& m) { return m.links[9]; }, {592, 608, 100, 28}},
      {1024, 768, "帮助", [](auto& m) { return m.tools[0]; }, {512, 668, 70, 32}},
      {1024, 768, "锁定", [](auto& m) { return m.tools[1]; }, {652, 668, 70, 32}},
      // 1920 x 1040, a maximised window on a full-HD work area.
      {1920, 1040, "UnitLabel", [](auto& m) { return m.unitLabel; }, {760, 100, 399, 30}},
      {1920, 1040, "tile 1", [](auto& m) { return m.tiles[0]; }, {690, 380, 139, 100}},
      {1920, 1040, "link 2", [](auto& m) { return m.links[1]; }, {930, 428, 100, 32}},
      // 300 x 200, narrower than the navigation: the whole coordinate is truncated once.
      {300, 200, "UnitLabel", [](auto& m) { return m.unitLabel; }, {-49, 100, 399, 30}},
      {300, 200, "tile 1", [](auto& m) { return m.tiles[0]; }, {-119, -40, 139, 100}},
      {300, 200, "tile 2", [](auto& m) { return m.tiles[1]; }, {60, -69, 160, 50}},
      {300, 200, "tile 4", [](auto& m) { return m.tiles[3]; }, {-20, 140, 120, 100}},
      {300, 200, "link 1", [](auto& m) { return m.links[0]; }, {120, -23, 100, 32}},
      {300, 200, "link 4", [](auto& m) { return m.links[3]; }, {300, -19, 100, 32}},
      {300, 200, "link 7", [](auto& m) { return m.links[6]; }, {-10, 40, 100, 28}},
      {300, 200, "帮助", [](auto& m) { return m.tools[0]; }, {150, 100, 70, 32}},
  };
  for (const auto& c : cases) {
    const LayoutRect r = c.pick(app::LayoutMainLabels(c.width, c.height));
    EXPECT_EQ(r, c.expected) << c.width << "x" << c.height << " " << c.control;
  }
}

}  // namespace
