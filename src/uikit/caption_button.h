#pragma once
// A caption button (kind 1) of a kit window, drawn from the kit's caption
// sprite: close (style 4), maximise/restore (8), minimise (16) and the extra
// buttons 32..256. This is the part the host window needs: creation, style and
// the normal face.
#include "uikit/dui_control.h"

namespace uikit {

class DuiCaptionButton : public DuiControl {
 public:
  using DuiControl::DuiControl;

  // Returns the control id, 0 when the window is no kit window of this instance.
  int Create(platform::win::HWND host, int x, int y, int width, int height, int style, bool enabled = true);
  int Style() const { return style_; }

  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;

  // x of the normal face of a style in the sprite; -1 for a style without a face.
  static int NormalCellX(int style, bool maximized);

 private:
  void DrawNormalFace(platform::win::HWND host, int windowIndex, int controlIndex, int paintFlag);
  int style_ = 0;
};

}  // namespace uikit
