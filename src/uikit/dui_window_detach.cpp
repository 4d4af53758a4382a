// Ending an attachment, removing controls and the kit's partial repaint.
#include "uikit/caption_button.h"
#include "uikit/draw_primitives.h"
#include "uikit/dui_control.h"
#include "uikit/dui_picture.h"
#include "uikit/dui_window.h"
#include "uikit/kit_buffers.h"
#include "uikit/kit_instance.h"
#include "uikit/kit_tooltip.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {

// What the host changes in a control object when it leaves or moves in the registry.
struct ControlAttachment {
  static void Clear(DuiControl& control) {
    control.windowIndex_ = 0;
    control.id_ = 0;
  }
  static void Renumber(DuiControl& control, int windowIndex) { control.windowIndex_ = windowIndex; }
};

namespace {

// Takes the control's record out of the list, keeping the window's stored
// positions on the same controls, and stops the control's timer.
bool TakeOutRecord(KitInstance& kit, int windowIndex, int controlId, bool sendDestroy, bool repaint) {
  const int position = kit.Registry.ControlIndexById(windowIndex, controlId);
  if (position == 0) return false;
  DuiWindowRecord* record = kit.Registry.At(windowIndex);
  DuiWindow* window = record->Owner;
  if (window) {
    if (window->Capturing == 1) {
      window->Capturing = 0;
      ReleaseCapture();
    }
    window->FocusIndex = AdjustControlReference(window->FocusIndex, position);
    window->HoverIndex = AdjustControlReference(window->HoverIndex, position);
    window->PressedIndex = AdjustControlReference(window->PressedIndex, position);
    DuiControlRecord* control = kit.Registry.ControlAt(windowIndex, position);
    if (window->TooltipWindow && control->Object && control->Object->ToolRegistered())
      KitTooltip(window->TooltipWindow).RemoveTool(record->Hwnd, controlId);
  }
  if (sendDestroy) DispatchControlMessage(kit, windowIndex, position, record->Hwnd, WM_DESTROY, 0, 0, 1, 0);
  // The destroy handler may have changed the list; find the control again.
  const int now = kit.Registry.ControlIndexById(windowIndex, controlId);
  if (now == 0) return true;
  DuiControlRecord& control = record->Controls[now - 1];
  const KitRect area = control.Rect;
  if (DuiControl* object = control.Object) {
    KillTimer(record->Hwnd, object->TimerId());
    ControlAttachment::Clear(*object);
  }
  record->Controls.erase(record->Controls.begin() + (now - 1));
  if (repaint) RedrawRect(kit, windowIndex, area, true);
  return true;
}

}  // namespace

int AdjustControlReference(int value, int removedPosition) {
  if (value == 0 || value < removedPosition) return value;
  if (value == removedPosition) return 0;
  return value - 1;
}

bool RemoveControl(KitInstance& kit, int windowIndex, int controlId) {
  return TakeOutRecord(kit, windowIndex, controlId, true, true);
}

void ForgetControl(KitInstance& kit, int windowIndex, int controlId) {
  TakeOutRecord(kit, windowIndex, controlId, false, false);
}

void DuiWindow::Detach(HWND hwnd) {
  if (!OldProc) return;
  LeaveWindowTabChain(hwnd);
  DuiWindowRecord* record = Record();
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OldProc));
  FocusMarks = 0;
  RemoveProp(hwnd, kWindowProperty);
  Mnemonics.clear();
  HoverIndex = 0;
  FocusIndex = 0;
  if (Capturing != 0) {
    Capturing = 0;
    PressedIndex = 0;
    ReleaseCapture();
  }
  if (!record) {
    OldProc = nullptr;
    WindowIndex = 0;
    return;
  }
  // Top of the z-order first; the window is going away, so no repaints.
  while (!record->Controls.empty()) TakeOutRecord(kit_, WindowIndex, record->Controls.back().Id, true, false);

  DuiWindowRecord copy = std::move(*record);
  if (copy.Hwnd == hwnd) {
    kit_.Registry.RemoveAt(WindowIndex);
    // Windows behind the removed one move up: renumber them and their controls.
    for (int index = kit_.Registry.Count(); index >= 1; --index) {
      DuiWindowRecord* other = kit_.Registry.At(index);
      for (DuiControlRecord& control : other->Controls)
        if (control.Object) ControlAttachment::Renumber(*control.Object, index);
      if (other->Owner) other->Owner->WindowIndex = index;
    }
  }
  if (TooltipWindow) DestroyWindow(TooltipWindow);
  TooltipWindow = nullptr;
  Skin.Dispose();

  FreeBuffers(copy);
  if (copy.WindowDC) ReleaseDC(copy.Hwnd, copy.WindowDC);
  KillTimer(copy.Hwnd, KitFadeInTimerId);
  OldProc = nullptr;
  // A detached object must not reach the window that now has its former index.
  WindowIndex = 0;
  Composing = 0;
}

void DuiWindow::FreeBuffers(DuiWindowRecord& record) {
  if (record.IsLayered()) ReleaseBuffer(record.LayerDC, LayerBitmap, LayerOldBitmap, record.LayerGraphics);
  ReleaseBuffer(record.BackDC, BackBitmap, BackOldBitmap, record.BackGraphics);
  ReleaseBuffer(record.FrameDC, FrameBitmap, FrameOldBitmap, record.FrameGraphics);
}

void DuiWindow::DetachNow() {
  if (DuiWindowRecord* record = Record()) Detach(record->Hwnd);
}

void RedrawRect(KitInstance& kit, int windowIndex, const KitRect& rect, bool present, bool restoreBackground) {
  DuiWindowRecord* record = kit.Registry.At(windowIndex);
  if (!record || !record->Owner || record->Owner->Composing == 1) return;
  const int x = Trunc(rect.x), y = Trunc(rect.y), w = Trunc(rect.width), h = Trunc(rect.height);
  if (restoreBackground) BitBlt(record->FrameDC, x, y, w, h, record->BackDC, x, y, SRCCOPY);
  // Each control draws its whole self: held to the rectangle, so that one reaching beyond it
  // (a banner under a row of controls) does not cover, in the frame, the controls over it
  // that lie outside and are not drawn again here. The next whole present (an expose, a
  // message box closing) would show the frame so.
  for (size_t i = 0; i < record->Controls.size(); ++i) {
    const DuiControlRecord& control = record->Controls[i];
    if (control.Enabled == 0 || !RectsOverlap(control.Rect, rect)) continue;
    SetClipRect(record->FrameGraphics, rect, CombineReplace);
    DispatchControlMessage(kit, windowIndex, int(i) + 1, record->Hwnd, WM_PAINT, 0, -1, 0, 0);
  }
  ResetClip(record->FrameGraphics);
  // The restored background has no frame lines; bring them back where the rectangle touches them.
  RepairFrameBand(kit, windowIndex, rect, true);
  if (!present) return;
  if (!record->IsLayered()) {
    BitBlt(record->WindowDC, x, y, w, h, record->FrameDC, x, y, SRCCOPY);
  } else {
    BitBlt(record->LayerDC, x, y, w, h, record->FrameDC, x, y, SRCCOPY);
    PresentLayeredWindow(record->Hwnd, record->LayerDC, record->WindowWidth(), record->WindowHeight());
  }
}

}  // namespace uikit
