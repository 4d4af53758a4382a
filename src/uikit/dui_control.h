#pragma once
// Base of every drawn control. A control is a rectangle on a kit host window:
// the host paints it, hit-tests it and hands it every message through
// HandleMessage. A control finds its host by the window index it stores.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/win.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_geometry.h"
#include "uikit/kit_window_ref.h"

namespace uikit {

class KitInstance;

// Kit notifications delivered through the host.
constexpr platform::win::UINT KitNotifyClick = 0x6C8F4;
constexpr platform::win::UINT KitNotifyDisabled = 0x6C8F6;
constexpr platform::win::UINT KitNotifyEnabled = 0x6C8F7;
constexpr platform::win::UINT KitNotifyNextPage = 0x6C8F8;
// Paint requests: lParam of a WM_PAINT sent to a control.
constexpr platform::win::LPARAM PaintOrdinary = -1;
constexpr platform::win::LPARAM PaintFocusLost = 2;
constexpr platform::win::LPARAM PaintMouseLeft = 1;
constexpr platform::win::LPARAM PaintSizingBorder = 0;
// Control timer ids are unique in the process and lie above this value, clear
// of the fade-in timer and of the small ids applications give their own timers.
constexpr std::uintptr_t kControlTimerIdBase = 0x7F000000;
inline bool IsControlTimerId(std::uintptr_t id) { return id >= kControlTimerIdBase; }

class DuiControl {
 public:
  // Extra routine hooked on one message, called after HandleMessage with
  // (window index, control index, wParam, lParam, paint flag).
  using MessageCallback = std::function<void(int, int, platform::win::WPARAM, platform::win::LPARAM, int)>;

  explicit DuiControl(KitInstance& kit);
  virtual ~DuiControl();
  DuiControl(const DuiControl&) = delete;
  DuiControl& operator=(const DuiControl&) = delete;

  // Attaches the control to a host window of this kit instance, on top of the
  // others, with the first free id. Nothing when already created; a host that
  // is no window of this instance leaves the control unattached.
  void Create(KitWindowRef host, const KitRect& rect, int kind, int enabled, int focusable,
              int cursor = platform::win::IDC_ARROW);

  int GetWindowIndex() const { return windowIndex_; }
  // The window the control is drawn on (none before Create).
  KitWindowRef Host() const;
  KitRect GetRect() const { return rect_; }
  int GetId() const { return id_; }
  int UserData(std::optional<int> value = {});
  int Left(std::optional<int> x = {});
  int Top(std::optional<int> y = {});
  int Width(std::optional<int> width = {});
  int Height(std::optional<int> height = {});
  int Enabled(std::optional<int> value = {});
  void Move(std::optional<int> left, std::optional<int> top = {}, std::optional<int> width = {},
            std::optional<int> height = {}, bool redraw = true);
  void Redraw();
  // Place 1 puts the control on top; any other place directly after the
  // caption buttons that open the list.
  void SetZOrder(int place = 1, bool redraw = true);
  std::string Tooltip(std::optional<std::string> text = {}, bool apply = false);
  bool HasFocus() const;
  int Focusable(std::optional<int> value = {});
  bool Remove();
  int Cursor(std::optional<int> value = {});
  std::string Tag(std::optional<std::string> text = {});
  bool IsCreated() const { return windowIndex_ > 0 && id_ > 0; }
  int Visible(std::optional<int> value = {});
  void Hide() { visible_ = 0; }
  void Show() { visible_ = 1; }
  // Visible, Hide and Show leave the screen as it was; this also draws the change: a
  // control shown is painted, a control hidden leaves its place painted again without it
  // (the background and the controls beneath), so what the window shows is its state.
  void ShowOnScreen(bool shown);
  // A second routine for the same message replaces the first.
  void SetMessageCallback(platform::win::UINT message, MessageCallback routine);
  void ApplyTooltip(const std::string& text);

  // The host delivers every message here.
  virtual platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                               platform::win::WPARAM wParam, platform::win::LPARAM lParam,
                                               int windowIndex, int controlIndex, int paintFlag) = 0;

  // Id of the control's own timer (fades, animation). It belongs to the control
  // object, so it keeps reaching this control when the window or control
  // positions change.
  std::uintptr_t TimerId() const { return timerId_; }

  const std::vector<std::pair<platform::win::UINT, MessageCallback>>& MessageCallbacks() const {
    return messageCallbacks_;
  }
  const std::string& TooltipText() const { return tooltipText_; }
  bool ToolRegistered() const { return toolRegistered_; }
  KitInstance& Kit() const { return kit_; }

 protected:
  // The host record of this control, null when not attached.
  DuiWindowRecord* HostRecord() const;
  DuiControlRecord* OwnRecord() const;
  int OwnIndex() const;
  // Called by Move once the rectangle has changed, before the repaint: a control
  // that keeps places derived from its rectangle sets them again here.
  virtual void Moved() {}
  // The mouse position of the message being handled, in host client
  // coordinates (the screen cursor minus the host's window rectangle).
  platform::win::POINT CursorInHost() const;

 private:
  friend class DuiWindow;
  friend struct ControlAttachment;  // the host's removal and renumbering

  KitInstance& kit_;
  int userData_ = 0;
  int windowIndex_ = 0;
  int id_ = 0;
  std::string tooltipText_;
  int cursor_ = 0;
  std::string tag_;
  KitRect rect_;
  std::vector<std::pair<platform::win::UINT, MessageCallback>> messageCallbacks_;
  int visible_ = 0;
  bool toolRegistered_ = false;
  std::uintptr_t timerId_;
};

}  // namespace uikit
