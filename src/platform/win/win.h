#pragma once
// Window handles, window procedures and device contexts in the shape of the
// Win32 API, over Qt widgets and QImage. Names, constants (with their Win32
// values) and behaviour follow Win32 for the subset this program uses, so that
// window code keeps its message-driven structure. Texts are UTF-8.
//
// How Qt events become messages:
// - Every window is a QWidget. Qt events on it are turned into messages for its
//   window procedure (mouse, keys, wheel, paint, size, move, focus, activation,
//   close, title change). A message that reaches DefWindowProc is "passed on":
//   for a widget adopted with WindowFromWidget the Qt event then gets Qt's own
//   handling (a form's controls still paint and close normally); a message the
//   procedure answers itself consumes the event.
// - Mouse: lParam = client x/y (signed 16-bit halves), wParam = MK_* flags.
//   A double click arrives as DOWN, UP, DBLCLK, UP (DBLCLK only for windows
//   whose class has CS_DBLCLKS, and for adopted widgets). WM_MOUSEWHEEL comes
//   once per notch (120), lParam in screen coordinates. WM_MOUSELEAVE only after
//   TrackMouseEvent(TME_LEAVE), once per call, also when the mouse enters a
//   child widget.
// - Keys: WM_KEYDOWN/WM_KEYUP (WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is held) with
//   VK_* codes; auto-repeat releases are dropped, repeats set lParam bit 30.
//   Tab reaches the window (Qt does not move focus with it). Alt+key reaches a
//   window with a procedure of its own before Qt's shortcuts (menu access
//   keys), which get it only when it is passed on.
// - Geometry: MoveWindow and SetWindowPos send WM_SIZE and WM_MOVE before they
//   return, hidden windows included; WM_GETMINMAXINFO is asked when a top-level
//   window shows or maximises.
// - Characters: WM_CHAR carries bytes of the GBK form, as an ANSI Win32 window
//   receives them. A character outside ASCII (typed or committed by an input
//   method) arrives as two WM_CHAR messages, lead byte then trail byte, both
//   before the next message. Characters without a GBK form are dropped.
// - Painting: each window has a back buffer (32-bit premultiplied ARGB, the
//   size of the window). GetDC and BeginPaint return a DC over it; what is drawn
//   there is shown on the next Qt paint, so presenting outside WM_PAINT works
//   (blits into a window DC schedule that paint themselves; after drawing into
//   DCImage() of a window DC by other means call MarkDCDirty). A top-level
//   window without WS_EX_LAYERED shows its buffer opaque (alpha ignored, as
//   Win32 does); a layered one shows the last UpdateLayeredWindow bitmap with
//   its per-pixel alpha (see DwmIsCompositionEnabled for X11 without a
//   compositing manager).
// - Device-independent bitmaps are always stored top-down; the bits pointer
//   addresses the top row whatever the sign of biHeight.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;
class QImage;
class QMenu;

namespace platform::win {

// A window handle is a number that names one window for good: never an
// address, never given to a later window (window_api.cpp).
struct WindowHandle;
struct DCObject;
// GDI objects: a bitmap or region converts to HGDIOBJ as in Win32.
struct GdiObject {
  virtual ~GdiObject() = default;
};
struct BitmapObject : GdiObject {};
struct RegionObject : GdiObject {};
struct CursorObject;
struct IconObject;

using HWND = WindowHandle*;
using HDC = DCObject*;
using HGDIOBJ = GdiObject*;
using HBITMAP = BitmapObject*;
using HRGN = RegionObject*;
using HCURSOR = CursorObject*;
using HICON = IconObject*;
using HMENU = void*;
using HINSTANCE = void*;
using HANDLE = void*;

using UINT = unsigned int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using SHORT = std::int16_t;
using ATOM = std::uint16_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using HRESULT = std::int32_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

struct POINT {
  LONG x = 0;
  LONG y = 0;
};
struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
};
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
};

struct BLENDFUNCTION {
  BYTE BlendOp = 0;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};

struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = 0;
};

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// WM_NCCALCSIZE with wParam TRUE: rgrc[0] comes in as the window rectangle
// and goes out as the client rectangle. A top-level window whose procedure
// leaves it whole has no system frame (the window draws its own).
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  void* lppos = nullptr;
};

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

