// The kit window procedure: registry upkeep, control dispatch, size and timer
// handling, the keyboard focus model and the Alt+letter mnemonics.
#include <algorithm>
#include <cctype>

#include "platform/win/tab_chain.h"
#include "uikit/caption_button.h"
#include "uikit/control_paint.h"
#include "uikit/dui_control.h"
#include "uikit/dui_picture.h"
#include "uikit/dui_window.h"
#include "uikit/kit_buffers.h"
#include "uikit/kit_instance.h"
#include "uikit/sizing_border.h"
#include "uikit/system_menu.h"
#include "uikit/window_effects.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

// GetKeyState sets the high bit while the key is down, which makes its signed result negative. It
// gives the state as of the message being handled, not of this instant.
bool ControlKeyDown() { return GetKeyState(VK_CONTROL) < 0; }

// The low four bits of a system command carry extra data, so they are masked off first: SC_SIZE +
// 8 is 0xF008, and 0xF008 & 0xFFF0 gives 0xF000, which is Size.
KitSystemCommand SystemCommandOf(WPARAM wParam) {
  switch (wParam & 0xFFF0) {
    case SC_RESTORE: return KitSystemCommand::Restore;
    case SC_MAXIMIZE: return KitSystemCommand::Maximize;
    case SC_MINIMIZE: return KitSystemCommand::Minimize;
    case SC_MOVE: return KitSystemCommand::Move;
    case SC_SIZE: return KitSystemCommand::Size;
    case SC_CLOSE: return KitSystemCommand::Close;
    default: return KitSystemCommand::Other;
  }
}

// Reads Shift, Ctrl and Alt (VK_MENU) at the time of the call. OnChar passes a character code in
// the key field, the other callers a virtual key.
KitKeyEvent KeyEvent(int key, int focusedId) {
  return KitKeyEvent{key, focusedId, GetKeyState(VK_SHIFT) < 0, ControlKeyDown(), GetKeyState(VK_MENU) < 0};
}

}  // namespace

// The object is found through a window property. Detach removes that property, so a message that
// still arrives here afterwards gets the default handling and never touches the object.
LRESULT KitWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* window = static_cast<DuiWindow*>(GetProp(hwnd, kWindowProperty));
  if (!window) return DefWindowProc(hwnd, message, wParam, lParam);
  return window->WindowProc(hwnd, message, wParam, lParam);
}

// The hook comes first, even for messages with a fixed result. Its answer is final unless it is
// -1, so a hook cannot return -1 as a real result. A fixed result then keeps the message from the
// old procedure.
LRESULT PassMessageOn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::optional<LRESULT> fixedResult,
                      const MessageHookRoutine& hook, WNDPROC oldProc) {
  if (hook) {
    const LRESULT answer = hook(hwnd, message, wParam, lParam);
    if (answer != -1) return answer;
  }
  if (fixedResult) return *fixedResult;
  if (!oldProc) return DefWindowProc(hwnd, message, wParam, lParam);
  return CallWindowProc(oldProc, hwnd, message, wParam, lParam);
}

// Single entry for messages to a control: the control object handles the message first, then the
// callback registered for it. controlIndex is a position counted from 1. The callback's outcome
// does not change the result, which is the control's own.
LRESULT DispatchControlMessage(KitInstance& kit, int windowIndex, int controlIndex, HWND hwnd, UINT message,
                               WPARAM wParam, LPARAM lParam, int paintFlag, int options) {
  DuiControlRecord* record = kit.Registry.ControlAt(windowIndex, controlIndex);
  if (!record || !record->Object) return 0;
  DuiControl* control = record->Object;
  // Disabled or invisible controls get nothing and answer 0, unless bit 0 of options is set.
  if (!(options & 1) && (!(record->Enabled & 1) || control->Visible() == 0)) return 0;
  const LRESULT result = control->HandleMessage(hwnd, message, wParam, lParam, windowIndex, controlIndex, paintFlag);
  // Only the first entry for the message runs. Leaving the loop right after the call also means
  // the list is not walked further once the routine may have changed it.
  for (const auto& entry : control->MessageCallbacks()) {
    if (entry.first != message) continue;
    const DuiControl::MessageCallback routine = entry.second;  // it may replace itself
    if (routine) routine(windowIndex, controlIndex, wParam, lParam, paintFlag);
    break;
  }
  return result;
}

