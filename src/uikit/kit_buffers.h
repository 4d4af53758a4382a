#pragma once
// Off-screen buffers of kit windows: a 32-bit DIB section selected into a
// memory DC, with a graphics object on it (anti-aliased shapes and text).
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/win.h"

namespace uikit {

// (Re)creates one buffer; the old graphics and bitmap are released first.
void MakeBufferBitmap(int width, int height, platform::win::HDC dc, platform::win::HBITMAP& bitmap,
                      platform::win::HGDIOBJ& displaced, platform::gdip::GpGraphics*& graphics);
// Releases one buffer and its DC; every handle is cleared.
void ReleaseBuffer(platform::win::HDC& dc, platform::win::HBITMAP& bitmap, platform::win::HGDIOBJ& displaced,
                   platform::gdip::GpGraphics*& graphics);

}  // namespace uikit
