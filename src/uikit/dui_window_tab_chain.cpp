// A form's window walks Tab over its widgets and the kit's controls drawn on it as one
// chain (platform/win/tab_chain.h); here the kit says which of its controls take part and
// gives them the keyboard with their focus mark.
#include <QRect>
#include <utility>
#include <vector>

#include "platform/win/tab_chain.h"
#include "uikit/dui_control.h"
#include "uikit/dui_scroll_bar.h"
#include "uikit/dui_window.h"
#include "uikit/kit_geometry.h"
#include "uikit/kit_instance.h"

namespace uikit {

bool DuiWindow::IsTabStop(int controlIndex) const {
  const DuiControlRecord* control = kit_.Registry.ControlAt(WindowIndex, controlIndex);
  if (!control || !control->Object) return false;
  // Pictures (a banner, the caption icon) and a list's own scroll bars are not worked by keys.
  return (control->Enabled & 1) != 0 && control->Object->Visible() != 0 && control->Object->UserData() == 0 &&
         control->Focusable != 0 && control->Kind != KindCaptionButton && control->Kind != KindPicture &&
         dynamic_cast<const DuiScrollBar*>(control->Object) == nullptr;
}

void DuiWindow::JoinWindowTabChain(platform::win::HWND hwnd) {
  if (!platform::win::WalksTabAsOneChain(hwnd)) return;
  platform::win::DrawnTabStops stops;
  stops.stops = [this] {
    std::vector<platform::win::DrawnTabStop> found;
    const DuiWindowRecord* record = Record();
    if (!record) return found;
    for (int index = 1; index <= int(record->Controls.size()); ++index) {
      if (!IsTabStop(index)) continue;
      const DuiControlRecord& control = record->Controls[std::size_t(index - 1)];
      const KitRect& r = control.Rect;
      found.push_back({control.Id, QRect(Trunc(r.x), Trunc(r.y), Trunc(r.width), Trunc(r.height))});
    }
    return found;
  };
  stops.focused = [this] { return FocusedControlId(); };
  stops.focus = [this](int id) {
    const int index = kit_.Registry.ControlIndexById(WindowIndex, id);
    const DuiWindowRecord* record = Record();
    if (!record || !IsTabStop(index)) return;
    // The keyboard leaves the widget that had it (a widget of the form counts as the window).
    platform::win::SetFocus(record->Hwnd);
    FocusByTab(index);
  };
  platform::win::SetDrawnTabStops(hwnd, std::move(stops));
}

void DuiWindow::LeaveWindowTabChain(platform::win::HWND hwnd) { platform::win::SetDrawnTabStops(hwnd, {}); }

}  // namespace uikit
