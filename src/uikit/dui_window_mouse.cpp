// Mouse routing of a kit window: hover, capture and click, focus on press,
// cursors, tooltips and the background drag.
#include "platform/win/keyboard_place.h"
#include "platform/win/win.h"
#include "uikit/dui_control.h"
#include "uikit/dui_window.h"
#include "uikit/kit_instance.h"

using namespace platform::win;

namespace uikit {

int HitTestControl(KitInstance& kit, int windowIndex, LPARAM point, int* idOut) {
  const DuiWindowRecord* record = kit.Registry.At(windowIndex);
  if (!record) return 0;
  const int x = LowWord(point), y = HighWord(point);
  for (int i = int(record->Controls.size()); i >= 1; --i) {
    const DuiControlRecord& control = record->Controls[i - 1];
    if (control.Enabled != 0 && PointInRectF(control.Rect, x, y)) {
      if (idOut) *idOut = control.Id;
      return i;
    }
  }
  return 0;
}

void DuiWindow::RouteMouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int& hitOut) {
  if (Composing != 0 && kit_.Settings().MouseWaitsWhileBusy) return;
  if (HandleSizingBorder(hwnd, message, lParam)) return;

  if (Capturing != 0) {
    Send(PressedIndex, message, wParam, lParam);
    if (message != WM_LBUTTONUP) return;
    ReleaseCapture();
    hitOut = HitTestControl(kit_, WindowIndex, lParam);
    const int pressed = PressedIndex;
    if (hitOut != 0 && hitOut == pressed) Send(hitOut, KitNotifyClick, 0, 0);
    // The capture ends before the click's handler runs: a handler that opens a
    // modal window or menu runs a nested loop, and a click it delivers once that
    // window has gone must reach its own control, not the one pressed before.
    PressedIndex = 0;
    Capturing = 0;
    if (hitOut != 0 && hitOut == pressed) {
      if (IsCaptionIcon(hitOut)) ShowSystemMenu(LowWord(lParam), HighWord(lParam));
      CallControlEvent(OnClick, hitOut);
    }
    return;
  }

  const int hit = HitTestControl(kit_, WindowIndex, lParam);
  hitOut = hit;

  if (HoverIndex != 0 && HoverIndex != hit) {
    const DuiControlRecord* former = kit_.Registry.ControlAt(WindowIndex, HoverIndex);
    if (former && former->Enabled != 0) {
      const int leaving = HoverIndex;
      SendPaint(leaving, PaintMouseLeft);
      CallControlEvent(OnMouseLeave, leaving);
    }
  }

  if (hit > 0) {
    DuiControlRecord* control = kit_.Registry.ControlAt(WindowIndex, hit);
    if (message == WM_LBUTTONDOWN) {
      if (IsCaptionIcon(hit) || (control->Kind == KindCaptionButton && control->Object->UserData() == 0)) {
        // The icon and the caption buttons take no focus but are pressed like buttons. A window
        // brought back keeps the keyboard on the control that had it: a Return typed there then
        // never minimises or closes the window again.
        Capturing = 1;
        PressedIndex = hit;
        SetCapture(hwnd);
        platform::win::KeepFocusAtPress(WidgetFromWindow(hwnd));
      } else if (control->Focusable != 0 && control->Object->UserData() == 0) {
        FocusMarks = 0;
        Capturing = 1;
        PressedIndex = hit;
        SetCapture(hwnd);
        const int former = FocusIndex;
        FocusIndex = hit;
        const DuiControlRecord* old = kit_.Registry.ControlAt(WindowIndex, former);
        if (former != 0 && former != hit && old && old->Enabled != 0) {
          SendPaint(former, PaintFocusLost);
          CallControlEvent(OnFocusLost, former);
        }
        CallControlEvent(OnFocusGained, hit);
        TakeSystemFocus();
      } else if (!(NoBackgroundDrag & 1)) {
        SendMessage(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
      }
    }
    Send(hit, message, wParam, lParam);
    control = kit_.Registry.ControlAt(WindowIndex, hit);
    if (control && control->Object) {
      const int cursor = control->Object->Cursor();
      if (cursor != 0 && cursor != IDC_ARROW) SetCursor(LoadCursor(nullptr, cursor));
      if (message == WM_MOUSEMOVE && hit != HoverIndex) {
        CallControlEvent(OnMouseEnter, hit);
        control = kit_.Registry.ControlAt(WindowIndex, hit);
        if (control && !control->Object->TooltipText().empty())
          control->Object->ApplyTooltip(control->Object->TooltipText());
      }
    }
  } else if (message == WM_LBUTTONDOWN) {
    TakeSystemFocus();
    if (!(NoBackgroundDrag & 1)) SendMessage(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
  }
  HoverIndex = hit;
}

}  // namespace uikit