// Looks the window up on each call and passes options 0, so a disabled or hidden control is
// skipped. Callers may use it after a handler has changed the list, provided the position is still
// the one they mean.
LRESULT DuiWindow::Send(int controlIndex, UINT message, WPARAM wParam, LPARAM lParam, int paintFlag) {
  DuiWindowRecord* record = Record();
  if (!record) return 0;
  return DispatchControlMessage(kit_, WindowIndex, controlIndex, record->Hwnd, message, wParam, lParam, paintFlag, 0);
}

// The event data is gathered before the call, and the routine runs from a copy, so that a handler
// may replace the callback member while it is running. Callers that go on using a record must
// fetch it again afterwards.
void DuiWindow::CallControlEvent(const ControlCallback& routine, int controlIndex) {
  if (!routine) return;
  DuiControlRecord* control = kit_.Registry.ControlAt(WindowIndex, controlIndex);
  DuiWindowRecord* record = Record();
  if (!control || !record) return;
  const ControlCallback copy = routine;
  copy(KitControlEvent{control->Id, control->Object, control->Kind});
}

int DuiWindow::FocusedControlId() const {
  const DuiControlRecord* control = kit_.Registry.ControlAt(WindowIndex, FocusIndex);
  return control ? control->Id : 0;
}

// Both id and object must match. Id 0 is ruled out because a control taken out of its window has
// its id cleared to 0.
bool DuiWindow::IsCaptionIcon(int controlIndex) const {
  const DuiControlRecord* control = kit_.Registry.ControlAt(WindowIndex, controlIndex);
  return control && Icon && Icon->GetId() != 0 && control->Id == Icon->GetId() && control->Object == Icon.get();
}

// Reads OldProc at the time of the call. After Detach it is null and the message would end in
// DefWindowProc, which is why WM_DESTROY does not go through here.
LRESULT DuiWindow::PassOn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::optional<LRESULT> fixed) {
  return PassMessageOn(hwnd, message, wParam, lParam, fixed, MessageHook, OldProc);
}

// Does nothing when the window already has the focus, so no needless WM_KILLFOCUS goes out. The
// one sent here carries 0 in wParam and so does not name the window that takes over.
void DuiWindow::TakeSystemFocus() {
  DuiWindowRecord* record = Record();
  if (!record) return;
  const HWND focus = GetFocus();
  if (focus == record->Hwnd) return;
  if (focus) SendMessage(focus, WM_KILLFOCUS, 0, 0);
  SetFocus(record->Hwnd);
}

void DuiWindow::ShowSystemMenu(int x, int y) {
  DuiWindowRecord* record = Record();
  if (!record) return;
  // Turns window coordinates into screen coordinates with a small offset: a click at (8, 6) in a
  // window at (100, 50) opens the menu at (113, 66). The uikit:: prefix is needed, since the plain
  // name would find this method.
  uikit::ShowSystemMenu(record->Hwnd, record->WindowRect.left + x + 5, record->WindowRect.top + y + 10);
}

