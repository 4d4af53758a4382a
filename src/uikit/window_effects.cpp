/*
 * Plays the show and close animations of a kit window by blending its image into a scratch buffer,
 * frame by frame, and presenting that as a layered window. Showing blends from FrameDC, closing
 * from LayerDC. The window can vanish between frames, so each frame callback looks its record up
 * anew and returns -1 when it is gone, otherwise a delay. EffectRunning is set for the length of
 * an effect, and Composing too where the group's settings ask for it.
 */
#include "uikit/window_effects.h"

#include <algorithm>

#include "uikit/dui_window.h"
#include "uikit/frame_player.h"
#include "uikit/kit_buffers.h"
#include "uikit/kit_instance.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

constexpr int kFadeFrames = 25;
constexpr int kZoomFrames = 20;
constexpr int kFrameDelayMs = 8;
constexpr Argb kTransparentWhite = 0x00FFFFFF;

BLENDFUNCTION ConstantAlpha(int alpha) {
  BLENDFUNCTION blend;
  blend.BlendOp = AC_SRC_OVER;
  // Clamping comes before the cast, since 256 as a BYTE would wrap to 0 and make the frame
  // invisible.
  blend.SourceConstantAlpha = BYTE(std::clamp(alpha, 0, 255));
  // With AlphaFormat 0 the blend ignores the source's own alpha, and the constant is the sole
  // weight.
  blend.AlphaFormat = 0;
  return blend;
}

// A w x h buffer of its own for building effect frames.
struct ScratchBuffer {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ displaced = nullptr;
  GpGraphics* graphics = nullptr;
  // The object owns its handles and its destructor releases them, so it must not be copied: both
  // copies would release the same ones.
  ScratchBuffer(int w, int h) : dc(CreateCompatibleDC(nullptr)) {
    MakeBufferBitmap(w, h, dc, bitmap, displaced, graphics);
  }
  ~ScratchBuffer() { ReleaseBuffer(dc, bitmap, displaced, graphics); }
  void Clear() { GdipGraphicsClear(graphics, kTransparentWhite); }
};

// The window record while the window is still attached to this index.
DuiWindowRecord* LiveRecord(KitInstance& kit, int windowIndex, HWND hwnd) {
  // Comparing the handle as well as the index catches a slot that has passed to another window in
  // the meantime.
  DuiWindowRecord* record = kit.Registry.At(windowIndex);
  return record && record->Hwnd == hwnd && IsWindow(hwnd) ? record : nullptr;
}

}  // namespace

// A target of 255 gives a step of 10: the list runs 0, 10, up to 240 and ends with 254, which
// covers what the integer division leaves. That makes 26 entries, one more than kFadeFrames.
std::vector<int> FadeInAlphas(int target) {
  const int step = target / kFadeFrames;
  std::vector<int> alphas;
  for (int i = 1; i <= kFadeFrames; ++i) alphas.push_back(step * (i - 1));
  alphas.push_back(254);
  return alphas;
}

