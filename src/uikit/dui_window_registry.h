#pragma once
// The window registry of one kit instance: a 1-based, dense list of the
// attached windows' records, each with its controls in z-order (last on top).
// Windows and controls are addressed by these positions; a detach renumbers
// the windows behind the removed one.
#include <memory>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/win.h"
#include "uikit/kit_geometry.h"

namespace uikit {

class DuiControl;
class DuiWindow;

// Control kinds as stored in the control record and passed to event routines.
enum DuiKind : int {
  KindCaptionButton = 1,
  KindButton = 2,
  KindLabel = 3,
  KindPicture = 4,
  KindImageButton = 7,
  KindList = 8,
  KindEdit = 9,
  KindCheckBox = 10,
  KindScrollOrTab = 13,
};

// The host window's entry for one control.
struct DuiControlRecord {
  platform::win::HWND HostWindow = nullptr;
  KitRect Rect;  // the host's copy, kept equal to the control's by Move
  int Id = 0;
  DuiControl* Object = nullptr;  // the host reaches the control and its HandleMessage here
  int Kind = 0;
  int Enabled = 0;  // bit 0: painted, hit-tested, receives ordinary messages
  int Focusable = 0;
};

struct DuiWindowRecord {
  platform::win::RECT WindowRect{};  // screen coordinates, refreshed on move and size
  platform::win::WNDPROC KitProc = nullptr;
  DuiWindow* Owner = nullptr;
  int AnimateControls = 1;
  int StretchSkin = 0;
  int Alpha = -1;  // -1: not layered
  platform::win::HWND Hwnd = nullptr;
  platform::win::HDC WindowDC = nullptr;
  platform::win::HDC LayerDC = nullptr;
  platform::win::HDC BackDC = nullptr;
  platform::win::HDC FrameDC = nullptr;
  platform::gdip::GpGraphics* LayerGraphics = nullptr;
  platform::gdip::GpGraphics* BackGraphics = nullptr;
  platform::gdip::GpGraphics* FrameGraphics = nullptr;
  std::vector<DuiControlRecord> Controls;

  bool IsLayered() const { return Alpha != -1; }
  int WindowWidth() const { return WindowRect.right - WindowRect.left; }
  int WindowHeight() const { return WindowRect.bottom - WindowRect.top; }
};

class DuiWindowRegistry {
 public:
  int Count() const { return static_cast<int>(records_.size()); }

  // 1-based; null for an index outside the registry.
  DuiWindowRecord* At(int windowIndex) const;
  // The control at a 1-based position of a window; null when either index is invalid.
  DuiControlRecord* ControlAt(int windowIndex, int controlIndex) const;

  // Appends a record and returns its index.
  int Append(std::unique_ptr<DuiWindowRecord> record);
  // Removes a record; the records behind it move up by one.
  void RemoveAt(int windowIndex);

  bool IsValidWindowIndex(int windowIndex, int controlIndex, bool checkControl) const;
  int WindowIndexByHandle(platform::win::HWND hwnd) const;
  int ControlIndexById(int windowIndex, int controlId) const;
  // The first positive id that the window's controls do not use.
  int FreeControlId(int windowIndex) const;

 private:
  std::vector<std::unique_ptr<DuiWindowRecord>> records_;
};

}  // namespace uikit