LRESULT DuiWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Can be null, so each case that uses the record tests it first.
  DuiWindowRecord* record = Record();
  switch (message) {
    case WM_DESTROY: {
      TrackingLeave = 0;
      // Detach sets OldProc to null; it is saved here so that the former procedure still receives
      // WM_DESTROY.
      const WNDPROC restored = OldProc;
      Detach(hwnd);
      return PassMessageOn(hwnd, message, wParam, lParam, {}, MessageHook, restored);
    }
    case WM_MOVE:
    case WM_EXITSIZEMOVE:
      // The stored rectangle is what the system menu and the mouse wheel use to convert
      // coordinates, so it must follow every move.
      if (record) GetWindowRect(hwnd, &record->WindowRect);
      return PassOn(hwnd, message, wParam, lParam);
    case WM_SIZE:
      if (record) GetWindowRect(hwnd, &record->WindowRect);
      // The masks keep the sizes positive even if the words come back sign-extended.
      OnSize(hwnd, LowWord(lParam) & 0xFFFF, HighWord(lParam) & 0xFFFF);
      return PassOn(hwnd, message, wParam, lParam, 0);
    case WM_ACTIVATE:
      // FocusIndex is left alone on deactivation, so the same control gets its focus event back
      // when the window is activated again.
      if (FocusIndex != 0 && kit_.Settings().FocusEventsOnActivation) {
        if (wParam == 0) {
          SendPaint(FocusIndex, PaintFocusLost);
          CallControlEvent(OnFocusLost, FocusIndex);
        } else {
          SendPaint(FocusIndex, PaintOrdinary);
          CallControlEvent(OnFocusGained, FocusIndex);
        }
      }
      return PassOn(hwnd, message, wParam, lParam);
    case WM_KILLFOCUS:
      // The focus is dropped only while this window is still the active one. When the user
      // switches to another window FocusIndex stays, and the keyboard returns to the same control.
      if (FocusIndex != 0 && GetActiveWindow() == hwnd) {
        DuiControlRecord* focused = kit_.Registry.ControlAt(WindowIndex, FocusIndex);
        if (focused && focused->Object->UserData() == 0) {
          const int former = FocusIndex;
          // Cleared before the repaint, so the window no longer names the control as focused while
          // it is drawn.
          FocusIndex = 0;
          SendPaint(former, PaintFocusLost);
        }
      }
      return PassOn(hwnd, message, wParam, lParam);
    case WM_SETTEXT:
      DrawTitle(lParam ? reinterpret_cast<const char*>(lParam) : "", true, true);
      return PassOn(hwnd, message, wParam, lParam);
    case WM_PAINT:
      // Painting only copies the finished frame; no control draws here. The fixed result 0 keeps
      // the old procedure from painting over it, though the hook still sees the message.
      if (record) PaintWindowFromFrame(hwnd, record->FrameDC);
      return PassOn(hwnd, message, wParam, lParam, 0);
    case WM_CLOSE:
      // A close asked for while an effect plays waits for it to end.
      if (EffectRunning) {
        CloseRequested = 1;
        return 0;
      }
      if (CloseEffect != 0) {
        PlayCloseEffect(kit_, WindowIndex, CloseEffect);
        // The window may be gone once the effect has played; then there is nothing left to pass
        // the message to.
        if (!IsWindow(hwnd)) return 0;
      }
      return PassOn(hwnd, message, wParam, lParam);
    case WM_GETMINMAXINFO: {
      // The maximised size and position come from the work area, so that a maximised window leaves
      // the taskbar uncovered. The minimum depends on how many caption buttons must fit.
      if (record) GetWindowRect(hwnd, &record->WindowRect);
      RECT work{};
      SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
      if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
        info->ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
        info->ptMaxPosition = POINT{work.left, work.top};
        const TrackSize minimum = MinimumTrackSize(int(CaptionButtons.size()), CaptionFlags);
        info->ptMinTrackSize = POINT{minimum.width, minimum.height};
      }
      return PassOn(hwnd, message, wParam, lParam, 0);
    }
    case WM_NCCALCSIZE:
      // The proposed rectangle is left unchanged, so the client area covers the whole window and
      // no system frame remains. The coordinate conversions in this file rely on that.
      if (wParam == 1) return 1;
      return PassOn(hwnd, message, wParam, lParam);
    case WM_NCACTIVATE:
      // Answering 1 lets the deactivation go ahead, while not passing the message on keeps the
      // default procedure from drawing a system caption. A minimised window being activated does
      // get the default handling.
      if (wParam == 0) return 1;
      if (IsIconic(hwnd)) return PassOn(hwnd, message, wParam, lParam);
      return 0;
    // The key messages are passed on after the kit's handling, even when the application's key
    // routine has claimed the key.
    case WM_KEYDOWN: OnKeyDown(hwnd, int(wParam), lParam); return PassOn(hwnd, message, wParam, lParam);
    case WM_KEYUP: OnKeyUp(hwnd, int(wParam), lParam); return PassOn(hwnd, message, wParam, lParam);
    case WM_CHAR: OnChar(hwnd, int(wParam), lParam); return PassOn(hwnd, message, wParam, lParam);
    case WM_SYSKEYDOWN: OnSysKeyDown(hwnd, int(wParam), lParam); return PassOn(hwnd, message, wParam, lParam);
    // The command is offered as a system command first and then passed on as itself. An id such as
    // 100 masks to 96 and reaches OnSystemCommand as Other.
    case WM_COMMAND: SendMessage(hwnd, WM_SYSCOMMAND, wParam, 0); return PassOn(hwnd, message, wParam, lParam);
    case WM_SYSCOMMAND:
      if (OnSystemCommand) {
        // A true answer swallows the command: neither the hook nor the old procedure sees it.
        const SystemCommandCallback copy = OnSystemCommand;
        if (copy(SystemCommandOf(wParam))) return 0;
      }
      return PassOn(hwnd, message, wParam, lParam);
    case WM_TIMER: OnTimer(hwnd, wParam, lParam); return PassOn(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE: {
      // A leave request is good for one WM_MOUSELEAVE only. The flag avoids asking on each move;
      // it is cleared on leaving, and a failed request is tried again at the next move.
      if (!(TrackingLeave & 1)) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = hwnd;
        TrackingLeave = TrackMouseEvent(&track);
      }
      int hit = 0;
      RouteMouse(hwnd, message, wParam, lParam, hit);
      return PassOn(hwnd, message, wParam, lParam);
    }
    case WM_LBUTTONDOWN: {
      // Stays 0 when RouteMouse returns early: while the window is busy, on the sizing border, or
      // during a capture. No control event is raised then.
      int hit = 0;
      RouteMouse(hwnd, message, wParam, lParam, hit);
      // KitMarker in wParam tells a double click, resent by WM_LBUTTONDBLCLK below, from a plain
      // press.
      if (hit == 0 && wParam == WPARAM(KitMarker)) {
        // A double click on the top band toggles maximise when there is a maximise button.
        if (HighWord(lParam) <= 24 && (CaptionFlags & CaptionMaximize))
          PostMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
      } else if (hit != 0 && wParam == WPARAM(KitMarker)) {
        // RouteMouse has already given the control the press; the double click follows it.
        // OnDoubleClick then takes the place of OnMouseDown.
        Send(hit, WM_LBUTTONDBLCLK, WPARAM(KitMarker), lParam);
        CallControlEvent(OnDoubleClick, hit);
      } else if (hit != 0) {
        CallControlEvent(OnMouseDown, hit);
      }
      return PassOn(hwnd, message, wParam, lParam);
    }
    case WM_LBUTTONUP: {
      int hit = 0;
      RouteMouse(hwnd, message, wParam, lParam, hit);
      // For a captured press, OnClick has already run inside RouteMouse. The event goes to the
      // control under the pointer, so a release over another control raises OnMouseUp there
      // without a click.
      if (hit != 0) CallControlEvent(OnMouseUp, hit);
      return PassOn(hwnd, message, wParam, lParam);
    }
    // The system sends this in place of the second press, so it is replayed as a marked press.
    // Fast clicking thus still presses buttons each time.
    case WM_LBUTTONDBLCLK: SendMessage(hwnd, WM_LBUTTONDOWN, WPARAM(KitMarker), lParam); return 0;
    case WM_RBUTTONDOWN: {
      int hit = 0;
      RouteMouse(hwnd, message, wParam, lParam, hit);
      if (hit != 0) {
        if (IsCaptionIcon(hit)) ShowSystemMenu(LowWord(lParam), HighWord(lParam));
        CallControlEvent(OnRightDown, hit);
      }
      return PassOn(hwnd, message, wParam, lParam);
    }
    case WM_RBUTTONUP: {
      int hit = 0;
      RouteMouse(hwnd, message, wParam, lParam, hit);
      if (hit != 0) CallControlEvent(OnRightUp, hit);
      return PassOn(hwnd, message, wParam, lParam);
    }
    case WM_MOUSEWHEEL: OnMouseWheel(hwnd, message, wParam, lParam); return PassOn(hwnd, message, wParam, lParam);
    case WM_MOUSELEAVE:
      // The system drops the request once it has reported the leave, so the next move has to ask
      // again.
      TrackingLeave = 0;
      if (HoverIndex != 0) {
        SendPaint(HoverIndex, PaintMouseLeft);
        HoverIndex = 0;
      }
      ReleaseCapture();
      return PassOn(hwnd, message, wParam, lParam);
    // The three kit messages are answered directly and are not shown to the hook.
    case KitMsgSetMnemonic: return SetMnemonic(int(wParam), int(lParam));
    case KitMsgGetSkinImage: return reinterpret_cast<LRESULT>(Skin.GetHandle());
    case KitMsgGetThemeColour: return LRESULT(ThemeColour);
    default: return PassOn(hwnd, message, wParam, lParam);
  }
}