// Does nothing while an effect is already running on this window. Effect 1 fades in; other values
// show the window without a fade but still go through the buffer clean-up at the end.
void DuiWindow::ShowWithEffect(int effect) {
  DuiWindowRecord* record = Record();
  if (!record || EffectRunning) return;
  const HWND hwnd = record->Hwnd;
  const int w = record->WindowWidth(), h = record->WindowHeight();
  const KitGroupSettings& rules = kit_.Settings();
  if (record->IsLayered() && rules.FadeStartsFaint) {
    AlphaBlend(record->LayerDC, 0, 0, w, h, record->FrameDC, 0, 0, w, h, ConstantAlpha(1));
    PresentLayeredWindow(hwnd, record->LayerDC, w, h);
  }
  // Kept for the end of the method, because a plain window is presented as a layered one during
  // the fade and must be turned back afterwards.
  const bool wasLayered = record->IsLayered();
  const int target = wasLayered ? record->Alpha : 255;

  EffectRunning = 1;
  if (rules.EffectsMarkBusy) Composing = 1;
  {
    ScratchBuffer scratch(w, h);
    // Presented at alpha 1 before ShowWindow, so the window does not flash up at full strength
    // ahead of the first frame.
    if (rules.FadeStartsFaint) {
      AlphaBlend(scratch.dc, 0, 0, w, h, record->FrameDC, 0, 0, w, h, ConstantAlpha(1));
      PresentLayeredWindow(hwnd, scratch.dc, w, h);
    }
    ShowWindow(hwnd, SW_SHOWNORMAL);
    if (effect == 1) {
      const std::vector<int> alphas = FadeInAlphas(target);
      const int index = WindowIndex;
      PlayFrames(int(alphas.size()), [&](int frame) {
        DuiWindowRecord* live = LiveRecord(kit_, index, hwnd);
        if (!live) return -1;
        scratch.Clear();
        AlphaBlend(scratch.dc, 0, 0, w, h, live->FrameDC, 0, 0, w, h, ConstantAlpha(alphas[frame - 1]));
        PresentLayeredWindow(hwnd, scratch.dc, w, h);
        return frame < int(alphas.size()) ? kFrameDelayMs : 0;
      });
    }
  }
  EffectRunning = 0;
  if (rules.EffectsMarkBusy) Composing = 0;
  // The record fetched at the start may be gone after the frames, so it is looked up again. The
  // flags above belong to the window object and are reset either way.
  record = Record();
  if (!record) return;
  // A close request noted during the effect is carried out now. It is posted, not sent, so this
  // method is done with the record before WM_CLOSE is handled.
  if (CloseRequested) {
    CloseRequested = 0;
    PostMessage(hwnd, WM_CLOSE, 0, 0);
  }
  if (!wasLayered) {
    // A window that is not layered paints through WM_PAINT again.
    SetWindowLongPtr(hwnd, GWL_EXSTYLE, GetWindowLongPtr(hwnd, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_LAYERED));
    if (record->LayerDC) ReleaseBuffer(record->LayerDC, LayerBitmap, LayerOldBitmap, record->LayerGraphics);
    BitBlt(record->WindowDC, 0, 0, w, h, record->FrameDC, 0, 0, SRCCOPY);
  } else {
    // The layer buffer holds the whole image again for later partial presents.
    BitBlt(record->LayerDC, 0, 0, w, h, record->FrameDC, 0, 0, SRCCOPY);
    PresentLayeredWindow(hwnd, record->LayerDC, w, h);
  }
}

int CloseEffectFrameCount(int effect) { return effect == CloseEffectZoom ? kZoomFrames : kFadeFrames; }

// Frame 1 has the full startAlpha and each later one a step less. From 255 a fade steps by 10 and
// ends at 15 on frame 25, a zoom steps by 12 and ends at 27 on frame 20. The end is above 0, so
// PlayCloseEffect adds an empty frame.
int CloseEffectAlpha(int effect, int startAlpha, int frame) {
  const int step = startAlpha / CloseEffectFrameCount(effect);
  return startAlpha - step * (frame - 1);
}

int CloseEffectDelay(int effect, int frame) {
  if (effect != CloseEffectZoom) return kFrameDelayMs;
  // The zoom speeds up: 14 ms after frame 1, one less each time, and 1 ms from frame 14 on.
  return 15 - frame > 0 ? 15 - frame : 1;
}

RECT ZoomFrameRect(int j, int w, int h) {
  // With kKitTolerance below 1, frames 1 to 3 grow the image and later ones shrink it by 2 px
  // each. For w 200 the width is 204 at frame 3, 208 at frame 4, 200 again at frame 8 and 176 at
  // frame 20.
  if (1.5 * j - 5 <= kKitTolerance) {
    const double grow = 0.75 * j;
    const int x = int(-grow);
    return RECT{x, x, x + int(w + 2 * grow), x + int(h + 2 * grow)};
  }
  const int k = 2 * (j - 3);
  const int x = k / 2 - 5;
  return RECT{x, x, x + (w + 10 - k), x + (h + 10 - k)};
}

// The last 100 strips fade out in a line towards 0 at i == n: alpha 200, n 300 and i 250 give 100.
// With n at 100 or less each strip lies on that slope, so none has the full alpha.
int WipeStripAlpha(int alpha, int n, int i) {
  const int rampStart = n - 100;
  if (i < rampStart) return alpha;
  return int(alpha / 100.0 * (n - i));
}