struct WNDCLASSEX {
  UINT cbSize = sizeof(WNDCLASSEX);
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HANDLE hbrBackground = nullptr;
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
  HICON hIconSm = nullptr;
};

struct BITMAPINFOHEADER {
  DWORD biSize = sizeof(BITMAPINFOHEADER);
  LONG biWidth = 0;
  LONG biHeight = 0;  // negative: top-down
  WORD biPlanes = 1;
  WORD biBitCount = 32;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
struct RGBQUAD {
  BYTE rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 32;
  void* bmBits = nullptr;
};

// ---- Word packing ---------------------------------------------------------
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<std::int32_t>((static_cast<std::uint32_t>(lo) & 0xFFFF) |
                                                       ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16)));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
  return static_cast<WPARAM>((static_cast<std::uint32_t>(lo) & 0xFFFF) |
                             ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16));
}
constexpr LONG MAKELONG(int lo, int hi) { return static_cast<LONG>(MAKELPARAM(lo, hi)); }
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(l))); }
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<SHORT>(HIWORD(w)); }
constexpr DWORD RGB(int r, int g, int b) {
  return static_cast<DWORD>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// ---- Messages ---------------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_USER = 0x0400;

// WM_ACTIVATE
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;
// WM_SIZE
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
// WM_GETICON / WM_SETICON
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;
inline constexpr short WHEEL_DELTA = 120;

// Mouse key flags (wParam of mouse messages).
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// WM_SYSCOMMAND (the low four bits carry a hit-test or WMSZ_* code).
inline constexpr WPARAM SC_SIZE = 0xF000;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;
inline constexpr int WMSZ_LEFT = 1;
inline constexpr int WMSZ_RIGHT = 2;
inline constexpr int WMSZ_TOP = 3;
inline constexpr int WMSZ_TOPLEFT = 4;
inline constexpr int WMSZ_TOPRIGHT = 5;
inline constexpr int WMSZ_BOTTOM = 6;
inline constexpr int WMSZ_BOTTOMLEFT = 7;
inline constexpr int WMSZ_BOTTOMRIGHT = 8;

// Hit-test codes (WM_NCHITTEST, WM_NCLBUTTONDOWN).
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTSYSMENU = 3;
inline constexpr int HTMINBUTTON = 8;
inline constexpr int HTMAXBUTTON = 9;
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPLEFT = 13;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMLEFT = 16;
inline constexpr int HTBOTTOMRIGHT = 17;
inline constexpr int HTCLOSE = 20;

// ---- Virtual keys -------------------------------------------------------------
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
// '0'..'9' = 0x30..0x39, 'A'..'Z' = 0x41..0x5A
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;  // VK_F1 .. VK_F12 = 0x70 .. 0x7B
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F12 = 0x7B;

// ---- Window styles -------------------------------------------------------------
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr DWORD WS_EX_LAYERED = 0x00080000;
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// GetWindowLong / SetWindowLong indexes.
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_USERDATA = -21;
inline constexpr int GWLP_ID = -12;

// ShowWindow
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
// Insert-after values for SetWindowPos.
inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// TrackMouseEvent
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_CANCEL = 0x80000000;

// Blending
inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;
inline constexpr DWORD ULW_COLORKEY = 0x00000001;
inline constexpr DWORD ULW_ALPHA = 0x00000002;
inline constexpr DWORD ULW_OPAQUE = 0x00000004;
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

// System metrics and parameters
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXMAXTRACK = 59;
inline constexpr int SM_CYMAXTRACK = 60;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr UINT SPI_GETWORKAREA = 0x0030;

// Cursors (LoadCursor(nullptr, IDC_*)).
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_SIZENWSE = 32642;
inline constexpr int IDC_SIZENESW = 32643;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;
inline constexpr int IDC_SIZEALL = 32646;
inline constexpr int IDC_NO = 32648;
inline constexpr int IDC_HAND = 32649;

// MessageBeep types
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;

// ---- Window classes and windows ------------------------------------------------
// Registers a class by name; a second registration of the same name fails (0).
ATOM RegisterClassEx(const WNDCLASSEX* wc);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
// Without WS_CHILD the window is top-level; hParent is then its owner (kept
// above it, not disabled with it). A class that was never registered gets
// DefWindowProc. WM_CREATE (lParam = CREATESTRUCT*) runs before the call
// returns; a procedure answering -1 makes it fail (nullptr). Without
// WS_CAPTION a top-level window has no system frame.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                    int height, HWND hParent, HMENU hMenu, HINSTANCE hInstance, void* param);
// Sends WM_DESTROY to the window, then to its child and owned windows, then
// WM_NCDESTROY; the handle is invalid when it returns.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
std::string GetClassName(HWND hwnd);
// The icon a class was registered with (hIconSm for small, else hIcon), null when none.
HICON GetClassIcon(const std::string& className, bool small);
HICON GetClassIcon(HWND hwnd, bool small);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls the window procedure now and returns its answer (0 for a dead handle).
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message; it runs from the event loop after the caller returns, in
// posting order. A null hwnd posts a thread message (only WM_QUIT has meaning).
// The one call here that other threads may make: the message then runs in the
// GUI thread. Everything else belongs to the GUI thread.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Ends the GetMessage loop that is running (a window's own modal loop); when
// none runs it has no effect.
void PostQuitMessage(int exitCode);
// A message loop in Win32 form: waits for and runs events; returns 0 once
// WM_QUIT was posted (msg->wParam = the exit code), else 1 with msg->message
// WM_NULL (window messages are already dispatched by then).
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);

