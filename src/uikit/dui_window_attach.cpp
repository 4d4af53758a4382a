// Attaching a DuiWindow to a window: skin, caption flags, registry record,
// buffers, subclassing and caption parts.
#include "uikit/caption_button.h"
#include "uikit/dui_picture.h"
#include "uikit/dui_window.h"
#include "uikit/kit_buffers.h"
#include "uikit/kit_instance.h"
#include "uikit/kit_tooltip.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

// Adds style bits to the window only when not all of them are set yet.
void EnsureWindowStyle(HWND hwnd, LONG_PTR bits, bool extended) {
  const int which = extended ? GWL_EXSTYLE : GWL_STYLE;
  const LONG_PTR style = GetWindowLongPtr(hwnd, which);
  if ((style & bits) != bits) SetWindowLongPtr(hwnd, which, style | bits);
}

}  // namespace

DuiWindow::DuiWindow(KitInstance& kit) : kit_(kit) {}

DuiWindow::~DuiWindow() {
  if (IsAttached() && Record()) Detach(Record()->Hwnd);
}

DuiWindowRecord* DuiWindow::Record() const {
  // WindowIndex is only a position in the registry, so the record found there counts only when it
  // names this object as its Owner. Before Register has run the answer is therefore null.
  DuiWindowRecord* record = kit_.Registry.At(WindowIndex);
  return record && record->Owner == this ? record : nullptr;
}

// The settings must be in the members before SetUp runs, because SetUp ends by composing the first
// image from them. Stretch, animation and alpha go into the registry record instead.
void DuiWindow::Attach(KitWindowRef window, const std::vector<std::uint8_t>& skinBytes, const AttachOptions& options) {
  const HWND hwnd = window;
  Skin.LoadFromMemory(skinBytes);
  ColorRef theme = 0;
  if (options.ThemeColour) {
    theme = *options.ThemeColour;
  } else {
    // For a 200 by 100 skin this reads pixel (170, 85).
    theme = ArgbToColorRef(Skin.GetPixel(int(0.85 * Skin.Width()), int(0.85 * Skin.Height())));
  }
  int flags = options.CaptionFlags.value_or(0);
  if (!options.CaptionFlags || flags != 0) EnsureWindowStyle(hwnd, WS_SYSMENU, false);
  // Unset flags on a window with both boxes give 1 + 2 + 4 + 8 + 16 = 31. An explicit 0 skips this
  // and the style change above, so the window gets no caption parts.
  if (!options.CaptionFlags || (flags & CaptionDefaults)) {
    flags |= CaptionIcon | CaptionTitle | CaptionClose;
    const LONG_PTR style = GetWindowLongPtr(hwnd, GWL_STYLE);
    if (style & WS_MAXIMIZEBOX) flags |= CaptionMaximize;
    if (style & WS_MINIMIZEBOX) flags |= CaptionMinimize;
  }
  // Read again because EnsureWindowStyle may have added WS_SYSMENU; writing back an older value
  // would drop it.
  const LONG_PTR style = GetWindowLongPtr(hwnd, GWL_STYLE);
  if (options.FixedSize && (style & WS_THICKFRAME)) SetWindowLongPtr(hwnd, GWL_STYLE, style & ~LONG_PTR(WS_THICKFRAME));
  if (!options.FixedSize && !(style & WS_THICKFRAME)) SetWindowLongPtr(hwnd, GWL_STYLE, style | WS_THICKFRAME);

  CaptionFlags = flags;
  ThemeColour = theme;
  FixedSize = options.FixedSize ? 1 : 0;
  NoBackgroundDrag = options.NoBackgroundDrag ? 1 : 0;
  BlendSkinEdges = options.BlendSkinEdges;
  FrameStyleValue = options.FrameStyle;
  if (options.FrameStyle == 1) GridMargins = options.GridCentre;

  SetUp(hwnd, options.StretchSkin, options.AnimateControls, options.Alpha);
  TooltipWindow = KitTooltip::CreateFor(hwnd);
}

