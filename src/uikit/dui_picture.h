#pragma once
// A picture (kind 4): an image stretched over the control's rectangle. An
// image with time frames (an animated GIF) plays on the control timer, each
// frame shown for its own delay. The host window also uses a picture as its
// 16 x 16 caption icon.
#include <cstdint>
#include <vector>

#include "uikit/dui_control.h"
#include "uikit/dui_image.h"

namespace uikit {

class DuiPicture : public DuiControl {
 public:
  using DuiControl::DuiControl;

  // The caption icon: an empty picture the host fills. Returns the control id,
  // 0 when the window is no kit window of this instance.
  int Create(KitWindowRef host, int x, int y, int width, int height, bool enabled = true);
  // fixZeroDelays: frames with a delay of 0 play at 100 ms.
  int Create(KitWindowRef host, int x, int y, int width, int height, const std::vector<std::uint8_t>& image,
             bool animate, bool fixZeroDelays, int borderStyle, bool enabled = true);
  int CreateFromIcon(platform::win::HWND host, int x, int y, int width, int height, platform::win::HICON icon,
                     int borderStyle, bool enabled = true);
  bool Animate(std::optional<bool> flag = {});
  void SetImage(const std::vector<std::uint8_t>& image, bool redraw = true);
  void DrawFrame(int windowIndex, int controlIndex, const KitRect& rect, int paintFlag);

  DuiImage& Image() { return image_; }
  int FrameIndex() const { return frameIndex_; }
  int FrameCount() const { return frameCount_; }
  bool Started() const { return started_; }
  // In hundredths of a second, one per frame.
  const std::vector<std::int32_t>& FrameDelays() const { return frameDelays_; }

  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;

 private:
  void ReadFrames();
  // Delay of a frame in ms; a frame without a delay entry shows for 100 ms.
  unsigned FrameDelayMs(int frame) const;

  DuiImage image_;
  bool animate_ = false;
  int borderStyle_ = 0;
  int frameIndex_ = 0;
  int frameCount_ = 0;
  bool started_ = false;
  std::vector<std::int32_t> frameDelays_;
};

}  // namespace uikit