// Rebuilds the buffers for the new size, lets the application lay out its controls, then composes.
// OnSized has to come before Compose so that moved controls are drawn at their new places.
void DuiWindow::OnSize(HWND hwnd, int width, int height) {
  if (width == 0 && height == 0) return;  // minimised
  DuiWindowRecord* record = Record();
  if (!record) return;
  Width = width;
  Height = height;
  // The frame buffer is made as large as the largest window the screen allows; a window
  // sized past that (no window manager keeps it within the screen) would stay unpainted
  // beyond it, so the buffer grows with it.
  const int maxWidth = GetSystemMetrics(SM_CXMAXTRACK), maxHeight = GetSystemMetrics(SM_CYMAXTRACK);
  // Each side grows on its own: with a limit of 1940 x 1100, a window of 2500 x 900 gets a frame
  // of 2500 x 1100.
  if (width > maxWidth || height > maxHeight)
    MakeBufferBitmap(std::max(width, maxWidth), std::max(height, maxHeight), record->FrameDC, FrameBitmap,
                     FrameOldBitmap, record->FrameGraphics);
  // Unlike the frame, this buffer is made at exactly the window's size on each change.
  MakeBufferBitmap(width, height, record->BackDC, BackBitmap, BackOldBitmap, record->BackGraphics);
  if (record->IsLayered())
    MakeBufferBitmap(width, height, record->LayerDC, LayerBitmap, LayerOldBitmap, record->LayerGraphics);
  if (OnSized) {
    const SizedCallback copy = OnSized;
    copy(width, height);
  }
  Compose(nullptr, ThemeColour, false);
}

