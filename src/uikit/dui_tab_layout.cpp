/*
 * Splits a tab control's rectangle into strip and page area and sets the items end to end along
 * the strip. It keeps no state; each result depends on the arguments alone. Areas come out in the
 * control's coordinates but item boxes count from 0, so a caller adds the strip's origin and
 * subtracts the scroll offset before drawing.
 */
#include "uikit/dui_tab_layout.h"

#include "uikit/draw_primitives.h"

namespace uikit {

TabAreas LayOutTabAreas(const KitRect& control, int placement, int thickness) {
  const float x = control.x + 1, y = control.y + 1, w = control.width - 2, h = control.height - 2;
  const float t = float(thickness);
  switch (placement) {
    case 1: return {KitRect{x, y, w, t}, KitRect{x, y + t, w, h - t}};
    case 2: return {KitRect{x, y + h - t, w, t}, KitRect{x, y, w, h - t}};
    case 3: return {KitRect{x, y, t, h}, KitRect{x + t, y, w - t, h}};
    case 4: return {KitRect{x + w - t, y, t, h}, KitRect{x, y, w - t, h}};
    default: return {KitRect{x, y, 0, 0}, KitRect{x, y, w, h}};
  }
}

int TabItemLength(float textWidth, bool hasImage, int cellWidth) {
  return Trunc(textWidth + float(hasImage ? cellWidth : 0) + 10);
}

TabItemBoxes LayOutTabItems(const std::vector<int>& lengths, int spacing, int thickness, bool horizontal) {
  TabItemBoxes out;
  int position = 0;
  for (int length : lengths) {
    out.Boxes.push_back(horizontal ? KitRect{float(position), 0, float(length), float(thickness)}
                                   : KitRect{0, float(position), float(thickness), float(length)});
    position += length + spacing;
  }
  // Lengths 50 and 60 with spacing 1 start at 0 and 51 and total 111. An empty list gives minus
  // the spacing, so a total of zero or less means no items.
  out.TotalLength = position - spacing;
  return out;
}

float MeasureTextWidth(platform::gdip::GpGraphics* g, const std::string& text, platform::gdip::GpFont* font,
                       platform::gdip::GpStringFormat* format) {
  KitRect bounds;
  if (!g || !font || !MeasureString(g, text, font, format, KitRect{}, bounds)) return 0;
  return bounds.width;
}

}  // namespace uikit
