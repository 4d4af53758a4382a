#pragma once
// Where the main window's drawn navigation stands for a window size.
#include <array>

namespace app {

struct LayoutRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  bool operator==(const LayoutRect&) const = default;
};

struct MainLayout {
  LayoutRect unitLabel;
  LayoutRect footerLabel;
  LayoutRect operatorLabel;
  LayoutRect noticeLabel;
  std::array<LayoutRect, 6> tiles;   // 会计凭证 .. 单据中心
  std::array<LayoutRect, 10> links;  // 总分类账 .. 单位权限
  std::array<LayoutRect, 2> tools;   // 帮助, 锁定
};

// The places for a main window of width x height pixels. Centring divisions
// are real divisions truncated once the whole coordinate is computed; links 2
// and 3 stand under link 1, links 4 to 6 under tile 3.
MainLayout LayoutMainLabels(int width, int height);

}  // namespace app
