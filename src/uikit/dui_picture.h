#pragma once
// A picture (kind 4): an image stretched over the control's rectangle. The
// host window uses one as its 16 x 16 caption icon.
#include "uikit/dui_control.h"
#include "uikit/dui_image.h"

namespace uikit {

class DuiPicture : public DuiControl {
 public:
  using DuiControl::DuiControl;

  // Returns the control id, 0 when the window is no kit window of this instance.
  int Create(platform::win::HWND host, int x, int y, int width, int height, bool enabled = true);
  DuiImage& Image() { return image_; }

  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;

 private:
  DuiImage image_;
};

}  // namespace uikit