// GWLP_WNDPROC (returns the previous procedure), GWLP_USERDATA, GWL_STYLE,
// GWL_EXSTYLE (WS_CAPTION, WS_EX_LAYERED, WS_EX_TOPMOST take effect after
// creation too; WS_VISIBLE and WS_DISABLED are read from the widget). A new
// procedure or style, and SetWindowPos with SWP_FRAMECHANGED, ask the window
// for its frame with WM_NCCALCSIZE.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);

BOOL SetProp(HWND hwnd, const char* name, HANDLE value);
HANDLE GetProp(HWND hwnd, const char* name);
HANDLE RemoveProp(HWND hwnd, const char* name);

// WM_TIMER (wParam = id) to the procedure, or timerProc when given. The same
// id on the same window replaces the running timer; 0 ms is clamped to 10 ms.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- Geometry, state, focus ---------------------------------------------------
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// Where the mouse was at the last mouse message (the live cursor before any).
BOOL GetCursorPos(POINT* point);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ShowWindow(HWND hwnd, int command);  // previous visibility
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // TRUE when it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
HCURSOR LoadCursor(HINSTANCE instance, int cursorId);
HCURSOR SetCursor(HCURSOR cursor);                       // previous cursor
BOOL SetWindowText(HWND hwnd, const std::string& text);  // sends WM_SETTEXT (lParam = const char*)
std::string GetWindowText(HWND hwnd);
int GetWindowText(HWND hwnd, char* buffer, int maxCount);  // UTF-8 bytes, cut at maxCount - 1
HWND GetParent(HWND hwnd);                                 // parent of a child, owner of a top-level window
BOOL MessageBeep(UINT type);
SHORT GetKeyState(int virtualKey);       // high bit set while down
SHORT GetAsyncKeyState(int virtualKey);  // high bit set while down
int GetSystemMetrics(int index);
BOOL SystemParametersInfo(UINT action, UINT param, void* pvParam, UINT winIni);

// ---- Caret (for input methods) ---------------------------------------------
// The system caret is never drawn here (windows draw their own); its place,
// in client coordinates, tells an input method where to show its candidate
// list while the window has the focus.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);

// ---- Painting ---------------------------------------------------------------
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);  // paints now when something is invalid
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HDC GetDC(HWND hwnd);  // over the window's back buffer; null hwnd: a screen-compatible memory DC
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

