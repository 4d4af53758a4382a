#pragma once
// DuiWindow turns an ordinary top-level window into a self-drawn kit window:
// it subclasses the window, keeps three off-screen buffers (frame, background
// and, for layered windows, layer), enters the window in its kit instance's
// registry, routes mouse and keys to the drawn controls and composes the
// window image.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/win.h"
#include "uikit/dui_image.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_color.h"
#include "uikit/kit_events.h"
#include "uikit/kit_geometry.h"
#include "uikit/kit_window_ref.h"

namespace uikit {

class DuiCaptionButton;
class DuiControl;
class DuiPicture;
class KitInstance;

// Kit-private window messages.
constexpr platform::win::UINT KitMsgSetMnemonic = 0x2800;
constexpr platform::win::UINT KitMsgGetSkinImage = 0x2801;
constexpr platform::win::UINT KitMsgGetThemeColour = 0x2802;
// Timer id of the fade-in show effect (the same number as KitNotifyClick).
constexpr std::uintptr_t KitFadeInTimerId = 0x6C8F4;
// wParam of WM_LBUTTONDOWN marking a double click; lParam of WM_CHAR marking an
// editing key sent to a text box as a virtual key.
constexpr int KitMarker = 10086;

// Caption flags.
enum CaptionFlag : int {
  CaptionIcon = 1,
  CaptionTitle = 2,
  CaptionClose = 4,
  CaptionMaximize = 8,
  CaptionMinimize = 16,
  CaptionDefaults = 1024,  // Attach only: icon, title, close, plus maximise/minimise by window style
};

// (window handle, message, wParam, lParam); -1 = let the kit or the window's own procedure answer.
using MessageHookRoutine = std::function<platform::win::LRESULT(platform::win::HWND, platform::win::UINT,
                                                                platform::win::WPARAM, platform::win::LPARAM)>;

struct MnemonicEntry {
  int Character = 0;
  int ControlId = 0;
};

// The optional arguments of DuiWindow::Attach; an unset one takes its default.
struct AttachOptions {
  std::optional<ColorRef> ThemeColour;  // default: the skin pixel at 85 %
  std::optional<int> CaptionFlags;      // default: icon, title, close (+ 8, 16 by style)
  int Alpha = -1;                       // anything but -1 makes the window layered
  int StretchSkin = 0;
  int FrameStyle = 5;
  int AnimateControls = 1;
  bool FixedSize = false;
  bool NoBackgroundDrag = false;
  int BlendSkinEdges = 1;
  platform::win::RECT GridCentre{};  // nine-grid centre, used with frame style 1
};

class DuiWindow {
 public:
  explicit DuiWindow(KitInstance& kit);
  ~DuiWindow();
  DuiWindow(const DuiWindow&) = delete;
  DuiWindow& operator=(const DuiWindow&) = delete;

  KitInstance& Kit() const { return kit_; }

  // --- attachment ---
  void Attach(KitWindowRef window, const std::vector<std::uint8_t>& skinBytes, const AttachOptions& options = {});
  void SetUp(platform::win::HWND hwnd, int stretchSkin, int animateControls, int alpha);
  // Sets "addr_wnd" and the record's Owner; returns the kit window procedure.
  platform::win::WNDPROC Register(platform::win::HWND hwnd);
  // Undoes the attachment; nothing when not attached.
  void Detach(platform::win::HWND hwnd);
  void DetachNow();
  // Frees the record's drawing buffers (DCs, bitmaps, graphics); memory only,
  // so also when the instance goes with the window still attached.
  void FreeBuffers(DuiWindowRecord& record);
  bool IsAttached() const { return OldProc != nullptr; }
  DuiWindowRecord* Record() const;

