#pragma once
// The geometry of a tab control as plain arithmetic: where the strip and the
// page area lie for each placement, and where the items sit along the strip.
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "uikit/kit_geometry.h"

namespace uikit {

struct TabAreas {
  KitRect Strip;
  KitRect Page;
};

// Placement 1 top, 2 bottom, 3 left, 4 right; any other value has no strip.
// The control rectangle loses one pixel on every side first.
TabAreas LayOutTabAreas(const KitRect& control, int placement, int thickness);

// Length of a horizontal item: its text, its image cell when it has an image,
// and 5 pixels on either side.
int TabItemLength(float textWidth, bool hasImage, int cellWidth);

struct TabItemBoxes {
  std::vector<KitRect> Boxes;  // along the strip from 0; across it from 0
  int TotalLength = 0;         // without the spacing after the last item
};
TabItemBoxes LayOutTabItems(const std::vector<int>& lengths, int spacing, int thickness, bool horizontal);

// Width of the text in one unwrapped line; 0 when it cannot be measured.
float MeasureTextWidth(platform::gdip::GpGraphics* g, const std::string& text, platform::gdip::GpFont* font,
                       platform::gdip::GpStringFormat* format);

}  // namespace uikit