// Sorts a tick by owner: first the fade-in, then a control's timer, then strays. Ticks other than
// the fade's are ignored while the window is composing; their timers keep running.
void DuiWindow::OnTimer(HWND hwnd, std::uintptr_t timerId, LPARAM lParam) {
  DuiWindowRecord* record = Record();
  if (!record) return;
  if (timerId == KitFadeInTimerId) {
    HDC target = record->WindowDC;
    // A layered window is shown from its layer buffer, so each tick presents what the tick before
    // blended, and the last tick presents the final blend.
    if (record->IsLayered()) {
      PresentLayeredWindow(hwnd, record->LayerDC, Width, Height);
      target = record->LayerDC;
    }
    // Clearing Composing is what lets RedrawRect and the control timers work again after the fade.
    if (FadeAlpha >= 255) {
      Composing = 0;
      KillTimer(hwnd, KitFadeInTimerId);
      FadeAlpha = 0;
    } else {
      // Starting from 0, five ticks give 51, 102, 153, 204 and 255, and the sixth ends the fade.
      // The step divides 255 exactly, so the value fits the BYTE below.
      FadeAlpha += 51;
      BLENDFUNCTION blend;
      blend.BlendOp = AC_SRC_OVER;
      blend.SourceConstantAlpha = BYTE(FadeAlpha);
      AlphaBlend(target, 0, 0, Width, Height, record->FrameDC, 0, 0, Width, Height, blend);
    }
    return;
  }
  if (Composing & 1) return;
  // Control timers belong to the control object, wherever it sits now.
  for (size_t i = 0; i < record->Controls.size(); ++i) {
    if (record->Controls[i].Object && record->Controls[i].Object->TimerId() == timerId) {
      // Returns at once, since the handler may have changed the list being walked.
      Send(int(i) + 1, WM_TIMER, WPARAM(timerId), lParam);
      return;
    }
  }
  // A control timer whose control left this window (removed) stops; the
  // application's own timers are only passed on, unless the group kills
  // every timer that names no control.
  if (IsControlTimerId(timerId) || kit_.Settings().KillStrayTimers) KillTimer(hwnd, timerId);
}