  // --- messages ---
  platform::win::LRESULT WindowProc(platform::win::HWND hwnd, platform::win::UINT message, platform::win::WPARAM wParam,
                                    platform::win::LPARAM lParam);
  // Writes into hitOut the control index the message concerns, or 0.
  void RouteMouse(platform::win::HWND hwnd, platform::win::UINT message, platform::win::WPARAM wParam,
                  platform::win::LPARAM lParam, int& hitOut);
  void OnSize(platform::win::HWND hwnd, int width, int height);
  void OnTimer(platform::win::HWND hwnd, std::uintptr_t timerId, platform::win::LPARAM lParam);
  void OnKeyDown(platform::win::HWND hwnd, int key, platform::win::LPARAM lParam);
  void OnKeyUp(platform::win::HWND hwnd, int key, platform::win::LPARAM lParam);
  void OnChar(platform::win::HWND hwnd, int character, platform::win::LPARAM lParam);
  void OnSysKeyDown(platform::win::HWND hwnd, int key, platform::win::LPARAM lParam);
  int SetMnemonic(int controlId, int character);
  void OnMouseWheel(platform::win::HWND hwnd, platform::win::UINT message, platform::win::WPARAM wParam,
                    platform::win::LPARAM lParam);
  int HandleSizingBorder(platform::win::HWND hwnd, platform::win::UINT message, platform::win::LPARAM lParam);

  // --- composition ---
  // False only when the window is not set up.
  bool Compose(const std::vector<std::uint8_t>* skinBytes = nullptr, std::optional<ColorRef> themeColour = {},
               bool fadeIn = false);
  void DrawTitle(const std::string& title, bool restoreBackground, bool present);
  void LayoutCaptionButtons(int margin);
  // One control (by id) or every control overlapping the window.
  void RedrawControls(std::optional<int> controlId, int paintFlag);
  int Margin() const;

  // --- settings: a given value is stored; the current value is returned ---
  int Alpha(std::optional<int> alpha = {});
  int StretchSkin(std::optional<int> flag = {});
  int FrameStyle(std::optional<int> style = {}, bool recompose = true);
  // Operation 1 custom use (int), 2 tooltip text (string), 3 move to a rectangle (KitRect).
  using CaptionButtonValue = std::variant<int, std::string, KitRect>;
  int CaptionButtonOp(int style, int operation, const CaptionButtonValue& value);
  // The style of the caption button with that id, 0 for any other control.
  int CaptionButtonId(int controlId) const;
  bool Resizable(std::optional<bool> resizable = {});
  bool DragByBackground(std::optional<bool> drag = {});
  // Gives the kit focus to a control without focus callbacks.
  void SetFocusControl(int controlId);
  // No control keeps the kit focus (Return and Space then press none), without callbacks.
  void ClearFocusControl();
  int SetCloseEffect(int effect) { return CloseEffect = effect; }
  int AnimateControls(std::optional<int> flag = {});
  platform::gdip::GpImage* SkinImage(std::optional<platform::gdip::GpImage*> handle = {});
  // Shows the window; effect 1 fades it in. Returns when the fade has ended;
  // the event loop runs meanwhile.
  void ShowWithEffect(int effect);
  KitRect TitleRect() const;

  // --- callbacks ---
  void SetOnPaintBackground(PaintCallback routine) { OnPaintBackground = std::move(routine); }
  void SetOnPaintOverlay(PaintCallback routine) { OnPaintOverlay = std::move(routine); }
  void SetOnSized(SizedCallback routine) { OnSized = std::move(routine); }
  void SetOnMouseLeave(ControlCallback routine) { OnMouseLeave = std::move(routine); }
  void SetOnMouseEnter(ControlCallback routine) { OnMouseEnter = std::move(routine); }
  void SetOnMouseDown(ControlCallback routine) { OnMouseDown = std::move(routine); }
  void SetOnMouseUp(ControlCallback routine) { OnMouseUp = std::move(routine); }
  void SetOnClick(ControlCallback routine) { OnClick = std::move(routine); }
  void SetOnDoubleClick(ControlCallback routine) { OnDoubleClick = std::move(routine); }
  void SetOnRightDown(ControlCallback routine) { OnRightDown = std::move(routine); }
  void SetOnRightUp(ControlCallback routine) { OnRightUp = std::move(routine); }
  void SetOnKeyDown(KeyCallback routine) { OnKeyDownRoutine = std::move(routine); }
  void SetOnKeyUp(KeyCallback routine) { OnKeyUpRoutine = std::move(routine); }
  void SetOnChar(KeyCallback routine) { OnCharRoutine = std::move(routine); }
  void SetOnFocusGained(ControlCallback routine) { OnFocusGained = std::move(routine); }
  void SetOnFocusLost(ControlCallback routine) { OnFocusLost = std::move(routine); }
  void SetOnSystemCommand(SystemCommandCallback routine) { OnSystemCommand = std::move(routine); }
  void SetMessageHook(MessageHookRoutine routine = {}) { MessageHook = std::move(routine); }