HDC CreateCompatibleDC(HDC hdc);  // memory DC holding a 1x1 bitmap until another is selected
BOOL DeleteDC(HDC hdc);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);  // previous object of that kind
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* out);  // BITMAP for a bitmap
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop);
// Without AC_SRC_ALPHA every channel (alpha too) moves linearly towards the
// source by SourceConstantAlpha/255; with it the source is premultiplied and
// laid over the destination.
BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                BLENDFUNCTION blend);
COLORREF GetPixel(HDC hdc, int x, int y);  // stored (premultiplied) RGB
// Presents a premultiplied bitmap as the whole content of a layered top-level
// window; dstPos and size (when given) move and resize it.
BOOL UpdateLayeredWindow(HWND hwnd, HDC hdcDst, const POINT* dstPos, const SIZE* size, HDC hdcSrc, const POINT* srcPos,
                         COLORREF colorKey, const BLENDFUNCTION* blend, DWORD flags);
// FALSE when translucent windows cannot be shown (X11 without a compositing
// manager). Layered windows are then shown opaque, cut to the pixels of the
// presented bitmap whose alpha is at least 128.
HRESULT DwmIsCompositionEnabled(BOOL* enabled);
// The window takes ownership of the region; null removes the shape.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// Right and bottom are exclusive; the corners are ellipses of cornerWidth x cornerHeight.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
BOOL PtInRegion(HRGN region, int x, int y);

// ---- Popup menus and the system menu ------------------------------------------
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreatePopupMenu();
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, const char* text);
BOOL DestroyMenu(HMENU menu);
// The window's menu of 还原, 移动, 大小, 最小化, 最大化, 关闭 (SC_* ids),
// enabled by the window's state and style when it is shown.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// Shows the menu at (x, y) on the screen and waits for a choice. With
// TPM_RETURNCMD the chosen id is returned; otherwise WM_COMMAND (wParam = id)
// is posted to owner and the result is TRUE when something was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// The choice of a popup menu without a person (tests): given the enabled items
// (id, text), returns the chosen id or 0. An empty hook removes it.
struct MenuChoice {
  UINT_PTR id;
  std::string text;
};
using PopupMenuHook = std::function<UINT_PTR(HWND owner, const std::vector<MenuChoice>& items)>;
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook);

// A menu that shows a window's system menu carries that window, so that what
// gives menus their look can tell system menus apart; null for other menus.
void MarkSystemMenu(QMenu* menu, HWND owner);
HWND SystemMenuOwner(const QMenu* menu);

// ---- Icons ------------------------------------------------------------------
HICON CreateIconFromImage(const QImage& image);
BOOL DestroyIcon(HICON icon);

// ---- Tooltips (one tip window per owner) -----------------------------------
// In place of the tooltip control's messages: a tool is a rectangle of a
// window with a text, shown after the delay while the mouse rests in it.
HWND CreateToolTip(HWND owner);
BOOL ToolTipAddTool(HWND tip, HWND window, UINT_PTR id, const RECT& rect, const std::string& text);
BOOL ToolTipDelTool(HWND tip, HWND window, UINT_PTR id);
BOOL ToolTipUpdateTipText(HWND tip, HWND window, UINT_PTR id, const std::string& text);
void ToolTipSetDelayTime(HWND tip, int initialMs);
void ToolTipSetMaxTipWidth(HWND tip, int width);
void ToolTipPop(HWND tip);

// ---- Qt bridges -------------------------------------------------------------
// The handle of an existing widget (a form's window, a control), made on first
// use; its procedure starts as DefWindowProc.
HWND WindowFromWidget(QWidget* widget);
QWidget* WidgetFromWindow(HWND hwnd);
// The image a DC draws into: the selected bitmap of a memory DC, the back
// buffer of a window DC.
QImage* DCImage(HDC hdc);
QImage* BitmapImage(HBITMAP bitmap);
HBITMAP CreateBitmapFromImage(const QImage& image);  // converted to premultiplied ARGB
QImage IconImage(HICON icon);
// The virtual-key code of a Qt key (Qt::Key_*), 0 when it has none.
int VirtualKeyFromQtKey(int qtKey);
// Schedules a repaint of a window DC's window after drawing into DCImage()
// (rect in client coordinates, null = whole window); no effect on memory DCs.
void MarkDCDirty(HDC hdc, const RECT* rect);

}  // namespace platform::win
