/*
 * Shows an image in a control and plays its frames. Each drawn frame sets the control timer for
 * its own delay, and the timer message draws the next one, so playback is a chain that the first
 * paint starts. The frame index, frame count and delay list are shared by loading, drawing and
 * message handling, and must be read again whenever the image changes.
 */
#include "uikit/dui_picture.h"

#include "uikit/control_paint.h"
#include "uikit/draw_primitives.h"
#include "uikit/kit_instance.h"

using namespace platform::win;

namespace uikit {
namespace {

constexpr std::int32_t kDefaultDelay = 10;  // hundredths of a second

}  // namespace

int DuiPicture::Create(KitWindowRef host, int x, int y, int width, int height, bool enabled) {
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindPicture, enabled ? 1 : 0, 0);
  if (enabled && GetId() != 0) Redraw();
  return GetId();
}

// The delays are patched after ReadFrames, which fills the list anew, and before the first redraw,
// which may already use them.
int DuiPicture::Create(KitWindowRef host, int x, int y, int width, int height, const std::vector<std::uint8_t>& image,
                       bool animate, bool fixZeroDelays, int borderStyle, bool enabled) {
  image_.LoadFromMemory(image);
  animate_ = animate;
  borderStyle_ = borderStyle;
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindPicture, enabled ? 1 : 0, 1);
  ReadFrames();
  if (fixZeroDelays)
    for (std::int32_t& delay : frameDelays_)
      if (delay == 0) delay = kDefaultDelay;
  if (enabled) Redraw();
  return GetId();
}

int DuiPicture::CreateFromIcon(HWND host, int x, int y, int width, int height, HICON icon, int borderStyle,
                               bool enabled) {
  image_.FromIcon(icon);
  animate_ = false;
  borderStyle_ = borderStyle;
  DuiControl::Create(host, MakeRect(float(x), float(y), float(width), float(height)), KindPicture, enabled ? 1 : 0, 1);
  frameCount_ = image_.FrameCount();
  frameDelays_.clear();
  if (enabled) Redraw();
  return GetId();
}

void DuiPicture::ReadFrames() {
  frameCount_ = image_.FrameCount();
  frameDelays_.clear();
  image_.FrameDelays(frameDelays_);
}

// Without a flag this just reports the state. Stopping clears started_, so that a later start
// draws on WM_PAINT again and sets the timer going.
bool DuiPicture::Animate(std::optional<bool> flag) {
  if (flag) {
    frameIndex_ = 0;
    animate_ = *flag;
    if (!animate_) started_ = false;
    Redraw();
  }
  return animate_;
}

void DuiPicture::SetImage(const std::vector<std::uint8_t>& image, bool redraw) {
  image_.LoadFromMemory(image);
  ReadFrames();
  if (redraw) Redraw();
}

// Delays are hundredths of a second, so 7 becomes 70 ms; zero and negative values become 0.
unsigned DuiPicture::FrameDelayMs(int frame) const {
  const std::int32_t delay = frame >= 0 && frame < int(frameDelays_.size()) ? frameDelays_[frame] : kDefaultDelay;
  return unsigned(delay > 0 ? delay : 0) * 10u;
}

// Draws the frame at frameIndex_ and leaves the index on the next one. With three frames the index
// runs 0, 1, 2, then 3, which wraps to 0 at the next call.
void DuiPicture::DrawFrame(int windowIndex, int controlIndex, const KitRect& rect, int paintFlag) {
  DuiWindowRecord* record = Kit().Registry.At(windowIndex);
  if (record && Enabled() != 0) {
    if (frameIndex_ >= frameCount_) frameIndex_ = 0;
    PaintControlsBelow(Kit(), windowIndex, controlIndex, rect, 0, paintFlag);
    image_.SelectFrame(frameIndex_);
    if (image_.GetHandle()) DrawImageRect(record->FrameGraphics, image_.GetHandle(), rect, KitRect{}, false);
    if (borderStyle_ != 0) DrawBorder(record->FrameGraphics, rect, std::uint32_t(borderStyle_));
    if (frameCount_ != 0) {
      CompleteControlPaint(Kit(), windowIndex, controlIndex, rect, 0, paintFlag, 0, true);
      // The timer is set again for each frame because delays may differ from frame to frame.
      KillTimer(record->Hwnd, TimerId());
      StartTimer(Kit(), record->Hwnd, TimerId(), FrameDelayMs(frameIndex_));
      if (paintFlag == 1) PresentRect(Kit(), windowIndex, rect, 255);
    } else {
      CompleteControlPaint(Kit(), windowIndex, controlIndex, rect, 0, paintFlag, 1);
    }
  }
  ++frameIndex_;
}

LRESULT DuiPicture::HandleMessage(HWND host, UINT message, WPARAM wParam, LPARAM, int windowIndex, int controlIndex,
                                  int paintFlag) {
  switch (message) {
    case WM_DESTROY:
      if (animate_) {
        KillTimer(host, TimerId());
        frameIndex_ = frameCount_ = 0;
        animate_ = started_ = false;
      }
      image_.Dispose();
      break;
    case WM_TIMER:
      if (animate_ && frameCount_ > 0) {
        DrawFrame(windowIndex, controlIndex, GetRect(), paintFlag);
      } else {
        // A still image with frames also sets the timer in DrawFrame; its first tick ends here.
        KillTimer(host, wParam);
      }
      break;
    case WM_PAINT:
      if (!animate_) {
        // DrawFrame advances the index, so a still picture goes back to frame 0 before each paint.
        frameIndex_ = 0;
        DrawFrame(windowIndex, controlIndex, GetRect(), paintFlag);
      } else if (!started_) {
        DrawFrame(windowIndex, controlIndex, GetRect(), paintFlag);
        started_ = true;
      }
      break;
    default: break;
  }
  return 0;
}

}  // namespace uikit
