#include "uikit/kit_tooltip.h"

using namespace platform::win;

namespace uikit {

HWND KitTooltip::CreateFor(HWND host) {
  // Delay and width limit are set when a control registers its tool.
  return CreateToolTip(host);
}

void KitTooltip::Pop() { ToolTipPop(tooltip_); }

void KitTooltip::AddTool(HWND host, int toolId, const KitRect& rect) {
  // The rectangle is registered once; later moves of the control keep it.
  RECT r{Trunc(rect.x), Trunc(rect.y), Trunc(rect.x + rect.width), Trunc(rect.y + rect.height)};
  ToolTipSetDelayTime(tooltip_, 500);
  ToolTipSetMaxTipWidth(tooltip_, 1024);
  ToolTipAddTool(tooltip_, host, UINT_PTR(toolId), r, std::string());
}

void KitTooltip::UpdateText(HWND host, int toolId, const std::string& text) {
  ToolTipUpdateTipText(tooltip_, host, UINT_PTR(toolId), text);
}

void KitTooltip::RemoveTool(HWND host, int toolId) { ToolTipDelTool(tooltip_, host, UINT_PTR(toolId)); }

}  // namespace uikit