// The application's routine may claim the key; otherwise the control gets special handling by kind
// and then the plain WM_KEYDOWN. Without a focused control nothing happens.
void DuiWindow::OnKeyDown(HWND hwnd, int key, LPARAM lParam) {
  DuiControlRecord* focused = kit_.Registry.ControlAt(WindowIndex, FocusIndex);
  if (!focused) return;
  if (OnKeyDownRoutine) {
    const KeyCallback copy = OnKeyDownRoutine;
    if (copy(KeyEvent(key, focused->Id))) return;
    // The routine may have removed the control or moved the focus, so the earlier pointer must not
    // be used again.
    focused = kit_.Registry.ControlAt(WindowIndex, FocusIndex);
    if (!focused) return;
  }
  // Kept for the rest of the method, so that an OnClick handler that moves the focus does not
  // divert the repaint and the key to another control.
  const int index = FocusIndex;
  if (focused->Kind == KindEdit) {
    const bool clipboardKey = ControlKeyDown() && (key == 'A' || key == 'C' || key == 'V' || key == 'X');
    const bool editingKey = key == VK_DELETE || key == VK_HOME || key == VK_END || key == VK_LEFT || key == VK_RIGHT;
    // These keys go through the character path with KitMarker in lParam. The marker is needed
    // because the codes overlap with characters: VK_DELETE is 46, the same as a full stop.
    if (clipboardKey || editingKey) Send(index, WM_CHAR, WPARAM(key), KitMarker);
  } else if (key == VK_TAB && ControlKeyDown() && focused->Kind == KindScrollOrTab) {
    // OnKeyUp ignores Tab while Ctrl is held, so turning the page does not also move the focus.
    Send(index, KitNotifyNextPage, 0, 0);
  } else if ((key == VK_RETURN || key == VK_SPACE) && focused->Enabled != 0 && focused->Object->UserData() == 0) {
    // Same order as for a mnemonic: the control reacts, the application's handler runs, then the
    // control is repainted.
    Send(index, KitNotifyClick, 0, 0);
    CallControlEvent(OnClick, index);
    SendPaint(index, PaintOrdinary);
  }
  Send(index, WM_KEYDOWN, WPARAM(key), lParam);
}

// Tab moves the focus on release, and its release reaches neither OnKeyUpRoutine nor the control.
// Other keys are offered to the routine and then sent on.
void DuiWindow::OnKeyUp(HWND hwnd, int key, LPARAM lParam) {
  DuiControlRecord* focused = kit_.Registry.ControlAt(WindowIndex, FocusIndex);
  if (!focused) return;
  if (key != VK_TAB) {
    if (OnKeyUpRoutine) {
      const KeyCallback copy = OnKeyUpRoutine;
      if (copy(KeyEvent(key, focused->Id))) return;
    }
    Send(FocusIndex, WM_KEYUP, WPARAM(key), lParam);
    return;
  }
  if (ControlKeyDown()) return;
  // In a form's window the press already moved along the window's one chain.
  if (WalksTabAsOneChain(hwnd)) return;
  MoveFocusByTab();
}

// Moves forward only; Shift is not looked at. Disabled and non-focusable controls, those with user
// data set, caption buttons and the icon are passed over.
void DuiWindow::MoveFocusByTab() {
  DuiWindowRecord* record = Record();
  if (!record) return;
  const int count = int(record->Controls.size());
  int next = 0;
  // Every control is visited once, starting after the focused one and wrapping.
  for (int step = 0; step < count && next == 0; ++step) {
    // FocusIndex counts from 1, so used as a zero-based offset it already means the next control.
    // With 5 controls and focus on 4, the order is 5, 1, 2, 3, 4: the focused one comes last and
    // is chosen again if no other qualifies.
    const int index = (FocusIndex + step) % count + 1;
    const DuiControlRecord& candidate = record->Controls[index - 1];
    if (candidate.Enabled != 0 && candidate.Object->UserData() == 0 && candidate.Focusable != 0 &&
        candidate.Kind != KindCaptionButton && !IsCaptionIcon(index))
      next = index;
  }
  if (next == 0) return;
  FocusByTab(next);
}

