#pragma once
// A caption button (kind 1) of a kit window, drawn from the kit's caption
// sprite: close (style 4), maximise/restore (8), minimise (16) and the extra
// buttons 32..256. Hover and press looks fade in on the control timer; close,
// maximise/restore and minimise act on the window unless the button is in
// custom use (UserData non-zero), when only the window's click callback hears
// of it.
#include "uikit/dui_control.h"

namespace uikit {

class DuiCaptionButton : public DuiControl {
 public:
  using DuiControl::DuiControl;

  enum class Look { Normal, Hover, Pressed };

  // Returns the control id, 0 when the window is no kit window of this instance.
  int Create(KitWindowRef host, int x, int y, int width, int height, int style, bool enabled = true);
  int Style() const { return style_; }
  int FadeAlpha() const { return fadeAlpha_; }
  platform::win::UINT LastMessage() const { return lastMessage_; }

  platform::win::LRESULT HandleMessage(platform::win::HWND host, platform::win::UINT message,
                                       platform::win::WPARAM wParam, platform::win::LPARAM lParam, int windowIndex,
                                       int controlIndex, int paintFlag) override;

  // x of a face of a style in the sprite; -1 for a style without faces.
  static int CellX(int style, bool maximized, Look look);
  static int NormalCellX(int style, bool maximized) { return CellX(style, maximized, Look::Normal); }

 private:
  void DrawLook(platform::win::HWND host, int windowIndex, int controlIndex, int paintFlag, Look look);
  void Act(platform::win::HWND host);
  platform::win::UINT lastMessage_ = 0;
  int fadeAlpha_ = 0;
  int style_ = 0;
};

}  // namespace uikit