  // --- state (read by the kit's routines and by tests) ---
  platform::win::WNDPROC OldProc = nullptr;
  int WindowIndex = 0;
  int FocusIndex = 0;
  int HoverIndex = 0;
  int PressedIndex = 0;
  int Composing = 0;
  ColorRef ThemeColour = 0;
  int Capturing = 0;
  int FrameStyleValue = 5;  // 1 skin only, 0 square frame, other values rounded with that corner
  int FocusMarks = 0;
  platform::win::HBITMAP FrameBitmap = nullptr, BackBitmap = nullptr, LayerBitmap = nullptr;
  platform::win::HGDIOBJ FrameOldBitmap = nullptr, BackOldBitmap = nullptr, LayerOldBitmap = nullptr;
  platform::win::HWND TooltipWindow = nullptr;
  int FadeAlpha = 0;
  int CaptionFlags = 0;
  DuiImage Skin;
  int Width = 0, Height = 0;  // the window size
  std::vector<std::unique_ptr<DuiCaptionButton>> CaptionButtons;
  std::unique_ptr<DuiPicture> Icon;
  std::vector<MnemonicEntry> Mnemonics;
  platform::win::RECT GridMargins{};
  int CloseEffect = 0;
  int FixedSize = 0;
  int NoBackgroundDrag = 0;
  int BlendSkinEdges = 1;
  int TrackingLeave = 0;
  int EffectRunning = 0;   // a show or close effect is playing
  int CloseRequested = 0;  // a close that arrived during the show effect

  ControlCallback OnMouseEnter, OnMouseLeave, OnMouseDown, OnMouseUp, OnClick, OnRightDown, OnRightUp, OnDoubleClick,
      OnFocusGained, OnFocusLost;
  SizedCallback OnSized;
  // The key filters (the names OnKeyDown, OnKeyUp and OnChar are the handlers above).
  KeyCallback OnKeyDownRoutine, OnKeyUpRoutine, OnCharRoutine;
  PaintCallback OnPaintBackground, OnPaintOverlay;
  SystemCommandCallback OnSystemCommand;
  MessageHookRoutine MessageHook;

 private:
  // Sends a message to one control of this window (options 0).
  platform::win::LRESULT Send(int controlIndex, platform::win::UINT message, platform::win::WPARAM wParam,
                              platform::win::LPARAM lParam, int paintFlag = 1);
  void SendPaint(int controlIndex, platform::win::LPARAM request) { Send(controlIndex, 15, 0, request); }
  void CallControlEvent(const ControlCallback& routine, int controlIndex);
  int FocusedControlId() const;
  bool IsCaptionIcon(int controlIndex) const;
  platform::win::LRESULT PassOn(platform::win::HWND hwnd, platform::win::UINT message, platform::win::WPARAM wParam,
                                platform::win::LPARAM lParam, std::optional<platform::win::LRESULT> fixed = {});
  void TakeSystemFocus();
  void ShowSystemMenu(int x, int y);
  void MoveFocusByTab();
  // Tab in a form's window walks its widgets and these controls as one chain
  // (platform/win/tab_chain.h): the controls a user works by keys join it.
  void JoinWindowTabChain(platform::win::HWND hwnd);
  void LeaveWindowTabChain(platform::win::HWND hwnd);
  bool IsTabStop(int controlIndex) const;
  // The control gets the kit focus by Tab: the former loses it, the mark is drawn.
  void FocusByTab(int controlIndex);
  void CreateCaptionParts();
  void DrawBackground(int w, int h, int m);
  void DrawCaptionIcon(int m);

