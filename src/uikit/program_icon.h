#pragma once
// The program's own icon, drawn in code in the look of the skins: a blue
// glass tile with a white yen sign. The kit's window class carries it, and
// kit windows without an icon of their own show it in the caption.
#include <QIcon>
#include <QImage>

#include "platform/win/win.h"

namespace uikit {

// The icon drawn at side x side pixels (16 for captions, 32 and 48 for the desktop).
QImage ProgramIconImage(int side);
// The 16 x 16 (small) or 32 x 32 icon, made on first use and never freed.
platform::win::HICON ProgramIcon(bool small);
// The icon in 16, 32 and 48 pixels, for the desktop.
QIcon ProgramQIcon();

}  // namespace uikit