// FocusIndex changes before any painting or event, so the handlers already see the new focus.
void DuiWindow::FocusByTab(int next) {
  const int former = FocusIndex;
  FocusIndex = next;
  if (const DuiControlRecord* old = kit_.Registry.ControlAt(WindowIndex, former); old && old->Enabled != 0) {
    SendPaint(former, PaintFocusLost);
    CallControlEvent(OnFocusLost, former);
  }
  // Must be set before the new control is painted. A mouse press on a focusable control clears it
  // again in RouteMouse.
  FocusMarks = 1;
  SendPaint(next, PaintOrdinary);
  CallControlEvent(OnFocusGained, next);
  TakeSystemFocus();
}

void DuiWindow::OnChar(HWND hwnd, int character, LPARAM lParam) {
  DuiControlRecord* focused = kit_.Registry.ControlAt(WindowIndex, FocusIndex);
  if (!focused) return;
  if (OnCharRoutine) {
    const KeyCallback copy = OnCharRoutine;
    if (copy(KeyEvent(character, focused->Id))) return;
  }
  // Uses the focus as it is now: if the routine moved it and answered false, the character goes to
  // the newly focused control.
  Send(FocusIndex, WM_CHAR, WPARAM(character), lParam);
}

// Works only while some control has the focus. Case is ignored, and the first entry with a usable
// control wins: if S belongs to a disabled control and then to an enabled one, the second is
// clicked.
void DuiWindow::OnSysKeyDown(HWND, int key, LPARAM) {
  if (!kit_.Registry.ControlAt(WindowIndex, FocusIndex)) return;
  const int wanted = std::tolower(key & 0xFF);
  const std::vector<MnemonicEntry> entries = Mnemonics;  // a click may change the table
  for (const MnemonicEntry& entry : entries) {
    if (std::tolower(entry.Character & 0xFF) != wanted) continue;
    // Entries hold ids, not positions, so they stay right when a removal shifts the list. An id
    // that is no longer there gives 0.
    const int index = kit_.Registry.ControlIndexById(WindowIndex, entry.ControlId);
    const DuiControlRecord* control = kit_.Registry.ControlAt(WindowIndex, index);
    if (!control || control->Enabled == 0 || control->Object->UserData() != 0) continue;
    Send(index, KitNotifyClick, 0, 0);
    CallControlEvent(OnClick, index);
    SendPaint(index, PaintOrdinary);
    return;
  }
}

// Keeps at most one entry per control, while several controls may share a letter. Character 0
// removes the entry; the result is 0 only when there was none to remove.
int DuiWindow::SetMnemonic(int controlId, int character) {
  for (auto it = Mnemonics.begin(); it != Mnemonics.end(); ++it) {
    if (it->ControlId != controlId) continue;
    if (character == 0) {
      Mnemonics.erase(it);
    } else {
      it->Character = character;
    }
    return 1;
  }
  if (character == 0) return 0;
  Mnemonics.push_back(MnemonicEntry{character, controlId});
  return 1;
}

void DuiWindow::OnMouseWheel(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DuiWindowRecord* record = Record();
  if (!record) return;
  // Wheel messages carry screen coordinates, unlike the other mouse messages. With the window at
  // (100, 50), a wheel at (130, 90) tests the point (30, 40).
  const int x = LowWord(lParam) - record->WindowRect.left;
  const int y = HighWord(lParam) - record->WindowRect.top;
  const int hit = HitTestControl(kit_, WindowIndex, MakeLong(x, y));
  // The wheel goes to the control under the pointer, not the focused one, and lParam still holds
  // screen coordinates.
  if (hit != 0) Send(hit, message, wParam, lParam, 0);
}

// A result of 1 means the border has taken the message and RouteMouse stops there. During a
// capture it stands aside, so that the pressed control keeps receiving the moves.
int DuiWindow::HandleSizingBorder(HWND hwnd, UINT message, LPARAM lParam) {
  if (FixedSize != 0 || Capturing != 0) return 0;
  if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN) return 0;
  if (IsZoomed(hwnd)) return 0;
  const int code = SizingHitTest(lParam, Width, Height);
  if (code == 0) return 0;
  if (HoverIndex != 0) SendPaint(HoverIndex, PaintSizingBorder);
  // Adding the border code to SC_SIZE starts the system's own sizing from that edge or corner.
  if (message == WM_LBUTTONDOWN) SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + WPARAM(code), 0);
  return 1;
}

}  // namespace uikit