  KitInstance& kit_;
};

// The window property that holds a kit window's DuiWindow.
inline constexpr char kWindowProperty[] = "addr_wnd";

// The procedure every kit window runs; it finds its DuiWindow through "addr_wnd".
platform::win::LRESULT KitWindowProc(platform::win::HWND hwnd, platform::win::UINT message,
                                     platform::win::WPARAM wParam, platform::win::LPARAM lParam);

// The hook first (its result wins unless -1), then the fixed result, then the old procedure.
platform::win::LRESULT PassMessageOn(platform::win::HWND hwnd, platform::win::UINT message,
                                     platform::win::WPARAM wParam, platform::win::LPARAM lParam,
                                     std::optional<platform::win::LRESULT> fixedResult, const MessageHookRoutine& hook,
                                     platform::win::WNDPROC oldProc);

// Delivers a message to one control: its HandleMessage, then the first routine
// hooked on that message. Bit 0 of options forces delivery to a disabled or
// hidden control. 0 when not delivered.
platform::win::LRESULT DispatchControlMessage(KitInstance& kit, int windowIndex, int controlIndex,
                                              platform::win::HWND hwnd, platform::win::UINT message,
                                              platform::win::WPARAM wParam, platform::win::LPARAM lParam, int paintFlag,
                                              int options = 0);

// Topmost enabled control containing the packed point; writes its id into idOut.
int HitTestControl(KitInstance& kit, int windowIndex, platform::win::LPARAM point, int* idOut = nullptr);

// Removes one control and repaints the area it leaves.
bool RemoveControl(KitInstance& kit, int windowIndex, int controlId);
// Takes a control out of its host's list without any message or repaint (for a
// control object that is going away).
void ForgetControl(KitInstance& kit, int windowIndex, int controlId);
// Keeps a stored control position valid across the removal of another one.
int AdjustControlReference(int value, int removedPosition);
// Restores the background of a rectangle, repaints the controls over it and,
// when asked, brings it to the screen.
void RedrawRect(KitInstance& kit, int windowIndex, const KitRect& rect, bool present, bool restoreBackground = true);

// The icon a kit window of the group shows for `hwnd` (its caption icon, the
// icon a box copies from its owner): the window's small icon, else its big
// one; in groups that fall back to the class, the window class's icon and,
// for a form window whose class has none, the kit class's (the program's).
platform::win::HICON WindowIcon(const KitInstance& kit, platform::win::HWND hwnd);

// WM_PAINT of a kit window: copies the invalid rectangle from the frame buffer.
void PaintWindowFromFrame(platform::win::HWND hwnd, platform::win::HDC frameDC);
// Shows a premultiplied buffer as the whole content of a layered window.
void PresentLayeredWindow(platform::win::HWND hwnd, platform::win::HDC memoryDC, int width, int height);
// Edge code 0..8 of a packed client position; sets the sizing cursor.
int SizingHitTest(platform::win::LPARAM position, int width, int height);
// Window shape of a non-layered kit window.
void SetRoundRegion(platform::win::HWND hwnd, int width, int height, int margin, int corner);
// Nine cells of the image: corners 1:1, edges and centre stretched.
void DrawNinePatch(platform::gdip::GpGraphics* g, platform::gdip::GpImage* image, const KitRect& dest,
                   const KitRect& centre);
// Skin of a layered window, clipped to the frame's rounded outline.
void DrawSkinLayered(platform::gdip::GpGraphics* g, const DuiImage& skin, const KitRect& r, int clipCorner, Argb fill,
                     int stretch, const platform::gdip::GpImageAttributes* attributes, int blendEdges);
KitRect RectToRectF(const platform::win::RECT& r);

}  // namespace uikit
