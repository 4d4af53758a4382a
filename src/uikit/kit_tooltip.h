#pragma once
// Thin wrapper over the window layer's tooltip calls, one tool per control
// (tool id = control id) on the host window.
#include <string>

#include "platform/win/win.h"
#include "uikit/kit_geometry.h"

namespace uikit {

class KitTooltip {
 public:
  explicit KitTooltip(platform::win::HWND tooltipWindow) : tooltip_(tooltipWindow) {}
  // A tooltip window for a kit window, showing after 500 ms, up to 1024 px wide.
  static platform::win::HWND CreateFor(platform::win::HWND host);
  void Pop();
  void AddTool(platform::win::HWND host, int toolId, const KitRect& rect);
  void UpdateText(platform::win::HWND host, int toolId, const std::string& text);
  void RemoveTool(platform::win::HWND host, int toolId);

 private:
  platform::win::HWND tooltip_;
};

}  // namespace uikit