// Paints n strips of one pixel, where offset is the part already wiped away: for
// CloseEffectWipeRight columns 0 to offset - 1 stay empty. Unpainted strips keep what frameDC
// held, so the caller must clear it before each frame.
void DrawWipeFrame(KitInstance& kit, int windowIndex, HDC frameDC, int w, int h, int alpha, int offset, int effect) {
  DuiWindowRecord* record = kit.Registry.At(windowIndex);
  if (!record || !record->LayerDC) return;
  const bool horizontal = effect == CloseEffectWipeRight || effect == CloseEffectWipeLeft;
  const int n = (horizontal ? w : h) - offset;
  for (int i = 1; i <= n; ++i) {
    const BLENDFUNCTION blend = ConstantAlpha(WipeStripAlpha(alpha, n, i));
    switch (effect) {
      case CloseEffectWipeRight: AlphaBlend(frameDC, w - i, 0, 1, h, record->LayerDC, w - i, 0, 1, h, blend); break;
      case CloseEffectWipeLeft: AlphaBlend(frameDC, i, 0, 1, h, record->LayerDC, i, 0, 1, h, blend); break;
      case CloseEffectWipeDown: AlphaBlend(frameDC, 0, h - i, w, 1, record->LayerDC, 0, h - i, w, 1, blend); break;
      default: AlphaBlend(frameDC, 0, i, w, 1, record->LayerDC, 0, i, w, 1, blend); break;
    }
  }
  PresentLayeredWindow(record->Hwnd, frameDC, w, h);
}

void PlayCloseEffect(KitInstance& kit, int windowIndex, int effect) {
  DuiWindowRecord* record = kit.Registry.At(windowIndex);
  if (!record || !record->Owner || effect == CloseEffectNone) return;
  DuiWindow& window = *record->Owner;
  const HWND hwnd = record->Hwnd;
  const bool marksBusy = kit.Settings().EffectsMarkBusy;
  if (marksBusy) window.Composing = 1;
  window.EffectRunning = 1;
  const int w = record->WindowWidth(), h = record->WindowHeight();
  // The frames below read from LayerDC and are presented as layered, so a plain window first gets
  // a layer buffer with its image and the layered style. Alpha is set to 255 because the fade
  // starts from it.
  if (!record->IsLayered()) {
    record->LayerDC = CreateCompatibleDC(nullptr);
    MakeBufferBitmap(w, h, record->LayerDC, window.LayerBitmap, window.LayerOldBitmap, record->LayerGraphics);
    SetWindowLongPtr(hwnd, GWL_EXSTYLE, GetWindowLongPtr(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    AlphaBlend(record->LayerDC, 5, 5, w - 10, h - 10, record->FrameDC, 5, 5, w - 10, h - 10, ConstantAlpha(255));
    record->Alpha = 255;
  }
  const int a = record->Alpha;
  {
    ScratchBuffer scratch(w, h);
    const int count = CloseEffectFrameCount(effect);
    const bool horizontal = effect == CloseEffectWipeRight || effect == CloseEffectWipeLeft;
    // Each wipe frame clears one more 25th: at width 500 the step is 20, and frame 25 begins at
    // 480 with 20 px still showing.
    const int stripStep = (horizontal ? w : h) / kFadeFrames;
    PlayFrames(count, [&](int j) {
      DuiWindowRecord* live = LiveRecord(kit, windowIndex, hwnd);
      if (!live) return -1;
      scratch.Clear();
      const int alpha = CloseEffectAlpha(effect, a, j);
      if (effect == CloseEffectFade) {
        AlphaBlend(scratch.dc, 0, 0, w, h, live->LayerDC, 0, 0, w, h, ConstantAlpha(alpha));
        PresentLayeredWindow(hwnd, scratch.dc, w, h);
      } else if (effect == CloseEffectZoom) {
        const RECT d = ZoomFrameRect(j, w, h);
        AlphaBlend(scratch.dc, d.left, d.top, d.right - d.left, d.bottom - d.top, live->LayerDC, 0, 0, w, h,
                   ConstantAlpha(alpha));
        PresentLayeredWindow(hwnd, scratch.dc, w, h);
      } else {
        DrawWipeFrame(kit, windowIndex, scratch.dc, w, h, alpha, (j - 1) * stripStep, effect);
      }
      return CloseEffectDelay(effect, j);
    });
    // An empty frame removes the faint image or the last strips that the final frame leaves on
    // screen.
    if (LiveRecord(kit, windowIndex, hwnd)) {
      scratch.Clear();
      PresentLayeredWindow(hwnd, scratch.dc, w, h);
    }
  }
  // The window object outlives a window destroyed meanwhile; it must not stay busy.
  if (marksBusy) window.Composing = 0;
  window.EffectRunning = 0;
  // Unlike in ShowWithEffect, a close request noted during this effect is dropped and not posted.
  window.CloseRequested = 0;
}

}  // namespace uikit