WNDPROC DuiWindow::Register(HWND hwnd) {
  SetProp(hwnd, kWindowProperty, reinterpret_cast<HANDLE>(this));
  if (DuiWindowRecord* record = kit_.Registry.At(WindowIndex)) record->Owner = this;
  return &KitWindowProc;
}

void DuiWindow::SetUp(HWND hwnd, int stretchSkin, int animateControls, int alpha) {
  auto fresh = std::make_unique<DuiWindowRecord>();
  fresh->Hwnd = hwnd;
  fresh->StretchSkin = stretchSkin;
  fresh->AnimateControls = animateControls;
  fresh->Alpha = alpha;
  // The registry takes the record over and fresh is empty afterwards, hence the lookup by index.
  WindowIndex = kit_.Registry.Append(std::move(fresh));
  DuiWindowRecord& record = *kit_.Registry.At(WindowIndex);
  // The property and Owner must be in place before the procedure is swapped below: KitWindowProc
  // finds its object through the property, and Record() answers null without Owner.
  record.KitProc = Register(hwnd);

  GetWindowRect(hwnd, &record.WindowRect);
  Width = record.WindowRect.right - record.WindowRect.left;
  Height = record.WindowRect.bottom - record.WindowRect.top;
  record.WindowDC = GetDC(hwnd);

  record.FrameDC = CreateCompatibleDC(record.WindowDC);
  // The frame buffer is made for the largest size a window can be dragged to, the other buffers
  // for the present size.
  MakeBufferBitmap(GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK), record.FrameDC, FrameBitmap,
                   FrameOldBitmap, record.FrameGraphics);
  record.BackDC = CreateCompatibleDC(record.WindowDC);
  MakeBufferBitmap(Width, Height, record.BackDC, BackBitmap, BackOldBitmap, record.BackGraphics);
  if (alpha != -1) {
    record.LayerDC = CreateCompatibleDC(record.WindowDC);
    MakeBufferBitmap(Width, Height, record.LayerDC, LayerBitmap, LayerOldBitmap, record.LayerGraphics);
    EnsureWindowStyle(hwnd, WS_EX_LAYERED, true);
  }

  // From here on messages reach KitWindowProc, so the record and its buffers have to exist by now.
  // The saved procedure also makes IsAttached() true.
  OldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record.KitProc)));
  if (CaptionFlags != 0) CreateCaptionParts();
  JoinWindowTabChain(hwnd);
  // No theme colour: a window with a skin takes the skin's colour, as a skin
  // switch does later; the colour Attach stored stays only without a skin.
  Compose(nullptr, std::nullopt, false);
}

void DuiWindow::CreateCaptionParts() {
  DuiWindowRecord* record = Record();
  if (!record) return;
  const HWND hwnd = record->Hwnd;
  const int m = IsZoomed(hwnd) ? 0 : 5;
  // x runs from right to left. With Width 400 and m 5 it starts at 392, the close button lands at
  // 353 and the next one at 325.
  int x = Width - m - 3;
  const int y = m + 1;
  CaptionButtons.clear();
  auto addButton = [&](int width, int style) {
    x -= width;
    auto button = std::make_unique<DuiCaptionButton>(kit_);
    button->Create(hwnd, x, y, width, 19, style);
    CaptionButtons.push_back(std::move(button));
  };
  // The close button goes first in the list; LayoutCaptionButtons relies on that when it allows
  // for its extra width.
  if (CaptionFlags & CaptionClose) addButton(39, 4);
  for (int style : {8, 16, 32, 64, 128, 256})
    if (CaptionFlags & style) addButton(28, style);
  if (CaptionFlags & CaptionIcon) {
    if (!Icon) Icon = std::make_unique<DuiPicture>(kit_);
    Icon->Create(hwnd, m + 6, m + 6, 16, 16);
  }
}

}  // namespace uikit
